// List (kind "list"): text rows in one font with a selected item, a hovered
// row, wheel scrolling and a scroll mark on the left edge. Indexes are
// 1-based; 0 is "none" for the selection and "the first item" for the top.
// Choosing another item with the mouse (letting the button go on a row the
// list draws under the pointer) calls on_change_selection ("iiss": old index,
// new index, old text, new text). Rows draw inside the rectangle only (a row
// cut by its lower edge shows cut, and the wheel scrolls on until the last
// item shows whole, and up while any item is above the top); the scroll mark
// spans the rows drawn; a selection the program or a script makes scrolls
// its row into view; the hovered row is the one under the pointer, also
// after the list scrolls beneath it.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "controls/acontrol.h"
#include "hgecolor.h"
#include "hgesprite.h"

class List : public AControl {
 public:
  List(const std::string& id, int guiId, float x, float y, float w, float h);
  ~List() override;

  void Render() override;
  void MouseOver(bool over) override;
  bool MouseMove(float x, float y) override;
  bool MouseLButton(bool down) override;
  bool MouseWheel(int notches) override;
  void LoadFromLuaTableSpecial(lua_State* L, const std::string& screenId) override;
  void DumpSpecial(std::string& out) const override;
  // All four colours take the alpha, then the control base's.
  void SetAlpha(float alpha) override;

  // The new item count.
  std::size_t AddItem(const std::string& text);
  // Erases item `index` (1-based); an index with no item changes nothing.
  // The selected index stays, and so does the top index while an item is
  // there (else the last item is on top).
  void DeleteItem(std::uint32_t index);
  std::uint32_t GetSelectedIndex() const { return m_selected; }
  // Stored as given: no handler, no bound check. The row of an item there is
  // scrolled into view.
  void SetSelectedIndex(std::uint32_t index);
  std::uint32_t GetTopIndex() const { return m_top; }
  // An index past the last item is the last item: on top of rows past it,
  // nothing would show and no click pick anything.
  void SetTopIndex(std::uint32_t index) { SetTop(index); }
  // "" for 0 or an index past the end.
  const std::string& GetItem(std::uint32_t index) const;
  std::size_t GetItemCount() const { return m_items.size(); }
  // Visible rows: the rectangle's height in font lines, rounded.
  int GetRowCount() const;
  void Clear();
  int GetHoveredRow() const { return m_hovered; }

 private:
  // The font's height of one row in whole pixels, at least 1.
  int RowHeight() const;
  hgeFont* RequireFont(int line) const;
  // The item index of a row position dy pixels below the top edge; 0 above it.
  std::uint32_t RowAt(float dy) const;
  // The hovered row for a pointer y pixels below the top edge.
  void HoverAt(float y);
  // Every change of the top index, at most the item count: the hover
  // follows the pointer.
  void SetTop(std::uint32_t index);
  // Rows that fit whole in the rectangle, at least one.
  std::uint32_t WholeRows() const;
  // The fewest rows scrolled to show the selected item's row whole (its top
  // part when the rectangle is lower than a row), on a row that is drawn.
  void ScrollToSelected();

  std::vector<std::string> m_items;
  hgeColorRGB m_backColor;
  hgeColorRGB m_textColor;
  hgeColorRGB m_selectedColor;
  hgeColorRGB m_mouseOverColor;
  LuaHandler m_onChangeSelection;
  std::unique_ptr<hgeSprite> m_back;
  std::shared_ptr<hgeFont> m_font;
  std::uint32_t m_selected = 0;
  std::uint32_t m_top = 0;
  int m_hovered = -1;
  // Where the pointer was last over the list (y below the top edge).
  bool m_pointerIn = false;
  float m_pointerY = 0.0f;
};
