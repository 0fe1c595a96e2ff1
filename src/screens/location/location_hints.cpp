#include <cstddef>
#include <string>
#include <utility>
#include <vector>

#include "core/player.h"
#include "hge.h"
#include "hgesprite.h"
#include "items/door_item.h"
#include "items/interactive_item.h"
#include "items/piece.h"
#include "items/search_item.h"
#include "items/usable_item.h"
#include "lua/user_data_lua_table_wrapper.h"
#include "screens/location/location_screen.h"

namespace {

// Restore may strip every piece of an item it then activates: such an item
// has nothing left to find.
Piece* FirstPiece(const SearchItem& item) {
  const auto& pieces = item.GetPieces();
  return pieces.empty() ? nullptr : pieces.front().get();
}

bool HasFindableFirstPiece(const SearchItem& item) {
  const Piece* piece = FirstPiece(item);
  return piece && piece->GetItemState() == Piece::kClickable;
}

// An inventory entry the player holds somewhere (not unknown, not owned
// elsewhere, not used up).
bool IsHeld(const InteractiveItem& item) {
  const int state = item.GetItemState();
  return state != InteractiveItem::kUnknown && state != InteractiveItem::kContourAlt &&
         state != InteractiveItem::kDeleted;
}

bool PlayerHolds(const InteractiveItem::List& inventory, const std::string& id) {
  for (const auto& item : inventory)
    if (item->GetId() == id && IsHeld(*item)) return true;
  return false;
}

// The centre of the entity's picture.
hgeVector PictureCentre(const Entity& entity) {
  hgeVector centre = entity.GetPosition();
  if (hgeSprite* sprite = entity.GetSprite())
    centre = centre + hgeVector(sprite->GetWidth(), sprite->GetHeight()) * 0.5f;
  return centre;
}

void TakeNearer(const hgeVector& mouse, const hgeVector& candidate, hgeVector* nearest) {
  if ((mouse - candidate).Length() < (mouse - *nearest).Length()) *nearest = candidate;
}

}  // namespace

void LocationScreen::ShowHint() {
  if (!m_hintParticles && m_hintParticlesMagic.empty()) return;

  bool shown = false;
  int locked = 0;
  int waiting = 0;

  // One piece per search item at most: the first that can be taken now.
  std::vector<Piece*> candidates;
  for (const auto& item : m_searchItems) {
    if (item->GetItemState() != SearchItem::kInPlay) continue;
    for (const auto& piece : item->GetPieces()) {
      if (piece->GetItemState() != Piece::kClickable) continue;
      const std::string& usableId = piece->GetUsableItemId();
      bool free = usableId.empty();
      if (!free) {
        for (const auto& usable : m_usableItems) {
          if (usable->GetId() != usableId) continue;
          free = usable->GetItemState() == UsableItem::kOpen;
          break;
        }
      }
      if (free) {
        candidates.push_back(piece.get());
        break;
      }
      ++locked;
    }
  }
  if (!candidates.empty()) {
    const int last = static_cast<int>(candidates.size()) - 1;
    ShowHintOnPiece(candidates[static_cast<std::size_t>(GetEngine()->Random_Int(0, last))]);
    shown = true;
  }

  const InteractiveItem::List inventory = InteractiveItem::GetItems();
  if (!shown) {
    const bool adventures = UserDataLuaTableWrapper::GetString("game_mode") == "adventures";
    for (const auto& usable : m_usableItems) {
      if (usable->GetItemState() != UsableItem::kClosed) continue;
      const std::string& linked = usable->GetLinkedId();
      bool hint = false;
      if (linked.empty()) {
        hint = !usable->HasPendingPrevClicks();
      } else if (adventures) {
        hint = PlayerHolds(inventory, linked) && !usable->HasPendingPrevClicks();
      } else {
        // Outside adventures the player is never told about items he needs.
        continue;
      }
      if (!hint) {
        if (adventures) ++waiting;
        continue;
      }
      usable->SetBlinkFactor(UsableItem::GetCommonData().blinkFactor);
      usable->SetBlink(true);
      ShowHintOnUsableItem(usable.get());
      shown = true;
      break;
    }
  }

  if (!shown) {
    for (const auto& door : m_doorItems) {
      const int state = door->GetItemState();
      bool hint = false;
      if (state == DoorItem::kOpen) {
        hint = true;
      } else if (state == DoorItem::kClosed) {
        const std::string& linked = door->GetLinkedId();
        hint = linked.empty() ||
               (PlayerHolds(inventory, linked) && !door->HasPendingPrevClicks());
        if (!hint) ++waiting;
      }
      if (!hint) continue;
      door->SetBlinkFactor(DoorItem::GetCommonData().blinkFactor);
      door->SetBlink(true);
      ShowHintOnDoorItem(door.get());
      shown = true;
      break;
    }
  }

  if (shown) return;
  if (locked > 0)
    DispatchProgramEvent(m_eventSearchItemRest, "", 0);
  else if (waiting > 0)
    DispatchProgramEvent(m_eventUsableItemRest, "", 0);
  else
    DispatchProgramEvent(m_eventNoItemRest, "", 0);
}

float LocationScreen::GetTemperature() {
  const float minRadius = UserDataLuaTableWrapper::GetFloat("min_radius");
  const float maxRadius = UserDataLuaTableWrapper::GetFloat("max_radius");
  float x = 0.0f;
  float y = 0.0f;
  GetEngine()->Input_GetMousePos(&x, &y);
  const hgeVector mouse(x, y);

  hgeVector nearest(10000.0f, 10000.0f);
  for (const auto& item : m_searchItems) {
    if (item->GetItemState() != SearchItem::kInPlay || !HasFindableFirstPiece(*item)) continue;
    TakeNearer(mouse, PictureCentre(*FirstPiece(*item)), &nearest);
  }
  for (const auto& item : InteractiveItem::GetItems()) {
    if (item->GetItemState() != InteractiveItem::kFounded || !item->GetCheckLocation() ||
        item->GetLocationId() != GetId())
      continue;
    TakeNearer(mouse, PictureCentre(*item), &nearest);
  }

  const float distance = (mouse - nearest).Length();
  if (distance >= 1024.0f) return 0.0f;
  if (distance <= minRadius) return 1.0f;
  if (distance >= maxRadius) return -1.0f;
  return 1.0f - 2.0f * distance / maxRadius;
}

int LocationScreen::GetSearchItemRest() {
  int rest = 0;
  for (const auto& item : m_searchItems) {
    if (!item->IsEnabled()) continue;
    const int state = item->GetItemState();
    if (state == SearchItem::kWaiting ||
        (state == SearchItem::kInPlay && HasFindableFirstPiece(*item)))
      ++rest;
  }
  return rest;
}

int LocationScreen::GetUsableItemRest() {
  int rest = 0;
  for (const auto& usable : m_usableItems)
    if (usable->GetItemState() == UsableItem::kClosed) ++rest;
  return rest;
}
