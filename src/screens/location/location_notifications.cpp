// What items tell the location, what the location tells the scripts (the
// location complete, nothing left to do), the restore of the found state on
// entry, and the small operations the scripts call.
#include <lua.hpp>

#include <string>

#include "core/debug.h"
#include "core/player.h"
#include "core/program_services.h"
#include "items/bandit.h"
#include "items/evidence_item_on_location.h"
#include "items/interactive_item.h"
#include "items/interactive_item_on_location.h"
#include "items/search_item.h"
#include "lua/lua_exception_bridge.h"
#include "lua/user_data_lua_table_wrapper.h"
#include "managers/cursor_manager.h"
#include "screens/location/location_rules.h"
#include "screens/location/location_screen.h"
#include "screens/location/location_screen_file.h"

namespace {

// The std::string on the left makes == compare the save data's game_mode by text, not by pointer,
// so a literal such as "marathon" matches by content.
bool IsGameMode(const char* mode) { return UserDataLuaTableWrapper::GetString("game_mode") == mode; }

// The first twin of the list with that id, or null.
template <class Twin>
Twin* FindTwin(const LocationItems::List<Twin>& list, const std::string& id) {
  // Walks in list order and returns at the first match, so a later twin with the same id is never
  // found; an empty list gives null.
  for (const auto& twin : list)
    if (twin->GetId() == id) return twin.get();
  return nullptr;
}

}  // namespace

void LocationScreen::RestoreFoundState() {
  // The second argument is true only while the panel shows pictures.
  m_items.RestoreFound(GetId(), m_panel.GetListMode() == kImagesMode);
  // A marathon run finishes its locations again and again.
  if (IsGameMode("marathon")) m_allFoundNotified = false;
}

// Three cases are tried in order: the explicit check command, a found item of one of four kinds,
// and otherwise a search item whose kind names a twin that flies to the panel. The first two are
// skipped once the all-found notice has gone out.
void LocationScreen::CanUserClickAnyItem(IObject* sender, const std::string& kind,
                                         const std::string& command) {
  if (command == "check_if_user_can_click_any_item" && !m_allFoundNotified) {
    CanUserFindAnyItem();
    return;
  }
  if ((kind == "interactive_item_on_location" || kind == "mark" || kind == "search_item" ||
       kind == "usable_item") &&
      !m_allFoundNotified) {
    // While the location is not complete nothing is sent and the flag stays clear, so the next
    // find checks again.
    if (!IsLocationComplete()) return;
    // Set before the script runs, so a call coming back in during the handler sends no second
    // notice, and IsLocationComplete then answers true.
    m_allFoundNotified = true;
    const std::string& onAllFound = m_settings.onAllFound;
    lua_State* L = GetProgramServices().lua;
    lua_getglobal(L, onAllFound.c_str());
    // A missing or non-function global is popped and ignored, but the flag stays set, so later
    // finds never call it either.
    if (!lua_isfunction(L, -1)) {
      lua_pop(L, 1);
      return;
    }
    // The handler gets one argument, the kind of item whose find completed the location; any
    // return values are dropped.
    lua_pushlstring(L, kind.data(), kind.size());
    if (lua_pcall(L, 1, 0, 0) != 0) lua_throw_call_error(L, kLocationScreenFile, __LINE__, onAllFound);
    return;
  }
  // Here kind holds a twin's id, not a category. A null sender or a sender that is not a search
  // item makes the cast null and ends the call.
  auto* searchItem = dynamic_cast<SearchItem*>(sender);
  if (!searchItem || kind.empty()) return;
  // A found search item sends its twin to the panel from where it lies.
  PanelItemOnLocation* twin = FindTwin(m_items.InteractiveItems(), kind);
  // Inventory twins are searched before evidence twins, so an id present in both moves the
  // inventory one.
  if (!twin) twin = FindTwin(m_items.EvidenceItems(), kind);
  if (!twin) return;
  // The flight starts where the search item lies, not at the twin's own place.
  twin->SetFlightStart(searchItem->GetPosition());
  twin->OnClick(-1.0f, -1.0f, 1);
}

