#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>

#include "items/held_item.h"
#include "items/piece.h"
#include "location/location_state_fixture.h"

using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::Not;

namespace {

bool Drawn(const LocationScreen& screen, const std::string& id) {
  for (const auto& entity : screen.Items().GetDrawList())
    if (entity->GetId() == id) return true;
  return false;
}

// The piece that the walk test's route handler asks about.
std::weak_ptr<Piece> g_watchedPiece;

int LuaWatchedPieceAlive(lua_State* L) {
  lua_pushboolean(L, !g_watchedPiece.expired());
  return 1;
}

}  // namespace

TEST_F(LocationStateTest, FoundPicturesCloseTheirGapsBeforeTheListIsFilled) {
  Run(R"(
    local items = {}
    for _, id in ipairs({'a', 'b', 'c', 'd', 'e', 'f', 'g', 'h'}) do
      items[#items + 1] = si(id, { sprite = 'w100' })
    end
    loc_eight = location { search_items = items }
    records = { founded_search_items = { b = true, e = true } }
  )");
  auto screen = Make("loc_eight");
  std::vector<float> before;
  for (const auto& item : screen->Items().SearchItems()) before.push_back(item->GetPosition().x);
  ASSERT_EQ(screen->Items().SearchItems()[6]->GetItemState(), SearchItem::kWaiting);

  screen->RestoreFoundState();
  EXPECT_THAT(Ids(screen->Items().SearchItems()), ElementsAre("a", "c", "d", "f", "g", "h"));
  // Each takes the place of the one before it; the panel's six are all in play.
  for (std::size_t i = 0; i < 6; ++i) {
    EXPECT_FLOAT_EQ(screen->Items().SearchItems()[i]->GetPosition().x, before[i]) << i;
    EXPECT_EQ(screen->Items().SearchItems()[i]->GetItemState(), SearchItem::kInPlay) << i;
  }
  for (const char* gone : {"b", "p_b", "e", "p_e"}) EXPECT_FALSE(Drawn(*screen, gone)) << gone;
  EXPECT_TRUE(Drawn(*screen, "p_h"));
}

TEST_F(LocationStateTest, InNamesModeAFoundItemStaysStruckOut) {
  Run(R"(
    image_mode = false
    loc_names = location { location_mode = 'names', search_items = { si('cup'), si('jar') } }
    records = { founded_search_items = { cup = true } }
  )");
  auto screen = Make("loc_names");
  screen->RestoreFoundState();
  ASSERT_THAT(Ids(screen->Items().SearchItems()), ElementsAre("cup", "jar"));
  EXPECT_EQ(screen->Items().SearchItems()[0]->GetItemState(), SearchItem::kGone);
  EXPECT_FALSE(Drawn(*screen, "p_cup"));
  EXPECT_TRUE(Drawn(*screen, "p_jar"));
}

TEST_F(LocationStateTest, FoundPiecesLeaveTheirItemAndAllOfThemMakeItFound) {
  Run(R"(
    local three = { id = 'vase', sprite = 'pic', enable = true, pieces = {
      { id = 'v1', full_sprite = 'pic' }, { id = 'v2', full_sprite = 'pic' },
      { id = 'v3', full_sprite = 'pic' } } }
    loc_pieces = location { search_items = { three, si('cup'), si('jar') } }
    records = { founded_pieces = { v1 = true, v3 = true, p_cup = true } }
  )");
  auto screen = Make("loc_pieces");
  screen->RestoreFoundState();
  EXPECT_THAT(Ids(screen->Items().SearchItems()), ElementsAre("vase", "jar"));
  EXPECT_THAT(Ids(screen->Items().SearchItems()[0]->GetPieces()), ElementsAre("v2"));
  EXPECT_EQ(screen->Items().SearchItems()[0]->GetItemState(), SearchItem::kInPlay);
  EXPECT_FALSE(Drawn(*screen, "v1"));
  EXPECT_TRUE(Drawn(*screen, "v2"));
  // Every piece of the cup was found before the game ended: the cup is found,
  // and now recorded so.
  EXPECT_FALSE(Drawn(*screen, "cup"));
  EXPECT_FALSE(Drawn(*screen, "p_cup"));
  EXPECT_THAT(Log(), ElementsAre("loc_pieces|founded_search_items|cup|"));
}

TEST_F(LocationStateTest, DoorsUsablesAndCollectablesComeBackAsFound) {
  Run(R"(
    loc_kinds = location {
      door_items_common_data = { is_location_complete = 'IsComplete' },
      door_items = {
        { id = 'to_done', location = 'loc_done', highlight_opened = 'pic', front_anim = 'anim', highlight = 'pic' },
        { id = 'to_open', location = 'loc_open', highlight_opened = 'pic', front_anim = 'anim', highlight = 'pic' },
        { id = 'untouched', location = 'loc_done', highlight_opened = 'pic', front_anim = 'anim', highlight = 'pic' } },
      usable_items = { { id = 'box', front_anim = 'anim', highlight = 'pic' },
                       { id = 'chest', front_anim = 'anim', highlight = 'pic' } },
      marks = { { id = 'mark', sprite = 'pic' } },
      coins = { { id = 'coin', sprite = 'pic', enable = true } },
      casual_items = { { id = 'vase', sprite = 'pic' }, { id = 'urn', sprite = 'pic' } },
      bonus_items = { { id = 'bonus', sprite = 'pic', on_event = 'b', handler = 'h' } },
      interactive_items = { { id = 'key_twin', id_for_episode = 'key', full_sprite = 'pic' } },
    }
    function IsComplete(location) return location == 'loc_done' end
    records = {
      founded_door_items = { to_done = true, to_open = true },
      founded_usable_items = { chest = true },
      founded_marks = { mark = true }, founded_coins = { coin = true },
      founded_casual_item = { urn = true }, founded_bonus = { bonus = true },
      interactive_items_on_location = { key_twin = true },
    }
  )");
  auto screen = Make("loc_kinds");
  const int top = lua_gettop(L);
  screen->RestoreFoundState();
  EXPECT_EQ(lua_gettop(L), top);

  EXPECT_EQ(screen->Items().DoorItems()[0]->GetItemState(), DoorItem::kComplete);
  EXPECT_EQ(screen->Items().DoorItems()[1]->GetItemState(), DoorItem::kOpen);
  EXPECT_EQ(screen->Items().DoorItems()[2]->GetItemState(), DoorItem::kClosed);
  EXPECT_EQ(screen->Items().UsableItems()[0]->GetItemState(), UsableItem::kClosed);
  EXPECT_EQ(screen->Items().UsableItems()[1]->GetItemState(), UsableItem::kOpen);
  // Marks and coins stay counted but hidden.
  EXPECT_EQ(screen->Items().Marks()[0]->GetItemState(), 3);
  EXPECT_EQ(screen->Items().Coins()[0]->GetItemState(), 3);
  EXPECT_TRUE(screen->AreAllMarksFound());
  EXPECT_THAT(Ids(screen->Items().CasualItems()), ElementsAre("vase"));
  EXPECT_TRUE(screen->Items().BonusItems().empty());
  EXPECT_TRUE(screen->Items().InteractiveItems().empty());
  for (const char* gone : {"urn", "bonus", "key_twin"}) EXPECT_FALSE(Drawn(*screen, gone));
  EXPECT_TRUE(Drawn(*screen, "vase"));
}

TEST_F(LocationStateTest, ADoorWithoutTheCompletionHandlerIsOnlyOpen) {
  Run(R"(
    loc_door = location {
      door_items = { { id = 'door', location = 'loc_b', highlight_opened = 'pic', front_anim = 'anim', highlight = 'pic' } } }
    records = { founded_door_items = { door = true } }
  )");
  auto screen = Make("loc_door");
  screen->RestoreFoundState();
  EXPECT_EQ(screen->Items().DoorItems()[0]->GetItemState(), DoorItem::kOpen);
}

TEST_F(LocationStateTest, MarathonReArmsTheCompletionCallOnEntry) {
  Run("loc_m = location { search_items = {} }");
  auto screen = Make("loc_m");
  screen->CanUserClickAnyItem(nullptr, "search_item", "");
  ASSERT_TRUE(screen->IsAllFoundNotified());
  screen->RestoreFoundState();
  EXPECT_TRUE(screen->IsAllFoundNotified());
  Run("g_user_data.game_mode = 'marathon'");
  screen->RestoreFoundState();
  EXPECT_FALSE(screen->IsAllFoundNotified());
  screen->CanUserClickAnyItem(nullptr, "search_item", "");
  EXPECT_THAT(Log(), ElementsAre("all|search_item", "all|search_item"));
}

TEST_F(LocationStateTest, AFailingRecordQueryFailsTheEntry) {
  Run(R"(
    loc_q = location { search_items = { si('cup') } }
    function IsObjectIdPrecentInUserData() error('no save data') end
  )");
  auto screen = Make("loc_q");
  const int top = lua_gettop(L);
  EXPECT_THAT(CrushText([&] { screen->RestoreFoundState(); }),
              ::testing::HasSubstr("no save data"));
  EXPECT_EQ(lua_gettop(L), top);
}

TEST_F(LocationStateTest, APieceDroppedByItsOwnRouteHandlerLivesUntilTheFrameIsOver) {
  // The route handler records the flying piece as found and has the location
  // restore its found state, which drops the piece in the middle of its update.
  Run(R"(
    local vase = { id = 'vase', sprite = 'pic', enable = true, pieces = {
      { id = 'v1', full_sprite = 'pic', position = {10, 20}, route = { {40, 50} },
        on_route_segment_finish = 'segment_done', handler = 'priced' },
      { id = 'v2', full_sprite = 'pic', position = {300, 20} } } }
    loc_walk = location { search_items = { vase } }
    segments = 0
    function priced() end
    function segment_done(screen, id, index)
      segments = segments + 1
      records.founded_pieces = { [id] = true }
      hge.sync_screen(screen)
      alive_after_restore = watched_piece_alive()
      return 1
    end
  )");
  auto screen = Enter("loc_walk");
  screen->RestoreFoundState();
  std::weak_ptr<Piece> v1 = screen->Items().SearchItems()[0]->GetPieces()[0];
  g_watchedPiece = v1;
  lua_register(L, "watched_piece_alive", LuaWatchedPieceAlive);
  ASSERT_TRUE(v1.lock()->OnClick(10.0f, 20.0f, 0));
  for (int frame = 0; frame < 600 && !v1.expired(); ++frame) {
    screen->OnFrame(1.0f / 60.0f);
    screen->RenderLayer("scene");
    screen->RenderLayer("items");
  }
  EXPECT_TRUE(v1.expired());
  lua_getglobal(L, "segments");
  EXPECT_EQ(lua_tointeger(L, -1), 1);
  lua_getglobal(L, "alive_after_restore");
  EXPECT_TRUE(lua_toboolean(L, -1));
  lua_pop(L, 2);
  EXPECT_THAT(Ids(screen->Items().SearchItems()[0]->GetPieces()), ElementsAre("v2"));
  EXPECT_FALSE(Drawn(*screen, "v1"));
  screen->OnFrame(1.0f / 60.0f);
}

namespace {

// What the items record lands where the restore looks, as the game's scripts
// keep it; leaving saves nothing more.
const char* kKeptRecords = R"(
  function SaveDataToUserData(screen, category, id, value)
    note(screen .. '|' .. category .. '|' .. id .. '|' .. value)
    records[category] = records[category] or {}
    records[category][id] = value
  end
  function SaveUserData() end
)";


}  // namespace

