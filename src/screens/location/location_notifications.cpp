#include <string>

#include "core/debug.h"
#include "core/player.h"
#include "items/bandit.h"
#include "items/bonus_item.h"
#include "items/coin_item.h"
#include "items/door_item.h"
#include "items/evidence_item_on_location.h"
#include "items/interactive_item.h"
#include "items/interactive_item_on_location.h"
#include "items/mark_item.h"
#include "items/piece.h"
#include "items/search_item.h"
#include "items/usable_item.h"
#include "lua/lua_exception_bridge.h"
#include "lua/lua_state.h"
#include "lua/user_data_lua_table_wrapper.h"
#include "managers/cursor_manager.h"
#include "screens/location/location_screen.h"

int LocationScreen::s_namesSlotCounter = -1;

namespace {

const char* const kFile = "src\\screens\\location_screen";

bool IsAdventures() { return UserDataLuaTableWrapper::GetString("game_mode") == "adventures"; }

// An inventory entry the player can use: rule R2 excludes states 0 and 2,
// rule R3 also 6 (used up).
bool IsUsableState(int state, bool excludeDeleted) {
  if (state == InteractiveItem::kUnknown || state == InteractiveItem::kContourAlt) return false;
  return !(excludeDeleted && state == InteractiveItem::kDeleted);
}

// Some inventory entry with that id is usable.
bool IsEntryUsable(const std::string& id, bool excludeDeleted) {
  if (id.empty()) return false;
  for (const auto& entry : InteractiveItem::GetItems())
    if (entry && entry->GetId() == id && IsUsableState(entry->GetItemState(), excludeDeleted))
      return true;
  return false;
}

// The usable item opens by itself or its key is at hand.
bool CanOpen(UsableItem& usable) {
  if ((usable.GetItemState() == UsableItem::kWaiting || usable.GetLinkedId().empty()) &&
      !usable.HasPendingPrevClicks())
    return true;
  return IsEntryUsable(usable.GetLinkedId(), false);
}

}  // namespace

void LocationScreen::CanUserClickAnyItem(IObject* sender, const std::string& kind,
                                         const std::string& command) {
  if (command == "check_if_user_can_click_any_item" && !m_allFoundNotified) {
    CanUserFindAnyItem();
    return;
  }
  if ((kind == "interactive_item_on_location" || kind == "mark" || kind == "search_item" ||
       kind == "usable_item") &&
      !m_allFoundNotified) {
    if (!IsLocationComplete()) return;
    m_allFoundNotified = true;
    lua_State* L = g_lua_state;
    lua_getglobal(L, m_onAllFound.c_str());
    if (!lua_isfunction(L, -1)) {
      lua_pop(L, 1);
      return;
    }
    lua_pushlstring(L, kind.data(), kind.size());
    if (lua_pcall(L, 1, 0, 0) != 0) lua_throw_call_error(L, kFile, __LINE__, m_onAllFound);
    return;
  }
  auto* searchItem = dynamic_cast<SearchItem*>(sender);
  if (!searchItem || kind.empty()) return;
  // A found search item sends its twin to the panel from where it lies.
  PanelItemOnLocation* twin = nullptr;
  for (const auto& item : m_interactiveItems) {
    if (item->GetId() == kind) {
      twin = item.get();
      break;
    }
  }
  if (!twin) {
    for (const auto& item : m_evidenceItems) {
      if (item->GetId() == kind) {
        twin = item.get();
        break;
      }
    }
  }
  if (!twin) return;
  twin->SetFlightStart(searchItem->GetPosition());
  twin->OnClick(-1.0f, -1.0f, 1);
}

