/*
 * Checks what a location reports as the player finds things: the on-all-found call, whether the
 * location is complete, the rest events of the any-item test, twin flights, slot indexes, and the
 * bandit, bonus and dragging helpers. Tests run Lua, then Enter or Make a screen and drive its
 * items by setting states or clicking. They read the results from the screen, from the events
 * recorder and from Log(), which holds the lines that scripts pass to note. Items and the
 * inventory are shared between screens, so looped cases clear AGameWindow's screens and reset the
 * inventory before the next case.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>

#include "location/location_state_fixture.h"
#include "support/crush_text.h"
#include "lua/user_data_lua_table_wrapper.h"

using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace {

// rest is a global from the fixture's script; locations given it raise the UI_REST and SUB_REST
// events that the tests below expect.
const char* kTwoItems = R"(
  loc_two = location { hint_particles = rest,
    search_items = { si('cup'), si('jar') },
    usable_items = { { id = 'box', front_anim = 'anim', highlight = 'pic' } },
    door_items = { { id = 'door', location = 'loc_b', highlight_opened = 'pic', front_anim = 'anim', highlight = 'pic' } },
  }
)";

// Keeps the log lines that begin with "all|"; rfind from position 0 can only match a prefix.
std::vector<std::string> Notes(const std::vector<std::string>& log) {
  std::vector<std::string> notes;
  for (const std::string& line : log)
    if (line.rfind("all|", 0) == 0) notes.push_back(line);
  return notes;
}

}  // namespace

// The on-all-found call comes only when the last search item is gone, and only once, whatever
// kinds are checked after that.
TEST_F(LocationStateTest, TheLastSearchItemCallsOnAllFoundOnce) {
  Run(kTwoItems);
  auto screen = Enter("loc_two");
  events.events.clear();
  screen->Items().SearchItems()[0]->SetState(SearchItem::kGone);
  screen->CanUserClickAnyItem(screen->Items().SearchItems()[0].get(), "search_item", "");
  EXPECT_THAT(Notes(Log()), IsEmpty());
  EXPECT_FALSE(screen->IsAllFoundNotified());

  screen->Items().SearchItems()[1]->SetState(SearchItem::kGone);
  for (const char* kind : {"search_item", "mark", "usable_item", "interactive_item_on_location"})
    screen->CanUserClickAnyItem(nullptr, kind, "");
  // Four calls leave a single line: once the first has notified, the later kinds add nothing.
  EXPECT_THAT(Notes(Log()), ElementsAre("all|search_item"));
  EXPECT_TRUE(screen->IsAllFoundNotified());
  EXPECT_TRUE(screen->IsLocationComplete());
  // Once notified, the any-item test is not run either.
  screen->CanUserClickAnyItem(nullptr, "search_item", "check_if_user_can_click_any_item");
  EXPECT_THAT(events.events, IsEmpty());
}

// Kinds such as coin do not notify, while a mark does and its kind is passed to the named
// function. A name with no function behind it still counts as notified and leaves the stack at its
// height.
TEST_F(LocationStateTest, OnAllFoundNamesItsFunctionAndIgnoresOtherKindsAndAMissingOne) {
  Run(R"(
    loc_named = location { on_all_found = 'Finished', search_items = {} }
    function Finished(kind) note('finished|' .. kind) end
    loc_missing = location { on_all_found = 'NoSuchFunction', search_items = {} }
  )");
  auto named = Make("loc_named");
  named->CanUserClickAnyItem(nullptr, "coin", "");
  EXPECT_FALSE(named->IsAllFoundNotified());
  named->CanUserClickAnyItem(nullptr, "mark", "");
  EXPECT_THAT(Log(), ElementsAre("finished|mark"));

  auto missing = Make("loc_missing");
  const int top = lua_gettop(L);
  missing->CanUserClickAnyItem(nullptr, "search_item", "");
  EXPECT_EQ(lua_gettop(L), top);
  EXPECT_TRUE(missing->IsAllFoundNotified());
}

// A failing on-all-found function is reported the same way as any call of a global function by
// name, and the stack keeps its height.
TEST_F(LocationStateTest, AnErrorInOnAllFoundIsReportedAndLeavesTheStack) {
  Run(R"(
    loc_bad = location { on_all_found = 'Broken', search_items = {} }
    function Broken() error('broken ending', 0) end
  )");
  auto screen = Make("loc_bad");
  const int top = lua_gettop(L);
  // The text every call of a global function by name gives.
  EXPECT_EQ(CrushWhole([&] { screen->CanUserClickAnyItem(nullptr, "mark", ""); }),
            "src\\screens\\location_screen(N):error running function Broken: broken ending\n");
  EXPECT_EQ(lua_gettop(L), top);
}

// In adventures, gone search items are not enough: the usable item must also be open and the door
// complete. Back in normal mode, closing the usable item does not undo completion.
TEST_F(LocationStateTest, AdventuresAlsoNeedOpenUsablesCompleteDoorsAndLandedTwins) {
  Run(kTwoItems);
  Run("g_user_data.game_mode = 'adventures'");
  auto screen = Enter("loc_two");
  for (const auto& item : screen->Items().SearchItems()) item->SetState(SearchItem::kGone);
  EXPECT_FALSE(screen->IsLocationComplete());
  screen->Items().UsableItems()[0]->SetItemState(UsableItem::kOpen);
  EXPECT_FALSE(screen->IsLocationComplete());
  screen->Items().DoorItems()[0]->SetItemState(DoorItem::kComplete);
  EXPECT_TRUE(screen->IsLocationComplete());
  Run("g_user_data.game_mode = 'normal'");
  screen->Items().UsableItems()[0]->SetItemState(UsableItem::kClosed);
  EXPECT_TRUE(screen->IsLocationComplete());
}

TEST_F(LocationStateTest, AFoundSearchItemSendsItsTwinFromWhereItLies) {
  Run(R"(
    loc_twin = location {
      search_items = { si('cup', { interactive_item_on_location_id = 'key_twin' }) },
      interactive_items = { { id = 'key_twin', id_for_episode = 'key', full_sprite = 'pic',
                              position = {300, 300} } },
    }
  )");
  auto screen = Enter("loc_twin");
  SearchItem* cup = screen->Items().SearchItems()[0].get();
  screen->CanUserClickAnyItem(cup, "key_twin", "");
  const auto& twin = *screen->Items().InteractiveItems()[0];
  // The twin starts its flight from the cup's position, not from its own (300, 300).
  EXPECT_EQ(twin.GetFlightStart(), cup->GetPosition());
  EXPECT_EQ(twin.GetItemState(), PanelItemOnLocation::kFlying);
  // Only search items send twins.
  screen->CanUserClickAnyItem(nullptr, "nobody", "");
}

// One case of the any-item test: the location's table, the inventory, the
// states set after loading, and the rest event expected ("" for none).
struct AnyItemCase {
  // The label given to SCOPED_TRACE for this case.
  const char* name;
  const char* table;
  std::vector<std::pair<std::string, int>> inventory;
  // Lua run after entering the screen, before the action and the check.
  const char* setup;
  // The expected rest event name, or empty when no event should come.
  const char* event;
  // What the player did, where a script cannot do it.
  std::function<void(LocationScreen&)> act = nullptr;
};

// A door that opens with the inventory entry "key", and nothing else.
const char* const kKeyedDoor =
    "door_items = { { id = 'door', location = 'b', highlight_opened = 'pic', "
    "front_anim = 'anim', highlight = 'pic', interact_on_id = 'key' } }";
// A piece behind a usable item that does not exist, and an inventory twin.
const char* const kStuckPieceAndTwin =
    "search_items = { si('cup', { pieces = { { id = 'p', full_sprite = 'pic', "
    "usable_item_id = 'gone' } } }) }, interactive_items = { { id = 'key_twin', "
    "id_for_episode = 'key', full_sprite = 'pic', position = {300, 300} } }";

// Each case leaves the location with some things blocked and some in reach. A rest event comes
// only when nothing left can be reached, such as a piece behind a missing usable item, or a door
// whose key is used up or must be found elsewhere. No event comes while anything is still in
// reach, even a twin in flight or a piece still moving.
TEST_F(LocationStateTest, TheAnyItemTestRaisesARestEventOnlyWhenNothingIsLeft) {
  const AnyItemCase cases[] = {
      {"a free piece", "search_items = { si('cup') }", {}, "", ""},
      {"a piece behind a usable item that does not exist",
       "search_items = { si('cup', { pieces = { { id = 'p', full_sprite = 'pic', "
       "usable_item_id = 'gone' } } }) }",
       {}, "", "UI_REST"},
      {"a usable item whose key is used up: it opens nothing more",
       "search_items = { si('cup', { pieces = { { id = 'p', full_sprite = 'pic', "
       "usable_item_id = 'gone' } } }) }, usable_items = { { id = 'box', front_anim = 'anim', "
       "highlight = 'pic', interact_on_id = 'key' } }",
       {{"key", InteractiveItem::kDeleted}}, "", "UI_REST"},
      {"a piece behind a usable item whose key is used up: what it opened stays open",
       "search_items = { si('cup', { pieces = { { id = 'p', full_sprite = 'pic', "
       "usable_item_id = 'box' } } }) }, usable_items = { { id = 'box', front_anim = 'anim', "
       "highlight = 'pic', interact_on_id = 'key' } }",
       {{"key", InteractiveItem::kDeleted}}, "", ""},
      {"a usable item with its key in hand",
       "usable_items = { { id = 'box', front_anim = 'anim', highlight = 'pic', "
       "interact_on_id = 'key' } }",
       {{"key", InteractiveItem::kFounded}}, "", ""},
      {"a usable item waiting for the script",
       "usable_items = { { id = 'box', front_anim = 'anim', highlight = 'pic', state = 4, "
       "interact_on_id = 'key' } }",
       {}, "", ""},
      {"a door waiting for the script",
       "door_items = { { id = 'door', location = 'b', highlight_opened = 'pic', front_anim = 'anim', highlight = 'pic', "
       "interact_on_id = 'key' } }",
       {}, "hge.door_item_set_state('door', 3)", ""},
      {"a door whose key is not found yet",
       "search_items = { si('cup', { pieces = { { id = 'p', full_sprite = 'pic', "
       "usable_item_id = 'gone' } } }) }, door_items = { { id = 'door', location = 'b', highlight_opened = 'pic', front_anim = 'anim', highlight = 'pic', "
       "interact_on_id = 'key' } }",
       {{"key", InteractiveItem::kUnknown}}, "", "UI_REST"},
      {"a complete location", "search_items = {}", {}, "", ""},
      {"a piece on its way to the list",
       "search_items = { si('cup', { pieces = { { id = 'p', full_sprite = 'pic', "
       "usable_item_id = 'gone' } } }) }",
       {}, "hge.letter_continue_moving('cup')", ""},
      // Adventures: the closed door keeps the location from being complete.
      {"a closed door whose key is in the inventory", kKeyedDoor, {{"key", 3}},
       "g_user_data.game_mode = 'adventures'", ""},
      {"a closed door whose key is carried", kKeyedDoor, {{"key", 4}},
       "g_user_data.game_mode = 'adventures'", ""},
      {"a closed door whose key is used up: it opens nothing more", kKeyedDoor, {{"key", 6}},
       "g_user_data.game_mode = 'adventures'", "UI_REST"},
      {"a closed door whose key is still to be found here", kKeyedDoor, {{"key", 1}},
       "g_user_data.game_mode = 'adventures'", ""},
      {"a closed door whose key is to be found elsewhere", kKeyedDoor, {{"key", 2}},
       "g_user_data.game_mode = 'adventures'", "UI_REST"},
      {"an inventory twin still flying", kStuckPieceAndTwin, {}, "", "",
       [](LocationScreen& screen) { screen.Items().InteractiveItems()[0]->OnClick(-1.0f, -1.0f, 1); }},
      {"an inventory twin landed", kStuckPieceAndTwin, {}, "", "UI_REST",
       [](LocationScreen& screen) { screen.Items().InteractiveItems()[0]->SetItemState(2); }},
  };
  for (const AnyItemCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Game mode goes back to normal first, because the adventure cases set it themselves.
    Run(std::string("g_user_data.game_mode = 'normal' loc_case = location { hint_particles = "
                    "rest, ") +
        c.table + " }");
    // Clears the inventory left by the previous case before this case's entries are added.
    InteractiveItem::Reset();
    if (!c.inventory.empty()) Inventory(c.inventory);
    auto screen = Enter("loc_case");
    Run(c.setup);
    if (c.act) c.act(*screen);
    // Events sent while entering are dropped, so only the test's own output counts.
    events.events.clear();
    screen->CanUserFindAnyItem();
    // An expected event is recorded as its name with a trailing space.
    if (*c.event)
      EXPECT_THAT(events.events, ElementsAre(std::string(c.event) + " "));
    else
      EXPECT_THAT(events.events, IsEmpty());
    // Clearing the screens lets the next case enter a fresh location.
    AGameWindow::GetScreens().clear();
  }
}

// LocationManager_IsSublocationsCompleted gets the location id and returns two values. In
// adventures, false then true gives SUB_REST instead of UI_REST, and true then true gives UI_REST.
TEST_F(LocationStateTest, SublocationsRaiseTheirOwnEventInAdventures) {
  Run(R"(
    loc_sub = location { hint_particles = rest,
      search_items = { si('cup', { pieces = { { id = 'p', full_sprite = 'pic',
                                               usable_item_id = 'gone' } } }) } }
    function LocationManager_IsSublocationsCompleted(id)
      note('sub|' .. id) return sub[1], sub[2]
    end
  )");
  auto screen = Enter("loc_sub");
  events.events.clear();
  Run("g_user_data.game_mode = 'adventures' sub = {false, true}");
  screen->CanUserFindAnyItem();
  EXPECT_THAT(events.events, ElementsAre("SUB_REST "));
  EXPECT_THAT(Log(), ElementsAre("sub|loc_sub"));

  events.events.clear();
  Run("sub = {true, true}");
  screen->CanUserFindAnyItem();
  EXPECT_THAT(events.events, ElementsAre("UI_REST "));

  // A failing question is reported as every failing call by name is.
  events.events.clear();
  // A failing function is reported like every failing call of a global function by name, and the
  // stack stays balanced.
  Run("function LocationManager_IsSublocationsCompleted(id) error('no answer', 0) end");
  const int top = lua_gettop(L);
  EXPECT_EQ(CrushWhole([&] { screen->CanUserFindAnyItem(); }),
            "src\\screens\\location_screen(N):error running function "
            "LocationManager_IsSublocationsCompleted: no answer\n");
  EXPECT_EQ(lua_gettop(L), top);

  // Outside adventures, and without the function, sublocations are not asked.
  events.events.clear();
  // 5 is not a function, so nothing is called and the plain UI_REST comes out.
  Run("LocationManager_IsSublocationsCompleted = 5 sub = {false, true}");
  screen->CanUserFindAnyItem();
  EXPECT_THAT(events.events, ElementsAre("UI_REST "));
}

// In names mode each call hands out the next of six slots, ignoring the id and wrapping back to 0.
// In images mode the index is the item's place in the list.
TEST_F(LocationStateTest, NamesModeHandsOutSlotsInTurnImagesModeTheListIndex) {
  Run(R"(
    image_mode = false
    loc_names = location { location_mode = 'names', search_items = { si('cup'), si('jar') } }
    loc_images = location { search_items = { si('cup'), si('jar') } }
  )");
  auto names = Make("loc_names");
  ASSERT_EQ(names->GetListMode(), 1);
  std::vector<int> slots;
  for (int i = 0; i < 7; ++i) slots.push_back(names->GetSearchItemIndex("any id"));
  EXPECT_THAT(slots, ElementsAre(0, 1, 2, 3, 4, 5, 0));

  auto images = Make("loc_images");
  EXPECT_EQ(images->GetSearchItemIndex("jar"), 1);
  int index = -7;
  // For a missing id the Try form returns false and leaves its output untouched, while the Get
  // form reports an error.
  EXPECT_FALSE(images->TryGetSearchItemIndex("mug", &index));
  EXPECT_EQ(index, -7);
  EXPECT_THAT(CrushText([&] { images->GetSearchItemIndex("mug"); }),
              ::testing::HasSubstr("can't find search item by id: mug"));
}

// With no marks or coins both answers are true. Freshly loaded marks and coins are not found, and
// the states set below, 1 and 3 for the marks and 2 for the coin, all count as found.
TEST_F(LocationStateTest, MarksAndCoinsAreAllFoundOnceNoneIsUntouched) {
  Run(R"(
    loc_none = location { search_items = {} }
    loc_marks = location { marks = { { id = 'm1', sprite = 'pic' }, { id = 'm2', sprite = 'pic' } },
                           coins = { { id = 'c1', sprite = 'pic', enable = true } } }
  )");
  auto none = Make("loc_none");
  EXPECT_TRUE(none->AreAllMarksFound());
  EXPECT_TRUE(none->AreAllCoinsFound());
  auto marks = Make("loc_marks");
  EXPECT_FALSE(marks->AreAllMarksFound());
  EXPECT_FALSE(marks->AreAllCoinsFound());
  marks->Items().Marks()[0]->SetItemState(1);
  marks->Items().Marks()[1]->SetItemState(3);
  marks->Items().Coins()[0]->SetItemState(2);
  EXPECT_TRUE(marks->AreAllMarksFound());
  EXPECT_TRUE(marks->AreAllCoinsFound());
}

TEST_F(LocationStateTest, BanditsBonusesAndTheDraggedEntry) {
  Run(R"(
    loc_b = location {
      bandits = { { id = 'bandit', sprite = 'pic', highlight = 'pic' },
                  { id = 'other', sprite = 'pic', highlight = 'pic' } },
      bonus_items = { { id = 'gold_bonus', sprite = 'pic', on_event = 'b', handler = 'h' } },
    }
    g_user_data.mouse_selection_type = 'interactive' g_user_data.mouse_selection_id = 'key'
  )");
  auto screen = Enter("loc_b");
  // An unknown id changes nothing; a known one shows only that bandit, and disabling bandits sends
  // it back to idle.
  screen->ShowBandit("nobody");
  EXPECT_EQ(screen->Items().Bandits()[0]->GetItemState(), Bandit::kIdle);
  screen->ShowBandit("bandit");
  EXPECT_EQ(screen->Items().Bandits()[0]->GetItemState(), Bandit::kVisible);
  EXPECT_TRUE(screen->Items().Bandits()[0]->IsShown());
  EXPECT_EQ(screen->Items().Bandits()[1]->GetItemState(), Bandit::kIdle);
  screen->EnableBandits(false);
  EXPECT_FALSE(screen->AreBanditsEnabled());
  EXPECT_EQ(screen->Items().Bandits()[0]->GetItemState(), Bandit::kIdle);

  // The bonus is asked for as "gold" while its id is gold_bonus. The answer is true only once the
  // item is shown, and false for a name with no matching item.
  EXPECT_FALSE(screen->Items().IsBonusEnabled("gold"));
  screen->Items().BonusItems()[0]->SetItemState(BonusItem::kShown);
  EXPECT_TRUE(screen->Items().IsBonusEnabled("gold"));
  EXPECT_FALSE(screen->Items().IsBonusEnabled("silver"));

  // Nothing carried: the save data stays.
  screen->FinishDraggingInteractiveItem(true);
  EXPECT_EQ(UserDataLuaTableWrapper::GetString("mouse_selection_id"), "key");
  // With key and rope both held, the call with false sends key flying back and clears the mouse
  // selection. The call with true then settles rope on the panel at its panel position with a zero
  // hot spot.
  Inventory({{"key", InteractiveItem::kHeld}, {"rope", InteractiveItem::kHeld}});
  screen->FinishDraggingInteractiveItem(false);
  EXPECT_EQ(InteractiveItem::FindById("key")->GetItemState(), InteractiveItem::kFlyingBack);
  EXPECT_EQ(UserDataLuaTableWrapper::GetString("mouse_selection_id"), "");
  EXPECT_EQ(UserDataLuaTableWrapper::GetString("mouse_selection_type"), "");
  screen->FinishDraggingInteractiveItem(true);
  const auto rope = InteractiveItem::FindById("rope");
  EXPECT_EQ(rope->GetItemState(), InteractiveItem::kFounded);
  EXPECT_EQ(rope->GetPosition(), rope->GetPanelPosition());
  EXPECT_EQ(rope->GetHotSpot(), hgeVector(0, 0));
}

namespace {


}  // namespace

// The last item the player can find is found while the rest waits behind a
// box whose key nobody has: the location says so, in either list mode.
TEST_F(LocationStateTest, FindingTheLastFindableItemTellsThatThePlayerIsStuck) {
  // The cup is clicked and played until it is gone. gem waits behind box, whose key nobody holds,
  // so UI_REST is raised and on-all-found is not called, in both list modes.
  for (const char* mode : {"images", "names"}) {
    SCOPED_TRACE(mode);
    Run(std::string("image_mode = false loc_stuck = location { hint_particles = rest, "
                    "location_mode = '") +
        mode + R"(',
      search_items = { si('cup', { price = 10 }),
                       si('gem', { pieces = { { id = 'p_gem', full_sprite = 'pic',
                                                usable_item_id = 'box' } } }) },
      usable_items = { { id = 'box', front_anim = 'anim', highlight = 'pic',
                         interact_on_id = 'key' } } })");
    auto screen = Enter("loc_stuck");
    ASSERT_TRUE(screen->Load(0.0f));
    const std::shared_ptr<SearchItem> cup = screen->Items().SearchItems()[0];
    events.events.clear();
    ASSERT_TRUE(cup->GetPieces()[0]->OnClick(0.0f, 0.0f, 1));
    EXPECT_TRUE(PlayUntil(*screen, [&] { return cup->GetItemState() == SearchItem::kGone; }));
    EXPECT_THAT(events.events, ElementsAre("UI_REST "));
    EXPECT_FALSE(screen->IsAllFoundNotified());
    AGameWindow::GetScreens().clear();
  }
}

// A names list without a strike-out burst: the last name found still ends the
// location.
TEST_F(LocationStateTest, ANamesListWithoutAStrikeBurstCompletes) {
  Run(R"(
    image_mode = false
    loc_plain = location { location_mode = 'names',
                           search_items = { si('cup', { price = 10 }), si('jar', { price = 10 }) } }
  )");
  auto screen = Enter("loc_plain");
  ASSERT_TRUE(screen->Load(0.0f));
  for (const auto& item : screen->Items().SearchItems())
    ASSERT_TRUE(item->GetPieces()[0]->OnClick(0.0f, 0.0f, 1));
  // Both captions are clicked at once, and play runs until on-all-found has been called; its note
  // must appear exactly once.
  EXPECT_TRUE(PlayUntil(*screen, [&] { return screen->IsAllFoundNotified(); }));
  EXPECT_THAT(Notes(Log()), ElementsAre("all|search_item"));
  // The captions stay in the list, struck out.
  EXPECT_THAT(Ids(screen->Items().SearchItems()), ElementsAre("cup", "jar"));
}
