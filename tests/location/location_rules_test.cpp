#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "items/coin_item.h"
#include "items/mark_item.h"
#include "items/piece.h"
#include "items/search_item.h"
#include "location/location_state_fixture.h"
#include "screens/location/location_rules.h"

// The location's rules over its items' states and the inventory. States are
// the items' literal numbers: search entry 0 waiting, 1 in play, 2 found and
// leaving the list, 3 struck out; piece 1 on the scene, 2 flying, 5 arrived;
// usable item 0 closed, 1 opening, 2 open, 4 waiting for its script; door 0
// closed, 1 opening, 2 open, 3 waiting for its script, 4 complete; inventory
// entry 0 not yet known, 1 to be found here, 2 to be found elsewhere, 3 in
// its slot, 4 carried, 5 flying back, 6 used up; inventory twin 1 flying, 2
// landed, 3 done.

namespace {

using Items = LocationItems;
using SetStates = std::function<void(const Items&)>;

struct Row {
  const char* name;
  // The location table's item keys.
  const char* table;
  std::vector<std::pair<std::string, int>> inventory;
  SetStates states;
  bool expected;
};

// A search entry whose one piece waits behind a usable item that is not on
// the location: nothing frees it.
const char* const kLockedPiece =
    "search_items = { si('cup', { pieces = { { id = 'p', full_sprite = 'pic', "
    "usable_item_id = 'gone' } } }) }";
const char* const kFreePiece = "search_items = { si('cup') }";
// A piece behind the usable item "box", which opens with the entry "key".
const char* const kPieceInBox =
    "search_items = { si('cup', { pieces = { { id = 'p', full_sprite = 'pic', "
    "usable_item_id = 'box' } } }) }, usable_items = { { id = 'box', front_anim = 'anim', "
    "highlight = 'pic', interact_on_id = 'key' } }";
const char* const kPieceInOpenBoxWithoutKey =
    "search_items = { si('cup', { pieces = { { id = 'p', full_sprite = 'pic', "
    "usable_item_id = 'box' } } }) }, usable_items = { { id = 'box', front_anim = 'anim', "
    "highlight = 'pic' } }";
const char* const kBoxWithKey =
    "usable_items = { { id = 'box', front_anim = 'anim', highlight = 'pic', "
    "interact_on_id = 'key' } }";
const char* const kBoxWithoutKey =
    "usable_items = { { id = 'box', front_anim = 'anim', highlight = 'pic' } }";
// The box's key lies on the location as a twin inside the shelf, an open
// usable item that needs no key.
const char* const kKeyInShelf =
    "usable_items = { { id = 'box', front_anim = 'anim', highlight = 'pic', "
    "interact_on_id = 'key' }, { id = 'shelf', front_anim = 'anim', highlight = 'pic' } }, "
    "interactive_items = { { id = 'key', id_for_episode = 'key', full_sprite = 'pic', "
    "position = {300, 300}, usable_item_id = 'shelf' } }";
const char* const kKeyInLockedShelf =
    "usable_items = { { id = 'box', front_anim = 'anim', highlight = 'pic', "
    "interact_on_id = 'key' }, { id = 'shelf', front_anim = 'anim', highlight = 'pic', "
    "interact_on_id = 'gem' } }, interactive_items = { { id = 'key', id_for_episode = 'key', "
    "full_sprite = 'pic', position = {300, 300}, usable_item_id = 'shelf' } }";
const char* const kKeyLoose =
    "usable_items = { { id = 'box', front_anim = 'anim', highlight = 'pic', "
    "interact_on_id = 'key' } }, interactive_items = { { id = 'key', id_for_episode = 'key', "
    "full_sprite = 'pic', position = {300, 300} } }";
const char* const kDoorWithKey =
    "door_items = { { id = 'door', location = 'b', highlight_opened = 'pic', "
    "front_anim = 'anim', highlight = 'pic', interact_on_id = 'key' } }";
// The locked piece, and a door that opens with the entry "key".
const char* const kLockedPieceAndDoor =
    "search_items = { si('cup', { pieces = { { id = 'p', full_sprite = 'pic', "
    "usable_item_id = 'gone' } } }) }, door_items = { { id = 'door', location = 'b', "
    "highlight_opened = 'pic', front_anim = 'anim', highlight = 'pic', interact_on_id = 'key' } }";
const char* const kDoorWithoutKey =
    "door_items = { { id = 'door', location = 'b', highlight_opened = 'pic', "
    "front_anim = 'anim', highlight = 'pic' } }";
const char* const kTwin =
    "interactive_items = { { id = 'twin', id_for_episode = 'key', full_sprite = 'pic', "
    "position = {300, 300} } }";

SetStates Entry(int state) {
  return [state](const Items& items) { items.SearchItems()[0]->SetItemState(state); };
}
SetStates FirstPiece(int state) {
  return [state](const Items& items) {
    items.SearchItems()[0]->GetPieces()[0]->SetItemState(state);
  };
}
SetStates Usable(const char* id, int state) {
  return [id, state](const Items& items) { items.FindUsableItemById(id)->SetItemState(state); };
}
SetStates Door(int state) {
  return [state](const Items& items) { items.DoorItems()[0]->SetItemState(state); };
}
SetStates Twin(int state) {
  return [state](const Items& items) { items.InteractiveItems()[0]->SetItemState(state); };
}
const SetStates kAsLoaded = [](const Items&) {};

}  // namespace

