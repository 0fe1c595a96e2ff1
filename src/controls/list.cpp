#include "controls/list.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <limits>
#include <sstream>

#include "controls/gui_common_controls_file.h"
#include "core/debug.h"
#include "float_to_int.h"
#include "framework/developer_mode.h"
#include "hgefont.h"
#include "lua/lua_table_readers.h"

namespace {

// Clipping edges beyond this are taken as this (in int range).
constexpr float kFar = 1e8f;

// Draws only inside the rectangle of whole pixels that [x1, x2) x [y1, y2)
// holds, for its lifetime (the engine keeps no stack of rectangles: none of
// the list's callers clips). Empty() when no whole pixel is inside.
class RowClip {
 public:
  RowClip(HGE* hge, float x1, float y1, float x2, float y2) : m_hge(hge) {
    if (!(x1 <= x2 && y1 <= y2)) return;  // NaN too
    // Far-off rectangles (a hidden list, a hostile size) stay in int range.
    const auto up = [](float v) { return static_cast<int>(std::ceil(std::clamp(v, -kFar, kFar))); };
    const auto down = [](float v) {
      return static_cast<int>(std::floor(std::clamp(v, -kFar, kFar)));
    };
    const int left = up(x1), top = up(y1);
    const int width = down(x2) - left, height = down(y2) - top;
    if (width <= 0 || height <= 0) return;
    m_empty = false;
    if (m_hge) m_hge->Gfx_SetClipping(left, top, width, height);
  }
  ~RowClip() {
    if (!m_empty && m_hge) m_hge->Gfx_SetClipping();
  }
  RowClip(const RowClip&) = delete;
  RowClip& operator=(const RowClip&) = delete;
  bool Empty() const { return m_empty; }

 private:
  HGE* m_hge;
  bool m_empty = true;
};

// An untextured quad in one colour.
void FillRect(float x1, float y1, float x2, float y2, std::uint32_t color) {
  hgeSprite quad(0, 0.0f, 0.0f, 1.0f, 1.0f);
  quad.SetColor(color);
  quad.RenderStretch(x1, y1, x2, y2);
}

}  // namespace

List::List(const std::string& id, int guiId, float x, float y, float w, float h)
    : AControl(id, guiId, x, y, w, h, "list") {
  SetEnabledFlag(true);
  SetSavedEnabled(true);
}

List::~List() = default;

void List::LoadFromLuaTableSpecial(lua_State* L, const std::string& screenId) {
  AControl::LoadFromLuaTableSpecial(L, screenId);
  m_items = lua_get_vec_of_strings(L, "items", {});
  m_backColor = lua_get_color_rgba(L, "back_color", 0xFF000000u);
  m_textColor = lua_get_color_rgba(L, "text_color", 0xFFFFFFFFu);
  m_selectedColor = lua_get_color_rgba(L, "selected_color", 0xFFFF0000u);
  m_mouseOverColor = lua_get_color_rgba(L, "mouse_over_color", 0xFF00FF00u);
  m_onChangeSelection.LoadFromLua(L, "on_change_selection", true, TableOwner());
  m_back = lua_copy_sprite(L, "back_spr");
  m_font = lua_get_font(L, "font", true);
  // Below 1 is none (0), as the list functions take it: a negative index
  // would wrap round to one past every item, and nothing would show.
  const auto index = [](float value) {
    const int whole = TruncateToInt(value);
    return whole < 0 ? 0u : static_cast<std::uint32_t>(whole);
  };
  m_selected = index(lua_get_number_field(L, "selected_index", 0.0f));
  // A table that names no top index shows its selected item.
  const float top = lua_get_number_field(L, "top_index", std::numeric_limits<float>::quiet_NaN());
  m_top = std::isnan(top) ? 0 : std::min<std::size_t>(index(top), m_items.size());
  if (std::isnan(top)) ScrollToSelected();
}

void List::DumpSpecial(std::string& out) const {
  std::ostringstream text;
  text << "selected index: " << m_selected << "\ntop index: " << m_top << "\n"
       << m_onChangeSelection.ToString();
  out += text.str();
}

std::size_t List::AddItem(const std::string& text) {
  m_items.push_back(text);
  return m_items.size();
}

void List::DeleteItem(std::uint32_t index) {
  if (index == 0 || index > m_items.size()) return;
  m_items.erase(m_items.begin() + (index - 1));
  if (m_top > m_items.size()) SetTop(static_cast<std::uint32_t>(m_items.size()));
}

const std::string& List::GetItem(std::uint32_t index) const {
  static const std::string kEmpty;
  if (index == 0 || index > m_items.size()) return kEmpty;
  return m_items[index - 1];
}

