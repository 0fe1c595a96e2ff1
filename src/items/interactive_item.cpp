/*
 * Manages the inventory panel entries. The class-wide list and settings are held by
 * PanelEntryList<InteractiveItem>. InitStaticResources must put the settings in force before
 * LoadItems or any constructor runs, because each entry copies the settings pointer when it is
 * built. LoadItems rebuilds the list from a Lua array and the save records, then compacts the
 * columns. From then on, SetState drives each entry's sprite, sound and cursor, and writes its
 * record word. Update carries a held entry with the mouse and flies it back, ending in kFounded
 * through SetState.
 */
#include "items/interactive_item.h"

#include <algorithm>
#include <utility>

#include "core/debug.h"
#include "core/math_2d.h"
#include "items/held_item.h"
#include "items/item_records.h"
#include "items/item_signals.h"
#include "items/panel_entry_list.h"
#include "lua/lua_stack_guard.h"
#include "lua/lua_table_readers.h"

namespace {
const char* const kInteractiveCategory = "interactive_items";
const char* const kInteractiveHeldType = "InteractiveItem";

// Holds the file name that errors name and the message shown when the column layout is missing
// from the script table.
const PanelKindTexts kInteractiveTexts = {
    kInteractiveItemFile,
    "Can't init InteractiveItem::InitStaticResources: find \"g_interactive_items_common\" and "
    "add to it some thing like: \"position_columns_pairs = { {853, 220}, {928, 220}, },\"",
};

using InteractiveEntries = PanelEntryList<InteractiveItem>;

// A reference to the shared list; sorting and compaction reorder it in place.
InteractiveItem::List& InteractiveItems() { return InteractiveEntries::Items(); }
}  // namespace

InteractiveItem::InteractiveItem(const std::string& id, std::shared_ptr<hgeSprite> contour,
                  std::shared_ptr<hgeSprite> founded,
                                 std::shared_ptr<hgeSprite> withMouse, const std::string& goodClickEffect,
                                 const std::string& finishMovingEffect, bool useBackSprite)
    : PanelItem(kInteractiveItemFile, id, contour, founded, withMouse, goodClickEffect, finishMovingEffect),
      m_common(GetCommonData()),
      m_useBackSprite(useBackSprite) {}

void InteractiveItem::InitStaticResources(lua_State* L) {
  CommonData data;
  // Assigning through the base reference fills only the PanelCommonData part; the extra fields are
  // read below.
  static_cast<PanelCommonData&>(data) = ReadPanelCommonData(L, kInteractiveTexts);
  data.badClickEffect = lua_get_string(L, "bad_click_effect", "");
  data.emptyClickEffect = lua_get_string(L, "empty_click_effect", "");
  // The default zero rect means "no rect"; HasVisibilityRect then reports false.
  data.visibilityRect =
      lua_get_rect_xywh(L, "visibility_rect", hgeRect(0.0f, 0.0f, 0.0f, 0.0f));
  data.showCursorOutOfVisibilityRect =
      lua_get_bool_field(L, "show_cursor_out_of_visibility_rect", false);
  InteractiveEntries::Settings().PutInForce(std::move(data));
}

std::shared_ptr<const InteractiveItem::CommonData> InteractiveItem::GetCommonData() {
  return InteractiveEntries::Settings().InForce();
}

void InteractiveItem::LoadItems(lua_State* L) {
  // Restores the stack top on return, so nothing pushed during the load is left behind.
  const LuaStackTopGuard guard(L);
  const int count = InteractiveEntries::BeginLoad(L, kInteractiveTexts, kInteractiveHeldType);

  for (int i = 1; i <= count; ++i) {
    // Pushes array element i from stack index 1; it stays on the stack until all its fields are
    // read.
    lua_rawgeti(L, 1, i);
    const PanelEntrySource source = ReadPanelEntrySource(L, kInteractiveItemFile);
    const std::string locationId = lua_get_string(L, "loc_id", "");
    const bool check = lua_get_bool_field(L, "check", false);
    // Defaults to true, unlike check.
    const bool useBackSprite = lua_get_bool_field(L, "use_back_sprite", true);
    lua_pop(L, 1);

    // Looked up under screen id "", the same one Save writes with.
    const ItemRecord record = FindItemRecord("", kInteractiveCategory, source.id);
    auto item = std::make_shared<InteractiveItem>(source.id, source.contour, source.founded,
                                                  source.withMouse, source.goodClickEffect,
                                                  source.finishMovingEffect, useBackSprite);
    // The slot number is the 1-based array position.
    item->PlaceInSlot(PanelSlot(item->Common(), i));
    item->SetLocationId(locationId);
    item->SetCheckLocation(check);
    // "deleted" is tested first because IsOwnedRecord rejects it. No record, or an empty value,
    // leaves the entry in kUnknown. A restored kFounded is silent because the previous state is
    // kUnknown.
    if (record.value == "deleted")
      item->SetState(kDeleted);
    else if (IsOwnedRecord(record))
      item->SetState(kFounded);
    InteractiveItems().push_back(item);
  }
  const std::size_t columns = GetCommonData()->columns.size();
  // Each pass makes at most one swap, so compaction is repeated count + 1 times rather than until
  // stable; the pass result is not used here.
  for (int pass = 0; pass <= count; ++pass) Compact(columns);
  // No entry is held after the rebuild.
  HeldItem::ClearUnlessHeld();
}