class LocationRulesTest : public LocationStateTest {
 protected:
  // The location with these items, the inventory entries in their states,
  // and the items' states set as the row says.
  std::shared_ptr<LocationScreen> Build(const Row& row, const char* mode = "normal") {
    InteractiveItem::Reset();
    if (!row.inventory.empty()) Inventory(row.inventory);
    Run(std::string("g_user_data.game_mode = '") + mode + "' loc_rule = location { " +
        row.table + " }");
    auto screen = Enter("loc_rule");
    row.states(screen->Items());
    return screen;
  }
};

TEST_F(LocationRulesTest, AnEntryIsWithinReachUnlessUnknownOrOwedElsewhereAndLeftToUseUnlessUsed) {
  const struct {
    int state;
    bool withinReach;
    bool leftToUse;
  } states[] = {
      {0, false, false}, {1, true, true}, {2, false, false}, {3, true, true},
      {4, true, true},   {5, true, true}, {6, true, false},
  };
  for (const auto& s : states) {
    EXPECT_EQ(location_rules::IsWithinReach(s.state), s.withinReach) << s.state;
    EXPECT_EQ(location_rules::IsLeftToUse(s.state), s.leftToUse) << s.state;
  }
  // By id: any entry of that id will do; no entry answers for an empty id.
  InteractiveItem::Reset();
  Inventory({{"key", 6}, {"gem", 2}});
  const InteractiveItem::List inventory = InteractiveItem::GetItems();
  EXPECT_TRUE(location_rules::HasEntryWithinReach(inventory, "key"));
  EXPECT_FALSE(location_rules::HasEntryLeftToUse(inventory, "key"));
  EXPECT_FALSE(location_rules::HasEntryWithinReach(inventory, "gem"));
  EXPECT_FALSE(location_rules::HasEntryWithinReach(inventory, "rope"));
  EXPECT_FALSE(location_rules::HasEntryWithinReach(inventory, ""));
}