void List::Clear() {
  m_items.clear();
  m_selected = 0;
  SetTop(0);
}

void List::SetSelectedIndex(std::uint32_t index) {
  m_selected = index;
  ScrollToSelected();
}

void List::SetTop(std::uint32_t index) {
  m_top = static_cast<std::uint32_t>(std::min<std::size_t>(index, m_items.size()));
  // The pointer stays where it was; the item under it changed.
  if (m_pointerIn && m_font) HoverAt(m_pointerY);
}

std::uint32_t List::WholeRows() const {
  const double height = static_cast<double>(rect.y2) - rect.y1;
  const double fit = height / RowHeight();
  // At least one row, however low the rectangle.
  return fit >= 2.0 ? static_cast<std::uint32_t>(std::min(fit, static_cast<double>(UINT32_MAX)))
                    : 1;
}

void List::ScrollToSelected() {
  if (!m_font || m_selected == 0 || m_selected > m_items.size()) return;
  // Drawing stops at the row count and one more: with rows closer than the
  // font's line (a proportion below 1) more rows fit than are drawn.
  const std::uint32_t rows = static_cast<std::uint32_t>(std::min<std::int64_t>(
      WholeRows(), static_cast<std::int64_t>(GetRowCount()) + 1));
  const std::uint32_t top = m_top == 0 ? 1 : m_top;
  if (m_selected < top) {
    SetTop(m_selected);
  } else if (m_selected - top >= rows) {
    SetTop(m_selected - rows + 1);
  }
}

hgeFont* List::RequireFont(int line) const {
  if (!m_font) throw crush_exception(kGuiCommonControlsFile, line, "Assert error: error m_font != NULL");
  return m_font.get();
}

int List::RowHeight() const {
  const float height = m_font->GetStringHeight("any string");
  // A tiny font or scale 0 would divide by zero.
  if (!(height >= 1.0f)) return 1;
  return height >= static_cast<float>(INT_MAX) ? INT_MAX : static_cast<int>(height);
}

int List::GetRowCount() const {
  hgeFont* font = RequireFont(__LINE__);
  const float line = font->GetHeight() * font->GetScale();
  if (!(line > 0.0f)) return 0;
  const float rows = (rect.y2 - rect.y1) / line + 0.5f;
  if (!(rows >= 0.0f)) return 0;
  return rows >= static_cast<float>(INT_MAX) ? INT_MAX : static_cast<int>(rows);
}

std::uint32_t List::RowAt(float dy) const {
  if (!(dy >= 0.0f)) return 0;
  const double whole = std::trunc(static_cast<double>(dy));
  // Far past every row (or infinite): the conversion below would be undefined.
  if (whole >= 4294967296.0) return UINT32_MAX;
  std::uint64_t row = static_cast<std::uint64_t>(whole) / static_cast<std::uint64_t>(RowHeight()) + 1;
  if (m_top != 0) row += m_top - 1;
  return row > UINT32_MAX ? UINT32_MAX : static_cast<std::uint32_t>(row);
}

void List::MouseOver(bool over) {
  if (IsDeveloperMode()) {
    AControl::MouseOver(over);
    if (!over) m_pointerIn = false;
    return;
  }
  if (!over) {
    m_hovered = -1;
    m_pointerIn = false;
  } else if (hge) {
    // The pointer may come over the list without moving (a page opening
    // under it): the row under it is lit at once, not at the first move.
    float mx = 0.0f, my = 0.0f;
    hge->Input_GetMousePos(&mx, &my);
    MouseMove(mx - rect.x1, my - rect.y1);
  }
}

void List::HoverAt(float y) {
  const std::uint32_t row = RowAt(y);
  m_hovered = (row == 0 || row > static_cast<std::uint32_t>(INT_MAX)) ? -1 : static_cast<int>(row);
}

bool List::MouseMove(float, float y) {
  if (IsDeveloperMode() || !m_font) return false;
  m_pointerIn = true;
  m_pointerY = y;
  HoverAt(y);
  return false;
}

bool List::MouseLButton(bool down) {
  if (IsDeveloperMode()) return false;
  float mx = 0.0f, my = 0.0f;
  if (hge) hge->Input_GetMousePos(&mx, &my);
  RequireFont(__LINE__);
  if (down) return false;
  // The release reaches the list wherever the pointer is: it picks only a
  // row the list draws under the pointer. Rows stop at the row count and one
  // more, also where a condensed font would fit more.
  if (!rect.TestPoint(mx, my)) return false;
  const std::uint32_t row = RowAt(my - rect.y1);
  const std::uint32_t first = m_top == 0 ? 1 : m_top;
  const std::int64_t drawn = static_cast<std::int64_t>(std::max(GetRowCount(), 0)) + 1;
  if (row < first || row - first >= drawn) return false;
  if (row <= m_items.size() && row != m_selected) {
    const std::uint32_t old = m_selected;
    m_selected = row;
    m_onChangeSelection.Call("iiss", static_cast<int>(old), static_cast<int>(row), GetItem(old),
                             GetItem(row));
  }
  return false;
}