void LocationScreen::CanUserFindAnyItem() {
  // A busy search entry, usable item or door, or a twin still in flight, means the player can
  // still act, so no hint event goes out.
  if (location_rules::IsAnythingLeftToDo(m_items, InteractiveItem::GetItems())) return;

  // The 32-bit event parameter cannot carry a screen's address on 64-bit;
  // no listener reads it, so it goes as 0.
  if (IsGameMode("adventures")) {
    lua_State* L = GetProgramServices().lua;
    lua_getglobal(L, "LocationManager_IsSublocationsCompleted");
    if (lua_isfunction(L, -1)) {
      // The script gets the location id and must return two booleans.
      lua_pushlstring(L, GetId().data(), GetId().size());
      if (lua_pcall(L, 1, 2, 0) != 0)
        lua_throw_call_error(L, kLocationScreenFile, __LINE__, "LocationManager_IsSublocationsCompleted");
      // The first result lies below the second; both are read before the pop of two leaves the
      // stack as it was.
      const bool first = lua_toboolean(L, -2) != 0;
      const bool second = lua_toboolean(L, -1) != 0;
      lua_pop(L, 2);
      // Only first false with second true sends the sublocation hint and skips the usable-item
      // hint; any other pair falls through.
      if (!first && second) {
        DispatchProgramEvent(m_hints.Events().sublocation, "", 0);
        return;
      }
    } else {
      lua_pop(L, 1);
    }
  }

  // A complete location gets no hint.
  if (!IsLocationComplete()) DispatchProgramEvent(m_hints.Events().usableItem, "", 0);
}

bool LocationScreen::AreAllMarksFound() { return location_rules::AreAllMarksFound(m_items); }

bool LocationScreen::AreAllCoinsFound() { return location_rules::AreAllCoinsFound(m_items); }

bool LocationScreen::IsLocationComplete() {
  // Once the notice is sent the answer stays true without walking the lists. Marks and coins never
  // count, and outside adventures only the search list does.
  return m_allFoundNotified || location_rules::IsComplete(m_items, IsGameMode("adventures"));
}

int LocationScreen::GetSearchItemIndex(const std::string& id) {
  int index = 0;
  // Unlike TryGetSearchItemIndex, a missing id is an error rather than false, and the message
  // carries the id.
  if (!TryGetSearchItemIndex(id, &index))
    throw crush_exception(kLocationScreenFile, __LINE__, "can't find search item by id: " + id);
  return index;
}

bool LocationScreen::TryGetSearchItemIndex(const std::string& id, int* index) {
  return m_panel.TryGetSearchItemIndex(id, index);
}

int LocationScreen::GetSearchItemsShown() { return m_items.Common().searchItems->renderCount; }

void LocationScreen::EnableBandits(bool enable) {
  m_banditsEnabled = enable;
  // Enabling only sets the flag; UpdateBandits starts choosing bandits again on the next frame.
  if (enable) return;
  for (const auto& bandit : m_items.Bandits()) bandit->SetState(Bandit::kIdle);
}

void LocationScreen::ShowBandit(const std::string& id) {
  for (const auto& bandit : m_items.Bandits()) {
    // Only the first bandit with that id is shown; an unknown id changes nothing.
    if (bandit->GetId() != id) continue;
    bandit->SetState(Bandit::kVisible);
    bandit->SetShown(true);
    return;
  }
}

void LocationScreen::FinishDraggingInteractiveItem(bool success) {
  const std::shared_ptr<InteractiveItem> item = InteractiveItem::GetAttachedToMouse();
  // With nothing on the mouse the selection keys are left untouched as well.
  if (!item) return;
  if (success) {
    item->SetState(InteractiveItem::kFounded);
    const hgeVector& slot = item->GetPanelPosition();
    item->SetPosition(slot.x, slot.y);
    // A good drop settles the entry in its panel slot with a zero hot spot, so it is drawn from
    // its corner there.
    item->SetHotSpot(0.0f, 0.0f);
    if (CursorManager* cursors = GetProgramServices().cursors) cursors->Hide(false, true);
  } else {
    // A failed drop only starts the flight back; the position is left to that state.
    item->SetState(InteractiveItem::kFlyingBack);
  }
  // Both mouse selection keys are cleared after success and failure alike.
  UserDataLuaTableWrapper::Set("mouse_selection_type", std::string());
  UserDataLuaTableWrapper::Set("mouse_selection_id", std::string());
}

bool LocationScreen::IsOverInteractiveItem(const hgeVector& point) {
  for (const auto& entry : InteractiveItem::GetItems()) {
    // Null entries are skipped. Only found entries of this location that lie under the point
    // count.
    if (entry && entry->GetItemState() == InteractiveItem::kFounded &&
        entry->HitTest(point.x, point.y) && entry->GetLocationId() == GetId())
      return true;
  }
  return false;
}