// One row per way the location can still give the player something to do,
// each set up so that no other way holds, and the nearest ways that give
// nothing.
TEST_F(LocationRulesTest, SomethingIsLeftToDoOnlyWhenOneWayHolds) {
  const Row rows[] = {
      {"nothing on the location", "", {}, kAsLoaded, false},
      // Search entries and their pieces.
      {"a free piece", kFreePiece, {}, kAsLoaded, true},
      {"a free piece of an entry not yet on the panel", kFreePiece, {}, Entry(0), false},
      {"a locked piece", kLockedPiece, {}, kAsLoaded, false},
      {"an entry found and leaving the list", kLockedPiece, {}, Entry(2), true},
      {"an entry struck out", kLockedPiece, {}, Entry(3), false},
      {"a piece flying to the list", kLockedPiece, {}, FirstPiece(2), true},
      {"a piece arrived at the list", kLockedPiece, {}, FirstPiece(5), true},
      {"a piece in an open box that needs no key", kPieceInOpenBoxWithoutKey, {},
       Usable("box", 2), true},
      {"a piece in a box whose key is used: what it opened stays open", kPieceInBox,
       {{"key", 6}}, kAsLoaded, true},
      {"a piece in a box whose key is to be found elsewhere", kPieceInBox, {{"key", 2}},
       kAsLoaded, false},
      {"a locked piece, and a door whose key is used: what it opened stays open",
       kLockedPieceAndDoor, {{"key", 6}}, kAsLoaded, true},
      {"a locked piece, and a door whose key is to be found elsewhere", kLockedPieceAndDoor,
       {{"key", 2}}, kAsLoaded, false},
      // Usable items.
      {"a box waiting for its script", kBoxWithKey, {{"key", 0}}, Usable("box", 4), true},
      {"a closed box that needs no key", kBoxWithoutKey, {}, kAsLoaded, true},
      {"an open box that needs no key", kBoxWithoutKey, {}, Usable("box", 2), false},
      {"a closed box whose key is in its slot", kBoxWithKey, {{"key", 3}}, kAsLoaded, true},
      {"a closed box whose key is carried", kBoxWithKey, {{"key", 4}}, kAsLoaded, true},
      {"a closed box whose key is used up", kBoxWithKey, {{"key", 6}}, kAsLoaded, false},
      {"a closed box whose key is unknown", kBoxWithKey, {{"key", 0}}, kAsLoaded, false},
      {"a closed box whose key lies here in an open shelf", kKeyInShelf, {{"key", 1}},
       Usable("shelf", 2), true},
      {"a closed box whose key lies here in a shelf that cannot be opened", kKeyInLockedShelf,
       {{"key", 1}, {"gem", 0}}, kAsLoaded, false},
      {"a closed box whose key lies here in nothing", kKeyLoose, {{"key", 1}}, kAsLoaded, false},
      // Doors.
      {"a door opening", kDoorWithKey, {{"key", 0}}, Door(1), true},
      {"a door waiting for its script", kDoorWithKey, {{"key", 0}}, Door(3), true},
      {"a closed door that needs no key", kDoorWithoutKey, {}, kAsLoaded, true},
      {"an open door that needs no key", kDoorWithoutKey, {}, Door(2), false},
      {"a closed door whose key is in its slot", kDoorWithKey, {{"key", 3}}, kAsLoaded, true},
      {"a closed door whose key is to be found here", kDoorWithKey, {{"key", 1}}, kAsLoaded,
       true},
      {"a closed door whose key is used up", kDoorWithKey, {{"key", 6}}, kAsLoaded, false},
      {"a closed door whose key is to be found elsewhere", kDoorWithKey, {{"key", 2}},
       kAsLoaded, false},
      // Inventory twins.
      {"a twin flying to the inventory", kTwin, {}, Twin(1), true},
      {"a twin landed", kTwin, {}, Twin(2), false},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    auto screen = Build(row);
    EXPECT_EQ(location_rules::IsAnythingLeftToDo(screen->Items(), InteractiveItem::GetItems()),
              row.expected);
    AGameWindow::GetScreens().clear();
  }
}