bool List::MouseWheel(int notches) {
  const std::int64_t count = static_cast<std::int64_t>(m_items.size());
  // The rounded count takes a row the lower edge cuts as one that shows: the
  // wheel would stop with the last item cut for good, so while rows are cut
  // it counts the whole ones.
  const std::int64_t rounded = GetRowCount();  // first: it checks the font
  const std::int64_t rows = std::min<std::int64_t>(rounded, WholeRows());
  std::int64_t top = m_top;
  // Up works while the top is past the first item, whatever the count: after
  // deletions the items above may be all there is to show.
  if (notches > 0 && top > 1) {
    const std::int64_t step = notches < top ? notches : top;
    top -= step;
    if (top == 0) top = 1;
  } else if (notches < 0 && count > rows && top + rows <= count) {
    // Notches that outrun the rows step as far as the list goes.
    top = std::min(top - static_cast<std::int64_t>(notches), count);
  }
  if (top != m_top) SetTop(static_cast<std::uint32_t>(top));
  return false;
}

void List::Render() {
  hgeFont* font = RequireFont(__LINE__);
  const hgeRect& off = GetOffsetRect();
  const float left = rect.x1 + off.x1, top = rect.y1 + off.y1;
  const float right = rect.x2 + off.x2, bottom = rect.y2 + off.y2;
  if (m_back) {
    m_back->SetColor(m_backColor.GetHWColor());
    m_back->RenderStretch(left, top, right, bottom);
  } else {
    FillRect(left, top, right, bottom, m_backColor.GetHWColor());
  }

  const int rowHeight = RowHeight();
  const int rowCount = GetRowCount();
  const std::size_t firstShown = m_top == 0 ? 0 : m_top - 1;
  const std::size_t lastRow = static_cast<std::size_t>(std::max(rowCount, 0));
  std::size_t shown = 0;  // the items drawn
  {
    // One row more than fit, for the row the lower edge cuts; the clip keeps
    // every row inside the rectangle (a row it would hide is not drawn).
    const RowClip clip(hge, left, top, right, bottom);
    const std::uint32_t fontColor = font->GetColor();
    for (std::size_t first = firstShown; !clip.Empty() && first < m_items.size() && shown <= lastRow;
         ++first, ++shown) {
      const float y = top + static_cast<float>(shown) * static_cast<float>(rowHeight);
      if (!(y < bottom)) break;
      const std::uint32_t index = static_cast<std::uint32_t>(first + 1);
      font->SetColor(index == m_selected ? m_selectedColor.GetHWColor()
                                         : m_textColor.GetHWColor());
      if (m_hovered > 0 && static_cast<std::uint32_t>(m_hovered) == index)
        FillRect(left, y, right, y + rowHeight, m_mouseOverColor.GetHWColor());
      font->Render(left, y, HGETEXT_LEFT, m_items[first].c_str());
    }
    font->SetColor(fontColor);
  }

  if (hge) {
    hge->Gfx_RenderLine(rect.x1, rect.y1, rect.x1, rect.y2,
                        m_textColor.GetHWColor());
    // The mark spans the items drawn, as a share of the list's height, so it
    // never leaves the list: from the first row shown (top index 0 and 1
    // both show the first item) over the rows drawn with an item, whatever
    // the row count says. No items in view, no mark (its size divides by
    // the count).
    const std::size_t count = m_items.size();
    if (shown > 0) {
      const float height = rect.y2 - rect.y1;
      const float ya = rect.y1 + height * static_cast<float>(firstShown) / static_cast<float>(count);
      const float yb =
          rect.y1 + height * static_cast<float>(firstShown + shown) / static_cast<float>(count);
      hge->Gfx_RenderLine(rect.x1, ya, rect.x1, yb, m_selectedColor.GetHWColor());
      hge->Gfx_RenderLine(rect.x1 + 1.0f, ya, rect.x1 + 1.0f, yb, m_selectedColor.GetHWColor());
    }
  }
  AControl::Render();
}

void List::SetAlpha(float alpha) {
  m_backColor.a = alpha;
  m_textColor.a = alpha;
  m_selectedColor.a = alpha;
  m_mouseOverColor.a = alpha;
  AControl::SetAlpha(alpha);
}