// Returns a copy of the pointers, so callers may change the list while walking it.
InteractiveItem::List InteractiveItem::GetItems() { return InteractiveItems(); }

const InteractiveItem::List& InteractiveItem::ListInPlace() { return InteractiveItems(); }

std::shared_ptr<InteractiveItem> InteractiveItem::FindById(const std::string& id) {
  return InteractiveEntries::FindById(id);
}

void InteractiveItem::SetStateOfAll(int state) {
  for (const std::shared_ptr<InteractiveItem>& item : GetItems()) item->SetState(state);
}

void InteractiveItem::ReleaseFromMouse() {
  // Only the id is tested; ReturnToPanel dispatches to whichever kind's hook matches the held
  // type.
  if (!HeldItem::Id().empty()) HeldItem::ReturnToPanel();
}

bool InteractiveItem::IsAnyAttachedToMouse() { return GetAttachedToMouse() != nullptr; }

std::shared_ptr<InteractiveItem> InteractiveItem::GetAttachedToMouse() {
  // A linear scan in slot order; the first held entry wins.
  for (const std::shared_ptr<InteractiveItem>& item : InteractiveItems())
    if (item->GetItemState() == kHeld) return item;
  return nullptr;
}

void InteractiveItem::SetContourById(const std::string& id) {
  if (const std::shared_ptr<InteractiveItem> item = FindById(id)) item->SetState(kContour);
}

void InteractiveItem::SortByLayer() {
  List& items = InteractiveItems();
  std::stable_sort(items.begin(), items.end(),
                   [](const std::shared_ptr<InteractiveItem>& a,
                      const std::shared_ptr<InteractiveItem>& b) {
                     return a->GetLayer() < b->GetLayer();
                   });
}

// Hands the held type to the shared reset so that kind's held keys can be handled with the list.
void InteractiveItem::Reset() { InteractiveEntries::Reset(kInteractiveHeldType); }

bool InteractiveItem::Compact(std::size_t columns) {
  List& items = InteractiveItems();
  // With zero columns, the column walk below would never advance.
  if (columns == 0) return false;
  bool sawDeleted = false;
  for (std::size_t i = 0; i < items.size(); ++i) {
    if (items[i]->GetItemState() != kDeleted) continue;
    sawDeleted = true;
    // Steps down the same column, for example i + 2, i + 4 with two columns. Example: [D, A, B, C]
    // with two columns. At i = 0, j = 2 holds B, so they swap, giving [B, A, D, C]. The next pass
    // finds D at 2, reaches j = 4, runs past the end and makes no change.
    std::size_t j = i + columns;
    while (j < items.size() && items[j]->GetItemState() == kDeleted) j += columns;
    // Nothing live below it in its column: the next column may still have a gap.
    if (j >= items.size()) continue;
    std::swap(items[i], items[j]);
    // Stops after one swap; callers repeat the pass to close further gaps.
    break;
  }
  // Returns true whenever a deleted entry was seen, even if no swap was made.
  return sawDeleted;
}

bool InteractiveItem::HasVisibilityRect() const {
  const hgeRect& rect = m_common->visibilityRect;
  // The casts truncate each coordinate. A rect from x1 = 0.2 to x2 = 0.9 gives width 0 - 0 = 0, so
  // it counts as no rect.
  const long width = static_cast<long>(rect.x2) - static_cast<long>(rect.x1);
  const long height = static_cast<long>(rect.y2) - static_cast<long>(rect.y1);
  return width * height != 0;
}

void InteractiveItem::Save(const char* word) { SaveItemRecordOn("", kInteractiveCategory, GetId(), word); }