// Outside adventures only the search list counts; in adventures also every
// box open, every door complete and every inventory twin landed. Marks,
// coins and evidence twins never count.
TEST_F(LocationRulesTest, CompleteWhenTheListIsStruckOutAndInAdventuresEverythingOpened) {
  const char* const kAll =
      "search_items = { si('cup') }, usable_items = { { id = 'box', front_anim = 'anim', "
      "highlight = 'pic' } }, door_items = { { id = 'door', location = 'b', "
      "highlight_opened = 'pic', front_anim = 'anim', highlight = 'pic' } }, "
      "interactive_items = { { id = 'twin', id_for_episode = 'key', full_sprite = 'pic', "
      "position = {300, 300} } }, marks = { { id = 'm', sprite = 'pic', position = {1, 1} } }, "
      "coins = { { id = 'c', sprite = 'pic', enable = true, position = {1, 1} } }, "
      "evidence_items = { { id = 'clue', id_for_episode = 'note', full_sprite = 'pic', "
      "position = {1, 1} } }";
  // Everything done but what the row leaves undone.
  const auto done = [](int entry, int box, int door, int twin) -> SetStates {
    return [=](const Items& items) {
      items.SearchItems()[0]->SetItemState(entry);
      items.UsableItems()[0]->SetItemState(box);
      items.DoorItems()[0]->SetItemState(door);
      items.InteractiveItems()[0]->SetItemState(twin);
    };
  };
  const struct {
    Row row;
    bool adventures;
  } rows[] = {
      {{"all done", kAll, {}, done(3, 2, 4, 3), true}, true},
      {{"the twin landed, its burst still dying", kAll, {}, done(3, 2, 4, 2), true}, true},
      {{"an entry still leaving the list", kAll, {}, done(2, 2, 4, 3), false}, true},
      {{"an entry still leaving the list", kAll, {}, done(2, 2, 4, 3), false}, false},
      {{"the box closed", kAll, {}, done(3, 0, 4, 3), false}, true},
      {{"the box closed, outside adventures", kAll, {}, done(3, 0, 4, 3), true}, false},
      {{"the door open but not complete", kAll, {}, done(3, 2, 2, 3), false}, true},
      {{"the door open, outside adventures", kAll, {}, done(3, 2, 2, 3), true}, false},
      {{"the twin flying", kAll, {}, done(3, 2, 4, 1), false}, true},
      {{"the twin waiting, outside adventures", kAll, {}, done(3, 2, 4, 0), true}, false},
      {{"nothing on the location", "", {}, kAsLoaded, true}, true},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(std::string(r.row.name) + (r.adventures ? " (adventures)" : ""));
    auto screen = Build(r.row);
    EXPECT_EQ(location_rules::IsComplete(screen->Items(), r.adventures), r.row.expected);
    AGameWindow::GetScreens().clear();
  }
}

TEST_F(LocationRulesTest, MarksAndCoinsAreAllFoundWhenNoneIsUntouched) {
  Run(R"(loc_mc = location {
      marks = { { id = 'm1', sprite = 'pic', position = {1, 1} },
                { id = 'm2', sprite = 'pic', position = {1, 1} } },
      coins = { { id = 'c1', sprite = 'pic', enable = true, position = {1, 1} } } })");
  auto screen = Enter("loc_mc");
  const Items& items = screen->Items();
  EXPECT_FALSE(location_rules::AreAllMarksFound(items));
  EXPECT_FALSE(location_rules::AreAllCoinsFound(items));
  items.Marks()[0]->SetItemState(1);  // flying
  items.Coins()[0]->SetItemState(3);  // done
  EXPECT_FALSE(location_rules::AreAllMarksFound(items));
  EXPECT_TRUE(location_rules::AreAllCoinsFound(items));
  items.Marks()[1]->SetItemState(2);  // landed
  EXPECT_TRUE(location_rules::AreAllMarksFound(items));
  Run("loc_none = location {}");
  auto none = Enter("loc_none");
  EXPECT_TRUE(location_rules::AreAllMarksFound(none->Items()));
  EXPECT_TRUE(location_rules::AreAllCoinsFound(none->Items()));
}

// Left to find: enabled entries waiting for the panel, or in play with their
// first piece still on the scene. Closed boxes are counted alone.
TEST_F(LocationRulesTest, TheRestCountsEntriesLeftToFindAndClosedBoxes) {
  Run(R"(loc_count = location {
      search_items = { si('a'), si('b'), si('c'), si('d'), si('e') },
      usable_items = { { id = 'box', front_anim = 'anim', highlight = 'pic' },
                       { id = 'chest', front_anim = 'anim', highlight = 'pic' },
                       { id = 'jar', front_anim = 'anim', highlight = 'pic' } } })");
  auto screen = Enter("loc_count");
  const Items& items = screen->Items();
  EXPECT_EQ(location_rules::CountSearchItemsLeft(items), 5);
  EXPECT_EQ(location_rules::CountClosedUsableItems(items), 3);

  items.FindSearchItemById("a")->SetItemState(0);                        // waiting: counts
  items.FindSearchItemById("b")->GetPieces()[0]->SetItemState(2);        // flying: not
  items.FindSearchItemById("c")->SetItemState(2);                        // found: not
  items.FindSearchItemById("d")->SetEnabled(false);                      // disabled: not
  items.FindUsableItemById("box")->SetItemState(1);
  items.FindUsableItemById("chest")->SetItemState(2);
  EXPECT_EQ(location_rules::CountSearchItemsLeft(items), 2);
  EXPECT_EQ(location_rules::CountClosedUsableItems(items), 1);
}