// One piece of two found, the location left and entered again: the other
// piece is still there to find, and finding it completes the item, in the
// same run and after a restart alike.
TEST_F(LocationStateTest, AHalfFoundItemKeepsItsOtherPieceAndCompletesLater) {
  Run(kKeptRecords);
  Run(R"(
    image_mode = false
    local vase = { id = 'vase', sprite = 'pic', enable = true, price = 10, pieces = {
      { id = 'v1', full_sprite = 'pic', position = {10, 20} },
      { id = 'v2', full_sprite = 'pic', position = {300, 20} } } }
    loc_half = location { location_mode = 'names',
                          search_items = { vase, si('cup', { price = 10 }) } }
  )");
  for (const bool restart : {false, true}) {
    SCOPED_TRACE(restart ? "restarted" : "same run");
    Run("records = {} log = {}");
    auto screen = Enter("loc_half");
    ASSERT_TRUE(screen->Load(0.0f));
    std::shared_ptr<SearchItem> vase = screen->Items().SearchItems()[0];
    const std::shared_ptr<Piece> v1 = vase->GetPieces()[0];
    ASSERT_TRUE(v1->OnClick(10.0f, 20.0f, 1));
    ASSERT_TRUE(PlayUntil(*screen, [&] { return v1->GetItemState() == Piece::kDone; }));
    ASSERT_TRUE(screen->FreeResources(0.0f));
    if (restart) {
      AGameWindow::GetScreens().clear();
      screen = Enter("loc_half");
      vase = screen->Items().SearchItems()[0];
    }
    ASSERT_TRUE(screen->Load(0.0f));

    EXPECT_EQ(vase->GetItemState(), SearchItem::kInPlay);
    ASSERT_THAT(Ids(vase->GetPieces()), ElementsAre("v2"));
    EXPECT_TRUE(Drawn(*screen, "v2"));
    EXPECT_FALSE(Drawn(*screen, "v1"));
    const std::shared_ptr<Piece> v2 = vase->GetPieces()[0];
    ASSERT_TRUE(v2->OnClick(300.0f, 20.0f, 1));
    // Names without a strike-out burst leave by the shift timer.
    EXPECT_TRUE(PlayUntil(*screen, [&] { return vase->GetItemState() == SearchItem::kGone; }));
    lua_getglobal(L, "records");
    lua_getfield(L, -1, "founded_search_items");
    lua_getfield(L, -1, "vase");
    EXPECT_TRUE(lua_isstring(L, -1));
    lua_pop(L, 3);
    AGameWindow::GetScreens().clear();
  }
}