void LocationScreen::CanUserFindAnyItem() {
  bool found = false;
  const auto usableById = [this](const std::string& id) -> UsableItem* {
    for (const auto& usable : m_usableItems)
      if (usable->GetId() == id) return usable.get();
    return nullptr;
  };

  for (const auto& item : m_searchItems) {
    if (found) break;
    if (item->GetItemState() == SearchItem::kComplete) {
      found = true;
      break;
    }
    if (item->GetItemState() != SearchItem::kInPlay) continue;
    for (const auto& piece : item->GetPieces()) {
      if (piece->GetItemState() == Piece::kFlying) {
        found = true;
        break;
      }
      if (piece->GetItemState() != Piece::kClickable) continue;
      const std::string& usableId = piece->GetUsableItemId();
      if (usableId.empty()) {
        found = true;
        break;
      }
      UsableItem* usable = usableById(usableId);
      if (usable && CanOpen(*usable)) {
        found = true;
        break;
      }
    }
  }

  // A piece still on the scene may wait behind a door whose key is at hand.
  for (const auto& item : m_searchItems) {
    if (found) break;
    if (item->GetItemState() == SearchItem::kComplete) {
      found = true;
      break;
    }
    if (item->GetItemState() != SearchItem::kInPlay) continue;
    for (const auto& piece : item->GetPieces()) {
      const int state = piece->GetItemState();
      if (state == Piece::kFlying || state == Piece::kArrived) {
        found = true;
        break;
      }
      if (state != Piece::kClickable) continue;
      for (const auto& door : m_doorItems) {
        if (IsEntryUsable(door->GetLinkedId(), false)) {
          found = true;
          break;
        }
      }
      if (found) break;
    }
  }

  for (const auto& usable : m_usableItems) {
    if (found) break;
    const int state = usable->GetItemState();
    if (state == UsableItem::kWaiting ||
        (state == UsableItem::kClosed && usable->GetLinkedId().empty() &&
         !usable->HasPendingPrevClicks())) {
      found = true;
      break;
    }
    for (const auto& entry : InteractiveItem::GetItems()) {
      if (!entry || entry->GetId() != usable->GetLinkedId() ||
          !IsUsableState(entry->GetItemState(), true))
        continue;
      if (entry->GetItemState() != InteractiveItem::kContour) {
        found = true;
        break;
      }
      // Still a contour: its twin on this location may be behind another
      // usable item that can be opened.
      const InteractiveItemOnLocation* twin = nullptr;
      for (const auto& item : m_interactiveItems) {
        if (item->GetId() == entry->GetId()) {
          twin = item.get();
          break;
        }
      }
      if (!twin || twin->GetUsableItemId().empty()) continue;
      UsableItem* other = usableById(twin->GetUsableItemId());
      if (other && CanOpen(*other)) {
        found = true;
        break;
      }
    }
  }

  for (const auto& door : m_doorItems) {
    if (found) break;
    const int state = door->GetItemState();
    if (state == DoorItem::kOpening || state == DoorItem::kWaiting ||
        (state == DoorItem::kClosed && door->GetLinkedId().empty()) ||
        IsEntryUsable(door->GetLinkedId(), true))
      found = true;
  }

  for (const auto& twin : m_interactiveItems) {
    if (found) break;
    if (twin->GetItemState() == PanelItemOnLocation::kFlying) found = true;
  }

  // The 32-bit event parameter cannot carry a screen's address on 64-bit;
  // no listener reads it, so it goes as 0.
  if (!found && IsAdventures()) {
    lua_State* L = g_lua_state;
    lua_getglobal(L, "LocationManager_IsSublocationsCompleted");
    if (lua_isfunction(L, -1)) {
      lua_pushlstring(L, GetId().data(), GetId().size());
      if (lua_pcall(L, 1, 2, 0) != 0)
        lua_throw_call_error(L, kFile, __LINE__, "LocationManager_IsSublocationsCompleted");
      const bool first = lua_toboolean(L, -2) != 0;
      const bool second = lua_toboolean(L, -1) != 0;
      lua_pop(L, 2);
      if (!first && second) {
        DispatchProgramEvent(m_eventSublocationRest, "", 0);
        found = true;
      }
    } else {
      lua_pop(L, 1);
    }
  }

  if (!found && !IsLocationComplete()) DispatchProgramEvent(m_eventUsableItemRest, "", 0);
}

bool LocationScreen::AreAllMarksFound() {
  for (const auto& mark : m_marks)
    if (mark->GetItemState() == 0) return false;
  return true;
}

bool LocationScreen::AreAllCoinsFound() {
  for (const auto& coin : m_coins)
    if (coin->GetCoinState() == 0) return false;
  return true;
}

bool LocationScreen::IsLocationComplete() {
  if (m_allFoundNotified) return true;
  for (const auto& item : m_searchItems)
    if (item->GetItemState() != SearchItem::kGone) return false;
  if (!IsAdventures()) return true;
  for (const auto& usable : m_usableItems)
    if (usable->GetItemState() != UsableItem::kOpen) return false;
  for (const auto& door : m_doorItems)
    if (door->GetItemState() != DoorItem::kComplete) return false;
  for (const auto& twin : m_interactiveItems) {
    const int state = twin->GetItemState();
    if (state != PanelItemOnLocation::kLanded && state != PanelItemOnLocation::kDone)
      return false;
  }
  return true;
}