void InteractiveItem::SetState(int state) {
  // The previous state is kept so that only a real change into kFounded plays the landing sound.
  const int previous = m_state;
  m_state = state;
  switch (state) {
    case kContour:
    case kContourAlt:
      SetSprite(m_contourSprite.get());
      SetRotation(0.0f);
      break;
    case kFounded:
      // InteractiveEntries restored as found settle silently.
      if (previous != kUnknown && previous != kFounded) PlayItemSound(m_finishMovingEffect);
      // Snaps the entry back to its slot at full scale, with no rotation and the hot spot at its
      // corner.
      SetSprite(m_foundedSprite.get());
      SetRotation(0.0f);
      SetScale(1.0f);
      SetHotSpot(0.0f, 0.0f);
      SetPosition(m_panelPosition.x, m_panelPosition.y);
      Save("founded");
      break;
    case kHeld: {
      PlayItemSound(m_common->selectClickEffect);
      HideCursor(true, true);
      SetRotation(0.0f);
      SetSprite(m_withMouseSprite.get());
      const hgeVector mouse = MousePosition();
      // Records where the mouse starts, so Update reacts only when the mouse crosses the rect
      // edge.
      m_insideVisibilityRect = m_common->visibilityRect.TestPoint(mouse.x, mouse.y);
      break;
    }
    case kFlyingBack:
      HideCursor(false, true);
      StartFlightBack(m_common->speedMoveToPanel);
      // IsOwnedRecord accepts this word, so an entry saved mid-flight reloads as found.
      Save("moving to menu");
      break;
    case kDeleted:
      SetNoneStrategy();
      Save("deleted");
      HideCursor(false, true);
      // Makes one compaction pass, so at most one live entry moves up into the gap.
      Compact(m_common->columns.size());
      break;
    default:
      break;
  }
}

bool InteractiveItem::OnClick(float x, float y, int) {
  // Only a found entry can be picked up; a contour, held, flying or deleted entry ignores the
  // click.
  if (m_state != kFounded) return false;
  Grab(kInteractiveHeldType, x, y);
  SetState(kHeld);
  return true;
}

bool InteractiveItem::Update(float dt) {
  if (m_state == kHeld) {
    UpdateHeld(dt);
    if (HasVisibilityRect()) {
      const CommonData& data = *m_common;
      const hgeVector mouse = MousePosition();
      // While the mouse is outside the rect, the entry is held at the rect's nearest point. The
      // cursor is shown or hidden only on the crossing, and only when the setting asks for it.
      if (!data.visibilityRect.TestPoint(mouse.x, mouse.y)) {
        if (m_insideVisibilityRect) {
          if (data.showCursorOutOfVisibilityRect) HideCursor(false, false);
          m_insideVisibilityRect = false;
        }
        const hgeVector at = ClampPointToRect(data.visibilityRect, GetPosition());
        SetPosition(at.x, at.y);
      } else if (!m_insideVisibilityRect) {
        if (data.showCursorOutOfVisibilityRect) HideCursor(true, false);
        m_insideVisibilityRect = true;
      }
    }
  } else if (m_state == kFlyingBack) {
    const bool sameSize = m_withMouseSprite->GetWidth() == m_foundedSprite->GetWidth() &&
                          m_withMouseSprite->GetHeight() == m_foundedSprite->GetHeight();
    // When the held and found sprites match in size, no scale change is needed on the way back;
    // otherwise the flight starts from HeldScale().
    if (UpdateFlightBack(dt, sameSize ? 1.0f : HeldScale())) {
      SetSprite(m_foundedSprite.get());
      // The previous state is kFlyingBack, so this landing plays the finish sound and saves
      // "founded".
      SetState(kFounded);
    }
  }
  // Always returns false.
  return false;
}

void InteractiveItem::Render() {
  const CommonData& data = *m_common;
  const hgeVector at = GetPosition();
  // The highlight sits under a contour entry and the back sprite under a found one, and only for
  // entries that use a back sprite.
  if (m_useBackSprite) {
    if (m_state == kContour && data.hilightSprite)
      data.hilightSprite->Render(at.x, at.y);
    else if (m_state == kFounded && data.backSprite)
      data.backSprite->Render(at.x, at.y);
  }
  Entity::Render();
  if (m_state == kHeld && HasVisibilityRect()) {
    const hgeVector mouse = MousePosition();
    if (!data.visibilityRect.TestPoint(mouse.x, mouse.y)) return;
  }
  Entity::Render();
}
