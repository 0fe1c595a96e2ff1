#include "screens/location/location_rules.h"

#include "items/coin_item.h"
#include "items/door_item.h"
#include "items/interactive_item_on_location.h"
#include "items/mark_item.h"
#include "items/piece.h"
#include "items/search_item.h"
#include "items/usable_item.h"
#include "screens/location/location_items.h"

namespace location_rules {

bool IsWithinReach(int entryState) {
  return entryState != InteractiveItem::kUnknown && entryState != InteractiveItem::kContourAlt;
}

bool IsLeftToUse(int entryState) {
  return IsWithinReach(entryState) && entryState != InteractiveItem::kDeleted;
}

namespace {

template <class Test>
bool HasEntry(const Inventory& inventory, const std::string& id, Test test) {
  if (id.empty()) return false;
  for (const auto& entry : inventory)
    if (entry && entry->GetId() == id && test(entry->GetItemState())) return true;
  return false;
}

// The first item of the list with that id, or null.
template <class T>
T* Find(const LocationItems::List<T>& list, const std::string& id) {
  for (const auto& item : list)
    if (item->GetId() == id) return item.get();
  return nullptr;
}

// A piece waiting on the scene is findable when nothing locks it, when the
// usable item over it can be opened, or when some door's key is within
// reach (a door leads to where the piece may be freed).
bool IsPieceFindable(const Piece& piece, const LocationItems& items,
                     const Inventory& inventory) {
  const std::string& usableId = piece.GetUsableItemId();
  if (usableId.empty()) return true;
  UsableItem* usable = Find(items.UsableItems(), usableId);
  if (usable && CanBeOpened(*usable, inventory)) return true;
  for (const auto& door : items.DoorItems())
    if (HasEntryWithinReach(inventory, door->GetLinkedId())) return true;
  return false;
}

// Found and leaving the list, a piece on its way to it, or a findable piece.
bool IsSearchItemBusy(const SearchItem& item, const LocationItems& items,
                      const Inventory& inventory) {
  if (item.GetItemState() == SearchItem::kComplete) return true;
  if (item.GetItemState() != SearchItem::kInPlay) return false;
  for (const auto& piece : item.GetPieces()) {
    const int state = piece->GetItemState();
    if (state == Piece::kFlying || state == Piece::kArrived) return true;
    if (state == Piece::kClickable && IsPieceFindable(*piece, items, inventory)) return true;
  }
  return false;
}

// The usable item's key is still a contour: it is findable when its twin on
// this location lies behind another usable item that can be opened.
bool IsKeyBehindOpenableItem(const InteractiveItem& key, const LocationItems& items,
                             const Inventory& inventory) {
  const InteractiveItemOnLocation* twin = Find(items.InteractiveItems(), key.GetId());
  if (!twin || twin->GetUsableItemId().empty()) return false;
  UsableItem* other = Find(items.UsableItems(), twin->GetUsableItemId());
  return other && CanBeOpened(*other, inventory);
}

// Waiting for its script, openable without a key, or its key left to use:
// in hand, or findable here.
bool IsUsableItemBusy(UsableItem& usable, const LocationItems& items,
                      const Inventory& inventory) {
  const int state = usable.GetItemState();
  if (state == UsableItem::kWaiting) return true;
  if (state == UsableItem::kClosed && usable.GetLinkedId().empty() &&
      !usable.HasPendingPrevClicks())
    return true;
  for (const auto& key : inventory) {
    if (!key || key->GetId() != usable.GetLinkedId() || !IsLeftToUse(key->GetItemState()))
      continue;
    if (key->GetItemState() != InteractiveItem::kContour) return true;
    if (IsKeyBehindOpenableItem(*key, items, inventory)) return true;
  }
  return false;
}

// Opening, waiting for its script, openable without a key, or its key left
// to use.
bool IsDoorBusy(const DoorItem& door, const Inventory& inventory) {
  const int state = door.GetItemState();
  if (state == DoorItem::kOpening || state == DoorItem::kWaiting) return true;
  if (state == DoorItem::kClosed && door.GetLinkedId().empty()) return true;
  return HasEntryLeftToUse(inventory, door.GetLinkedId());
}

}  // namespace

bool HasEntryWithinReach(const Inventory& inventory, const std::string& id) {
  return HasEntry(inventory, id, IsWithinReach);
}

bool HasEntryLeftToUse(const Inventory& inventory, const std::string& id) {
  return HasEntry(inventory, id, IsLeftToUse);
}

bool CanBeOpened(UsableItem& usable, const Inventory& inventory) {
  if ((usable.GetItemState() == UsableItem::kWaiting || usable.GetLinkedId().empty()) &&
      !usable.HasPendingPrevClicks())
    return true;
  return HasEntryWithinReach(inventory, usable.GetLinkedId());
}

bool IsAnythingLeftToDo(const LocationItems& items, const Inventory& inventory) {
  for (const auto& item : items.SearchItems())
    if (IsSearchItemBusy(*item, items, inventory)) return true;
  for (const auto& usable : items.UsableItems())
    if (IsUsableItemBusy(*usable, items, inventory)) return true;
  for (const auto& door : items.DoorItems())
    if (IsDoorBusy(*door, inventory)) return true;
  for (const auto& twin : items.InteractiveItems())
    if (twin->GetItemState() == PanelItemOnLocation::kFlying) return true;
  return false;
}

bool IsComplete(const LocationItems& items, bool adventures) {
  for (const auto& item : items.SearchItems())
    if (item->GetItemState() != SearchItem::kGone) return false;
  if (!adventures) return true;
  for (const auto& usable : items.UsableItems())
    if (usable->GetItemState() != UsableItem::kOpen) return false;
  for (const auto& door : items.DoorItems())
    if (door->GetItemState() != DoorItem::kComplete) return false;
  for (const auto& twin : items.InteractiveItems()) {
    const int state = twin->GetItemState();
    if (state != PanelItemOnLocation::kLanded && state != PanelItemOnLocation::kDone)
      return false;
  }
  return true;
}

bool AreAllMarksFound(const LocationItems& items) {
  for (const auto& mark : items.Marks())
    if (mark->GetItemState() == 0) return false;
  return true;
}

bool AreAllCoinsFound(const LocationItems& items) {
  for (const auto& coin : items.Coins())
    if (coin->GetCoinState() == 0) return false;
  return true;
}

bool HasFindableFirstPiece(const SearchItem& item) {
  const auto& pieces = item.GetPieces();
  return !pieces.empty() && pieces.front()->GetItemState() == Piece::kClickable;
}

int CountSearchItemsLeft(const LocationItems& items) {
  int left = 0;
  for (const auto& item : items.SearchItems()) {
    if (!item->IsEnabled()) continue;
    const int state = item->GetItemState();
    if (state == SearchItem::kWaiting ||
        (state == SearchItem::kInPlay && HasFindableFirstPiece(*item)))
      ++left;
  }
  return left;
}

int CountClosedUsableItems(const LocationItems& items) {
  int closed = 0;
  for (const auto& usable : items.UsableItems())
    if (usable->GetItemState() == UsableItem::kClosed) ++closed;
  return closed;
}

}  // namespace location_rules
