// The location's rules: what its items and the player's inventory say about
// the game on it. Pure functions: each reads the lists and changes nothing.
#pragma once

#include <string>

#include "items/interactive_item.h"

class LocationItems;
class SearchItem;
class UsableItem;

namespace location_rules {

using Inventory = InteractiveItem::List;

// ---- Inventory entries as keys
// The player has the entry, or can find it on this location: any state but
// not yet known and owed to another location. A used-up entry counts, since
// what it opened stays open.
bool IsWithinReach(int entryState);
// Within reach and not used up: it can still open something.
bool IsLeftToUse(int entryState);
// Some entry with that id passes the test; never for an empty id.
bool HasEntryWithinReach(const Inventory& inventory, const std::string& id);
bool HasEntryLeftToUse(const Inventory& inventory, const std::string& id);

// The usable item opens without a key (or by its script), no earlier click
// is still owed, or its key is within reach.
bool CanBeOpened(UsableItem& usable, const Inventory& inventory);

// ---- The location as a whole
// Something can still be found, opened or is on its way: false tells that
// the player is stuck (or done).
bool IsAnythingLeftToDo(const LocationItems& items, const Inventory& inventory);
// Every entry of the search list is struck out; in adventures also every
// usable item open, every door complete and every inventory twin landed.
bool IsComplete(const LocationItems& items, bool adventures);
// No mark (coin) is left untouched; true for none.
bool AreAllMarksFound(const LocationItems& items);
bool AreAllCoinsFound(const LocationItems& items);
// The entry's first piece is still on the scene to be found. Restore may
// strip every piece of an entry it then activates: such an entry has nothing
// left to find.
bool HasFindableFirstPiece(const SearchItem& item);
// The enabled search entries still to find: waiting for the panel, or in
// play with their first piece still on the scene.
int CountSearchItemsLeft(const LocationItems& items);
int CountClosedUsableItems(const LocationItems& items);

}  // namespace location_rules