void LocationScreen::SetListMode(int mode) {
  if ((mode != kImagesMode && mode != kNamesMode) || mode == m_listMode) return;
  m_listMode = mode;
  m_searchItemsRest.Clear();
  ApplyListMode(mode);
}

int LocationScreen::GetSearchItemIndex(const std::string& id) {
  int index = 0;
  if (!TryGetSearchItemIndex(id, &index))
    throw crush_exception(kFile, __LINE__, "can't find search item by id: " + id);
  return index;
}

bool LocationScreen::TryGetSearchItemIndex(const std::string& id, int* index) {
  if (m_listMode == kNamesMode) {
    // Captions take the slots in turn, whatever the item.
    const int count = SearchItem::GetCommonData().renderCount;
    s_namesSlotCounter = count > 0 ? (s_namesSlotCounter + 1) % count : 0;
    *index = s_namesSlotCounter;
    return true;
  }
  for (std::size_t i = 0; i < m_searchItems.size(); ++i) {
    if (m_searchItems[i]->GetId() == id) {
      *index = static_cast<int>(i);
      return true;
    }
  }
  return false;
}

SearchItem* LocationScreen::FindSearchItemById(const std::string& id) {
  for (const auto& item : m_searchItems)
    if (item->GetId() == id) return item.get();
  return nullptr;
}

UsableItem* LocationScreen::FindUsableItemById(const std::string& id) {
  for (const auto& item : m_usableItems)
    if (item->GetId() == id) return item.get();
  return nullptr;
}

DoorItem* LocationScreen::FindDoorItemById(const std::string& id) {
  for (const auto& item : m_doorItems)
    if (item->GetId() == id) return item.get();
  return nullptr;
}

void LocationScreen::EnableBandits(bool enable) {
  m_banditsEnabled = enable;
  if (enable) return;
  for (const auto& bandit : m_bandits) bandit->SetState(Bandit::kIdle);
}

void LocationScreen::ShowBandit(const std::string& id) {
  for (const auto& bandit : m_bandits) {
    if (bandit->GetId() != id) continue;
    bandit->SetState(Bandit::kVisible);
    bandit->SetShown(true);
    return;
  }
}

void LocationScreen::FinishDraggingInteractiveItem(bool success) {
  const std::shared_ptr<InteractiveItem> item = InteractiveItem::GetAttachedToMouse();
  if (!item) return;
  if (success) {
    item->SetState(InteractiveItem::kFounded);
    const hgeVector& slot = item->GetPanelPosition();
    item->SetPosition(slot.x, slot.y);
    item->SetHotSpot(0.0f, 0.0f);
    if (g_cursor_manager) g_cursor_manager->Hide(false, true);
  } else {
    item->SetState(InteractiveItem::kFlyingBack);
  }
  UserDataLuaTableWrapper::Set("mouse_selection_type", std::string());
  UserDataLuaTableWrapper::Set("mouse_selection_id", std::string());
}

bool LocationScreen::IsBonusEnabled(const std::string& text) {
  for (const auto& bonus : m_bonusItems)
    if (bonus->GetId().find(text) != std::string::npos &&
        bonus->GetItemState() == BonusItem::kShown)
      return true;
  return false;
}

bool LocationScreen::IsOverSearchItem(const hgeVector& point) {
  for (const auto& item : m_searchItems) {
    if (!item->IsEnabled() || item->GetItemState() != SearchItem::kInPlay) continue;
    for (const auto& piece : item->GetPieces())
      if (piece->HitTest(point.x, point.y)) return true;
  }
  return false;
}

bool LocationScreen::IsOverInteractiveItem(const hgeVector& point) {
  for (const auto& entry : InteractiveItem::GetItems()) {
    if (entry && entry->GetItemState() == InteractiveItem::kFounded &&
        entry->HitTest(point.x, point.y) && entry->GetLocationId() == GetId())
      return true;
  }
  return false;
}

bool LocationScreen::IsOverUsableItem(const hgeVector& point) {
  for (const auto& usable : m_usableItems)
    if (usable->GetItemState() == UsableItem::kClosed && usable->HitTest(point.x, point.y))
      return true;
  return false;
}