// The game ended between a find and the flight of its inventory or evidence
// twin: the twin's entry is filled when the location is entered again.
TEST_F(LocationStateTest, AFoundItemsWaitingTwinFillsItsEntryOnEntry) {
  Run(R"(
    image_mode = false
    loc_twins = location { location_mode = 'names',
      search_items = { si('key', { interactive_item_on_location_id = 'key_twin' }),
                       si('note', { evidence_item_on_location_id = 'note_twin' }) },
      interactive_items = { { id = 'key_twin', id_for_episode = 'key', full_sprite = 'pic' } },
      evidence_items = { { id = 'note_twin', id_for_episode = 'note', full_sprite = 'pic' } } }
    hge.load_evidence_items_common({ position_columns_pairs = { {20, 600} }, back_sprite = 'pic' })
  )");
  struct Case {
    const char* name;
    const char* records;
    int key;   // the inventory entry afterwards
    int note;  // the evidence entry afterwards
    bool keyTwinLeft;
    std::vector<std::string> log;
  };
  const Case cases[] = {
      {"closed while both pieces flew", "{ founded_pieces = { p_key = true, p_note = true } }", 3,
       3, false,
       {"loc_twins|founded_search_items|key|", "loc_twins|interactive_items_on_location|key_twin|",
        "|interactive_items|key|founded", "loc_twins|interactive_items|key|founded",
        "loc_twins|founded_search_items|note|", "loc_twins|evidence_items_on_location|note_twin|",
        "loc_twins|evidence_items|note|founded", "loc_twins|evidence_items|note|founded"}},
      {"closed while the twins flew",
       "{ founded_search_items = { key = true, note = true } }", 3, 3, false,
       {"loc_twins|interactive_items_on_location|key_twin|", "|interactive_items|key|founded",
        "loc_twins|interactive_items|key|founded",
        "loc_twins|evidence_items_on_location|note_twin|",
        "loc_twins|evidence_items|note|founded", "loc_twins|evidence_items|note|founded"}},
      {"twins landed in time",
       "{ founded_search_items = { key = true, note = true }, "
       "interactive_items_on_location = { key_twin = true }, "
       "evidence_items_on_location = { note_twin = true } }",
       1, 1, false, {}},
      {"nothing found", "{}", 1, 1, true, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Run("records = {}");
    Inventory({{"key", InteractiveItem::kContour}});
    Run("hge.load_evidence_items({ { id = 'note', contur_sprite = 'pic', founded_sprite = 'pic', "
        "with_mouse_sprite = 'pic' } })");
    EvidenceItem::FindById("note")->SetState(EvidenceItem::kContour);
    Run(std::string("records = ") + c.records);
    auto screen = Enter("loc_twins");
    Run("log = {}");
    screen->RestoreFoundState();
    EXPECT_EQ(Log(), c.log);
    EXPECT_EQ(InteractiveItem::FindById("key")->GetItemState(), c.key);
    EXPECT_EQ(EvidenceItem::FindById("note")->GetItemState(), c.note);
    EXPECT_EQ(Drawn(*screen, "key_twin"), c.keyTwinLeft);
    EXPECT_EQ(screen->Items().InteractiveItems().size(), c.keyTwinLeft ? 1u : 0u);
    // Evidence twins stay, waiting, as the restore always leaves them.
    ASSERT_EQ(screen->Items().EvidenceItems().size(), 1u);
    EXPECT_EQ(screen->Items().EvidenceItems()[0]->GetItemState(), EvidenceItemOnLocation::kWaiting);
    AGameWindow::GetScreens().clear();
  }
}

// Two boxes take the same panel entry, of either panel. Used on the first,
// whose script puts the opening off, the entry records which box it opened;
// the game ends during the wait. Entered again, the first box is open and
// recorded, the second still locked. An entry recorded as used on a box
// elsewhere opens neither; a save written before entries recorded their use
// keeps the rule of its time, and both come back open. States by number: 0
// closed, 2 open, 4 waiting.
TEST_F(LocationStateTest, OnlyTheBoxTheKeyWasUsedOnComesBackOpen) {
  Run(kKeptRecords);
  Run(R"(
    function Waits() return 1 end
    loc_two = location { usable_items = {
      { id = 'box1', front_anim = 'anim', highlight = 'pic', interact_on_id = 'key',
        on_click_handler = 'Waits', position = {100, 100} },
      { id = 'box2', front_anim = 'anim', highlight = 'pic', interact_on_id = 'key',
        position = {300, 100} } } }
  )");
  const struct {
    const char* panel;
    const char* type;      // the held entry's type
    const char* category;  // its records'
    const char* usedUp;    // what using it records
  } kinds[] = {
      {"inventory", "InteractiveItem", "interactive_items", "|interactive_items|key|deleted"},
      {"evidence", "EvidenceItem", "evidence_items", "loc_two|evidence_items|key|deleted"},
  };
  for (const auto& kind : kinds) {
    SCOPED_TRACE(kind.panel);
    Run("records = {}");
    InteractiveItem::Reset();
    EvidenceItem::Reset();
    if (std::string(kind.type) == "InteractiveItem") {
      Inventory({{"key", InteractiveItem::kFounded}});
    } else {
      Run("hge.load_evidence_items_common({ position_columns_pairs = { {20, 600}, {90, 600} }, "
          "hilight_sprite = 'pic' }) "
          "hge.load_evidence_items({ { id = 'key', contur_sprite = 'pic', founded_sprite = 'pic', "
          "with_mouse_sprite = 'pic' } })");
      EvidenceItem::FindById("key")->SetItemState(EvidenceItem::kFounded);
    }
    auto screen = Enter("loc_two");
    screen->RestoreFoundState();
    Hold(kind.type, "key");
    Run("log = {}");
    ASSERT_TRUE(screen->Items().UsableItems()[0]->OnClick(110.0f, 110.0f, 1));
    EXPECT_EQ(screen->Items().UsableItems()[0]->GetItemState(), 4);
    EXPECT_EQ(Log(), (std::vector<std::string>{"|key_used_on|key|loc_two/box1", kind.usedUp}));
    AGameWindow::GetScreens().clear();

    const std::string spent = std::string("{ ") + kind.category + " = { key = 'deleted' }";
    const struct {
      const char* name;
      std::string records;  // empty: those the click wrote
      int box1;
      int box2;
      std::vector<std::string> log;
    } cases[] = {
        {"the key used on the first box", "", 2, 0, {"loc_two|founded_usable_items|box1|"}},
        {"the key used on a box elsewhere", spent + ", key_used_on = { key = 'loc_one/box1' } }",
         0, 0, {}},
        {"a save from before keys recorded their use", spent + " }", 2, 2,
         {"loc_two|founded_usable_items|box1|", "loc_two|founded_usable_items|box2|"}},
    };
    for (const auto& c : cases) {
      SCOPED_TRACE(c.name);
      if (!c.records.empty()) Run("records = " + c.records);
      Run("log = {}");
      auto again = Enter("loc_two");
      again->RestoreFoundState();
      EXPECT_EQ(again->Items().UsableItems()[0]->GetItemState(), c.box1);
      EXPECT_EQ(again->Items().UsableItems()[1]->GetItemState(), c.box2);
      EXPECT_EQ(Log(), c.log);
      AGameWindow::GetScreens().clear();
    }
  }
}

// Keys saved while an entry was on the mouse name nothing after a restart:
// entering a location clears them, unless an entry really is held.
TEST_F(LocationStateTest, EnteringClearsHeldKeysThatNameNoHeldEntry) {
  Run("loc_keys = location { search_items = { si('cup', { price = 10 }) } }");
  Inventory({{"key", InteractiveItem::kFounded}});
  auto screen = Enter("loc_keys");
  Hold("InteractiveItem", "key");
  ASSERT_TRUE(screen->Load(0.0f));
  EXPECT_EQ(HeldItem::Type() + "/" + HeldItem::Id(), "/");
  // Now a piece takes a click.
  EXPECT_TRUE(screen->Items().SearchItems()[0]->GetPieces()[0]->OnClick(0.0f, 0.0f, 1));

  InteractiveItem::FindById("key")->SetItemState(InteractiveItem::kHeld);
  Hold("InteractiveItem", "key");
  ASSERT_TRUE(screen->Load(0.0f));
  EXPECT_EQ(HeldItem::Type() + "/" + HeldItem::Id(), "InteractiveItem/key");
}

// A box or door uses its key up at the click, and its script may put off
// the opening: it is recorded only once it opens. A game that ended during
// that wait kept the key used and the item unrecorded. Entered again, such an
// item is open and now recorded; an item the script still holds, or whose
// key the player still has, is left as it is. States by number: a box 0
// closed, 2 open, 4 waiting; a door 0 closed, 2 open, 3 waiting, 4 open with
// its location complete.
TEST_F(LocationStateTest, AClosedItemWhoseKeyWasUsedUpComesBackOpen) {
  Run(kKeptRecords);
  Run("function IsComplete(location) return location == 'loc_done' end");
  const std::string box =
      "usable_items = { { id = 'box', front_anim = 'anim', highlight = 'pic', "
      "interact_on_id = 'key'";
  const std::string door =
      "door_items_common_data = { is_location_complete = 'IsComplete' }, "
      "door_items = { { id = 'door', highlight_opened = 'pic', front_anim = 'anim', "
      "highlight = 'pic', interact_on_id = 'key'";
  const char* const usedKey = "{ interactive_items = { key = 'deleted' } }";
  const char* const boxRecord = "loc_keyed|founded_usable_items|box|";
  const char* const doorRecord = "loc_keyed|founded_door_items|door|";
  const struct {
    const char* name;
    std::string items;
    const char* records;
    bool door;
    int state;
    std::vector<std::string> log;
  } cases[] = {
      {"a box whose inventory key was used up", box + " } }", usedKey, false, 2, {boxRecord}},
      {"a box whose evidence key was used up", box + " } }",
       "{ evidence_items = { key = 'deleted' } }", false, 2, {boxRecord}},
      {"a box whose key is in the inventory", box + " } }",
       "{ interactive_items = { key = 'founded' } }", false, 0, {}},
      {"a box whose key was flying back to its slot", box + " } }",
       "{ interactive_items = { key = 'moving to menu' } }", false, 0, {}},
      {"a box whose key was never found", box + " } }", "{}", false, 0, {}},
      {"a box its script still holds", box + ", state = 4 } }", usedKey, false, 4, {}},
      {"a box recorded open", box + " } }",
       "{ interactive_items = { key = 'deleted' }, founded_usable_items = { box = true } }",
       false, 2, {}},
      {"a box that needs no key",
       "usable_items = { { id = 'box', front_anim = 'anim', highlight = 'pic' } }",
       "{ interactive_items = { [''] = 'deleted' } }", false, 0, {}},
      {"a door whose key was used up", door + ", location = 'loc_open' } }", usedKey, true, 2,
       {doorRecord}},
      {"a door whose key was used up, its location complete",
       door + ", location = 'loc_done' } }", usedKey, true, 4, {doorRecord}},
      {"a door whose evidence key was used up", door + ", location = 'loc_open' } }",
       "{ evidence_items = { key = 'deleted' } }", true, 2, {doorRecord}},
      {"a door whose key is in the inventory", door + ", location = 'loc_open' } }",
       "{ interactive_items = { key = 'founded' } }", true, 0, {}},
      {"a door its script still holds", door + ", location = 'loc_open', state = 3 } }",
       usedKey, true, 3, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Run("loc_keyed = location { " + c.items + " }");
    Run(std::string("records = ") + c.records);
    auto screen = Enter("loc_keyed");
    Run("log = {}");
    screen->RestoreFoundState();
    const int state = c.door ? screen->Items().DoorItems()[0]->GetItemState()
                             : screen->Items().UsableItems()[0]->GetItemState();
    EXPECT_EQ(state, c.state);
    EXPECT_EQ(Log(), c.log);
    // Entered again, it is found by its record, and nothing more is written.
    Run("log = {}");
    AGameWindow::GetScreens().clear();
    auto again = Enter("loc_keyed");
    again->RestoreFoundState();
    EXPECT_EQ(c.door ? again->Items().DoorItems()[0]->GetItemState()
                     : again->Items().UsableItems()[0]->GetItemState(),
              c.state);
    EXPECT_EQ(Log(), std::vector<std::string>());
    AGameWindow::GetScreens().clear();
  }
}
