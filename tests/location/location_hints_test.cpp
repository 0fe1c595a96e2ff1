/*
 * Checks how a location picks its hint and the counts and warmth readings that go with it, all
 * through small Lua-built locations. The fixture fills the inventory with "key" and "gem", defines
 * Lua helpers that build usable items, doors and pieces with defaults, and listens for the three
 * rest events on the player. Build runs the location script under the current game mode and makes
 * it the current screen. Hint then runs one ShowHint and turns what it left behind into one
 * string: fired effects, blinking items and rest events. The tests compare that string, or the
 * counts and temperature, against expected values.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "items/interactive_item.h"
#include "location/location_fixture.h"
#include "screens/location/location_rules.h"

using ::testing::ElementsAre;

// Locations with a magic hint effect: a piece hint shows as the script's
// "fire|spark|x|y" note at the middle of the piece's 64 x 32 picture, a
// usable item or door hint as that item blinking, and the rest events as
// events on the player's bus. The inventory holds "key" and "gem".
class LocationHintsTest : public LocationTest {
 protected:
  // Each rest event lands in `rest`, so Hint can report a fallback as the event's name.
  LocationHintsTest() {
    for (const char* name : {"SEARCH_ITEM_REST", "USABLE_ITEM_REST", "NO_ITEM_REST"})
      player->AddListener(name, &rest);
    // InitStaticResources reads this table from the top of the Lua stack, and the next line
    // empties the stack so later pushes start clean.
    PushTable("{ position_columns_pairs = { {853, 220} }, back_sprite = 'pic' }");
    InteractiveItem::InitStaticResources(L);
    lua_settop(L, 0);
    // Both inventory items use the same picture 'pic' for every sprite they need, and LoadItems
    // takes the table from the stack.
    PushTable(
        "{ { id = 'key', contur_sprite = 'pic', founded_sprite = 'pic', with_mouse_sprite = 'pic' },"
        "  { id = 'gem', contur_sprite = 'pic', founded_sprite = 'pic', with_mouse_sprite = 'pic' } }");
    InteractiveItem::LoadItems(L);
    lua_settop(L, 0);
    Inventory("key", InteractiveItem::kUnknown);
    Inventory("gem", InteractiveItem::kUnknown);
    // Each helper copies `extra` over its defaults, so a case only writes the fields that differ,
    // such as interact_on_id or usable_item_id.
    Run(R"(
      function usable(id, extra)
        local t = { id = id, position = {200, 200}, front_anim = 'anim', highlight = 'pic' }
        for k, v in pairs(extra or {}) do t[k] = v end
        return t
      end
      function door(id, extra)
        local t = { id = id, location = 'loc_b', position = {400, 100}, front_anim = 'anim',
                    highlight = 'pic', highlight_opened = 'pic' }
        for k, v in pairs(extra or {}) do t[k] = v end
        return t
      end
      function piece_at(id, x, y, extra)
        local p = { id = id, full_sprite = 'pic', position = {x, y} }
        for k, v in pairs(extra or {}) do p[k] = v end
        return p
      end
    )");
  }
  // Clears the current screen and the class-wide inventory so that no state set by one test is
  // seen by the next.
  ~LocationHintsTest() override {
    AGameWindow::SetCurrentScreen(nullptr);
    InteractiveItem::Reset();
  }

  // Sets the state of an inventory item by id. FindById must find the item, so it only works for
  // "key" or "gem" while the inventory is loaded.
  void Inventory(const std::string& id, int state) {
    InteractiveItem::FindById(id)->SetItemState(state);
  }

  // Builds location `id` from the table's fields (hint particles given).
  std::shared_ptr<LocationScreen> Build(const std::string& id, const std::string& fields,
                                        const std::string& hint = "{ particles_magic = 'spark' }") {
    // hint_particles goes first, and `fields` must be a list of table fields that ends without a
    // comma.
    Run(id + " = location { hint_particles = " + hint + ", " + fields + " }");
    auto screen = Make(id);
    // Hint and temperature code can look at the current screen, so each built location becomes
    // current.
    AGameWindow::SetCurrentScreen(screen);
    return screen;
  }

  // What one ShowHint did: "piece x,y", "usable <id>", "door <id>", the rest
  // event's name, or "nothing".
  std::string Hint(LocationScreen& screen) {
    // Empties the script's note log and the rest events so only this call's output is read.
    Run("log = {}");
    rest.events.clear();
    screen.Hints().ShowHint(screen.Items());
    std::vector<std::string> seen;
    for (const std::string& note : Log())
      if (note.rfind("fire|spark|", 0) == 0) {
        // Cuts the 11 characters of "fire|spark|", so "fire|spark|42|36" gives "42|36", which the
        // next line turns into "42,36".
        std::string at = note.substr(11);
        at[at.find('|')] = ',';
        seen.push_back("piece " + at);
      }
    for (const auto& usable : screen.Items().UsableItems())
      if (usable->IsBlinking()) seen.push_back("usable " + usable->GetId());
    for (const auto& door : screen.Items().DoorItems())
      if (door->IsBlinking()) seen.push_back("door " + door->GetId());
    // A rest event is kept only up to its first space, which gives its name.
    for (const std::string& event : rest.events) seen.push_back(event.substr(0, event.find(' ')));
    // If ShowHint did nothing at all, the result is "nothing". If it did several things, they are
    // joined with " + ", so a case that expects one result also proves nothing else happened.
    if (seen.empty()) return "nothing";
    std::string all = seen[0];
    for (std::size_t i = 1; i < seen.size(); ++i) all += " + " + seen[i];
    return all;
  }

  EventLog rest;
};

// Each row sets the game mode, the key's state and the item states, then expects a single hint. A
// piece at (x, y) is hinted at (x + 32, y + 16); for example, piece_at('a', 10, 20) gives "piece
// 42,36".
TEST_F(LocationHintsTest, ChoiceTable) {
  struct Case {
    const char* name;
    const char* mode;
    const char* fields;
    // Usable states, door states (in list order), then the inventory.
    std::vector<int> usableStates;
    std::vector<int> doorStates;
    // State given to the key before the location is built; "gem" stays as the fixture left it.
    int key;
    const char* expected;
  };
  const std::vector<Case> cases = {
      {"free piece first", "normal",
       "search_items = { si('cup', { pieces = { piece_at('a', 10, 20) } }) },"
       "usable_items = { usable('box') }, door_items = { door('d') }",
       {0}, {0}, 0, "piece 42,36"},
      // One candidate per item: the first piece waits for the closed box.
      {"first free piece of the item", "normal",
       "search_items = { si('cup', { pieces = { piece_at('a', 0, 0, { usable_item_id = 'box' }),"
       "                                         piece_at('b', 100, 0) } }) },"
       "usable_items = { usable('box', { interact_on_id = 'key' }) }",
       {0}, {}, 0, "piece 132,16"},
      {"piece of an open box", "normal",
       "search_items = { si('cup', { pieces = { piece_at('a', 0, 0, { usable_item_id = 'box' }) } }) },"
       "usable_items = { usable('box') }",
       {2}, {}, 0, "piece 32,16"},
      {"piece waiting for a missing box", "normal",
       "search_items = { si('cup', { pieces = { piece_at('a', 0, 0, { usable_item_id = 'nope' }) } }) }",
       {}, {}, 0, "SEARCH_ITEM_REST"},
      // Everything locked behind items the player lacks: the search items
      // come first.
      {"all locked", "adventures",
       "search_items = { si('cup', { pieces = { piece_at('a', 0, 0, { usable_item_id = 'box' }) } }) },"
       "usable_items = { usable('box', { interact_on_id = 'key' }) },"
       "door_items = { door('d', { interact_on_id = 'key' }) }",
       {0}, {0}, 0, "SEARCH_ITEM_REST"},
      {"free usable", "normal", "usable_items = { usable('open'), usable('box') }", {2, 0}, {}, 0,
       "usable box"},
      {"needs an item outside adventures", "normal",
       "usable_items = { usable('box', { interact_on_id = 'key' }) }", {0}, {}, 3,
       "NO_ITEM_REST"},
      {"held item in adventures", "adventures",
       "usable_items = { usable('box', { interact_on_id = 'key' }) }", {0}, {}, 3, "usable box"},
      {"item owned elsewhere", "adventures",
       "usable_items = { usable('box', { interact_on_id = 'key' }) }", {0}, {}, 2,
       "USABLE_ITEM_REST"},
      {"used-up item", "adventures",
       "usable_items = { usable('box', { interact_on_id = 'key' }) }", {0}, {}, 6,
       "USABLE_ITEM_REST"},
      {"open door before a waiting one", "normal",
       "door_items = { door('wait', { interact_on_id = 'key' }), door('open') }", {}, {0, 2}, 0,
       "door open"},
      {"door with the item held", "normal",
       "door_items = { door('done'), door('d', { interact_on_id = 'key' }) }", {}, {4, 0}, 1,
       "door d"},
      {"free door", "normal", "door_items = { door('d') }", {}, {0}, 0, "door d"},
      {"waiting door", "normal", "door_items = { door('d', { interact_on_id = 'gem' }) }", {},
       {0}, 3, "USABLE_ITEM_REST"},
      {"nothing at all", "normal", "door_items = { door('done') }", {}, {4}, 0, "NO_ITEM_REST"},
  };
  // Each case builds a location under a new id (loc_t0, loc_t1, ...), so no case reuses an earlier
  // one's screen.
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Run(std::string("g_user_data.game_mode = '") + c.mode + "'");
    Inventory("key", c.key);
    auto screen = Build("loc_t" + std::to_string(n++), c.fields);
    // States are set after Build, so they overwrite whatever the location started with. The
    // vectors follow list order and must not be longer than the item lists.
    for (std::size_t i = 0; i < c.usableStates.size(); ++i)
      screen->Items().UsableItems()[i]->SetItemState(c.usableStates[i]);
    for (std::size_t i = 0; i < c.doorStates.size(); ++i)
      screen->Items().DoorItems()[i]->SetItemState(c.doorStates[i]);
    EXPECT_EQ(Hint(*screen), c.expected);
  }
}

// The items start with factor 1.0, so each check proves that ShowHint replaced it with the factor
// from its class's common data.
TEST_F(LocationHintsTest, HintedItemsBlinkWithTheirClassFactor) {
  Run(R"(loc_f = location { hint_particles = { particles_magic = 'spark' },
      usable_items_common_data = { blink_factor = 3.5 },
      door_items_common_data = { fade_to_location = 'fade', blink_factor = 4.5 },
      usable_items = { usable('box') }, door_items = { door('d') } })");
  auto screen = Make("loc_f");
  UsableItem& box = *screen->Items().UsableItems()[0];
  box.SetBlinkFactor(1.0f);
  screen->Hints().ShowHint(screen->Items());
  EXPECT_TRUE(box.IsBlinking());
  EXPECT_FLOAT_EQ(box.GetBlinkFactor(), 3.5f);

  // With the box open, the next ShowHint moves on to the door.
  box.SetItemState(UsableItem::kOpen);
  DoorItem& door = *screen->Items().DoorItems()[0];
  door.SetBlinkFactor(1.0f);
  screen->Hints().ShowHint(screen->Items());
  EXPECT_TRUE(door.IsBlinking());
  EXPECT_FLOAT_EQ(door.GetBlinkFactor(), 4.5f);
}

TEST_F(LocationHintsTest, PendingEarlierClicksHoldTheHintBack) {
  // "second" may only be used once "first" is open; "first" needs the gem.
  auto screen = Build("loc_p",
                      "usable_items = { usable('first', { interact_on_id = 'gem' }),"
                      "  usable('second', { prev_click_on_items = { 'first' } }) },"
                      "door_items = { door('d', { interact_on_id = 'key',"
                      "  prev_click_on_items = { 'first' } }) }");
  // Holds the box back: "first" needs the gem, and "second" and the door wait on a click on
  // "first", so the only result is a rest event.
  Inventory("key", 3);
  Run("g_user_data.game_mode = 'adventures'");
  EXPECT_EQ(Hint(*screen), "USABLE_ITEM_REST");
  // Once "first" is open, the earlier click "second" waited for counts as done, and "second" is
  // hinted.
  screen->Items().UsableItems()[0]->SetItemState(UsableItem::kOpen);
  EXPECT_EQ(Hint(*screen), "usable second");
}

TEST_F(LocationHintsTest, RandomPieceAmongTheItems) {
  auto screen = Build("loc_r",
                      "search_items = { si('a', { pieces = { piece_at('a1', 0, 0) } }),"
                      "  si('b', { pieces = { piece_at('b1', 100, 0) } }),"
                      "  si('c', { pieces = { piece_at('c1', 200, 0) } }) }");
  // The random draws pick the search item by index: 2 picks 'c' (piece at 200, 0, hint 232,16),
  // then 0 picks 'a' (32,16).
  engine.QueueRandomInts({2, 0});
  EXPECT_EQ(Hint(*screen), "piece 232,16");
  EXPECT_EQ(Hint(*screen), "piece 32,16");
  // A found piece is no candidate any more.
  screen->Items().SearchItems()[0]->GetPieces()[0]->SetItemState(Piece::kFlying);
  // With the pieces of 'a' and 'c' found, only 'b' at (100, 0) is left, giving 132,16.
  screen->Items().SearchItems()[2]->GetPieces()[0]->SetItemState(Piece::kFlying);
  EXPECT_EQ(Hint(*screen), "piece 132,16");
}

TEST_F(LocationHintsTest, WithoutParticlesNoHintAndNoEvent) {
  Run("g_user_data.game_mode = 'normal'");
  // An absent name and an empty name both count as having no effect.
  for (const char* hint : {"{ }", "{ particles_magic = '' }"}) {
    SCOPED_TRACE(hint);
    auto screen = Build("loc_none",
                        "search_items = { si('cup') }, usable_items = { usable('box') }", hint);
    EXPECT_EQ(Hint(*screen), "nothing");
    // The location still shows nothing and raises no rest event after the items change state.
    screen->Items().SearchItems()[0]->SetItemState(SearchItem::kComplete);
    screen->Items().UsableItems()[0]->SetItemState(UsableItem::kOpen);
    EXPECT_EQ(Hint(*screen), "nothing");
  }
}

// Adventures asks the inventory about items that need one; an item that needs
// nothing is hinted even while the inventory is empty.
TEST_F(LocationHintsTest, FreeUsableWithAnEmptyInventory) {
  // Clears the inventory that the fixture loaded.
  InteractiveItem::Reset();
  Run("g_user_data.game_mode = 'adventures'");
  auto screen = Build("loc_e", "usable_items = { usable('box') }");
  EXPECT_EQ(Hint(*screen), "usable box");
}

// The mode is set while the location is built and is cleared only before ShowHint, so the error
// text must come from the hint choice reading the missing mode.
TEST_F(LocationHintsTest, MissingGameModeIsAnError) {
  Run("g_user_data.game_mode = nil");
  Run("loc_gm = location { hint_particles = { particles_magic = 'spark' } }");
  Run("g_user_data.game_mode = 'normal'");
  auto screen = Make("loc_gm");
  Run("g_user_data.game_mode = nil");
  EXPECT_THAT(CrushText([&] { screen->Hints().ShowHint(screen->Items()); }), ::testing::HasSubstr("Nil value occure"));
}

TEST_F(LocationHintsTest, RestCounts) {
  auto screen = Build("loc_c",
                      "search_items = { si('a'), si('b'), si('c'), si('d'), si('e', { pieces = {} }) },"
                      "usable_items = { usable('u1'), usable('u2'), usable('u3') }");
  const auto& items = screen->Items().SearchItems();
  // Four of the five items have pieces to find.
  EXPECT_EQ(location_rules::CountSearchItemsLeft(screen->Items()), 4);  // the item without pieces has nothing to find
  items[0]->SetState(SearchItem::kWaiting);
  items[1]->GetPieces()[0]->SetItemState(Piece::kFlying);
  items[2]->SetItemState(SearchItem::kComplete);
  // From four down to two: the found piece of item 1 and the completed item 2 stop counting, while
  // the waiting item 0 still counts.
  EXPECT_EQ(location_rules::CountSearchItemsLeft(screen->Items()), 2);
  items[0]->SetEnabled(false);
  items[3]->SetEnabled(false);
  // Disabling items 0 and 3, the two that were still counted, leaves none.
  EXPECT_EQ(location_rules::CountSearchItemsLeft(screen->Items()), 0);

  screen->Items().UsableItems()[1]->SetItemState(UsableItem::kOpen);
  screen->Items().UsableItems()[2]->SetItemState(UsableItem::kWaiting);
  // Of three usables, one is open and one is waiting, so only the remaining one counts as closed.
  EXPECT_EQ(location_rules::CountClosedUsableItems(screen->Items()), 1);
}

TEST_F(LocationHintsTest, Temperature) {
  // The expected values follow from these radii, measured from the piece's picture centre: 0 and
  // 50 away read 1, 100 away reads 0.5, 300 reads -0.5, 400 up to 1023 read -1, and 1024 or more
  // reads 0.
  Run("g_user_data.min_radius = 50 g_user_data.max_radius = 400");
  // The piece's picture centre is (132, 116).
  auto screen = Build("loc_temp",
                      "search_items = { si('cup', { pieces = { piece_at('a', 100, 100) } }),"
                      "                 si('none', { pieces = {} }) }");
  struct Case {
    float x, y, expected;
  };
  for (const Case& c : std::vector<Case>{{132, 116, 1.0f},
                                         {132 + 50, 116, 1.0f},
                                         {232, 116, 0.5f},
                                         {132, 416, -0.5f},
                                         {132 + 400, 116, -1.0f},
                                         {132 + 1023, 116, -1.0f},
                                         {132 + 1024, 116, 0.0f}}) {
    engine.SetMousePos(c.x, c.y);
    EXPECT_FLOAT_EQ(screen->Hints().GetTemperature(screen->Items(), screen->GetId()), c.expected) << c.x << "," << c.y;
  }

  // A found piece leaves nothing nearby.
  engine.SetMousePos(132, 116);
  // Once the piece is flying, the location has no candidate left, and even its centre reads 0.
  screen->Items().SearchItems()[0]->GetPieces()[0]->SetItemState(Piece::kFlying);
  EXPECT_FLOAT_EQ(screen->Hints().GetTemperature(screen->Items(), screen->GetId()), 0.0f);

  // An inventory item put down on this location counts, one of another
  // location does not.
  auto key = InteractiveItem::FindById("key");
  // The key's 64 x 32 picture at (700, 500) has its middle at (732, 516), where the mouse is
  // placed. The key counts only while location checking is on and its location id matches this
  // screen's.
  key->SetState(InteractiveItem::kFounded);
  key->SetPosition(700, 500);
  key->SetCheckLocation(true);
  key->SetLocationId("loc_other");
  engine.SetMousePos(732, 516);
  EXPECT_FLOAT_EQ(screen->Hints().GetTemperature(screen->Items(), screen->GetId()), 0.0f);
  key->SetLocationId("loc_temp");
  EXPECT_FLOAT_EQ(screen->Hints().GetTemperature(screen->Items(), screen->GetId()), 1.0f);
  key->SetCheckLocation(false);
  EXPECT_FLOAT_EQ(screen->Hints().GetTemperature(screen->Items(), screen->GetId()), 0.0f);

  // Radii missing from the save data read as 0.
  Run("g_user_data.min_radius = nil g_user_data.max_radius = nil");
  key->SetCheckLocation(true);
  // With both radii at 0, the centre itself reads 1, and one pixel away (the next mouse position)
  // already reads -1.
  EXPECT_FLOAT_EQ(screen->Hints().GetTemperature(screen->Items(), screen->GetId()), 1.0f);
  engine.SetMousePos(733, 516);
  EXPECT_FLOAT_EQ(screen->Hints().GetTemperature(screen->Items(), screen->GetId()), -1.0f);
}
