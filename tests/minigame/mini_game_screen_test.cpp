// The screen's sequencing: which sub-game is current, the reports the
// script hears and when, the time report, pausing under a dialog and the
// construction errors.
#include <gtest/gtest.h>

#include "minigame/mini_game_fixture.h"
#include "support/crush_text.h"

namespace {

using Lines = std::vector<std::string>;

class MiniGameScreenTest : public MiniGameTest {
 protected:
  // The search sub-game (number 1, with "note" on the panel) and the fire one.
  void BuildBoth() {
    LoadEvidence("{ " + Entry("note") + " }");
    BuildWith(std::string(kSearchEntry) + ", " + kFireEntry);
    screen->Load(0.0f);
    Reports();
  }
  // Sub-game 1 appeared and started.
  void StartSearch() {
    screen->SetCurrentSubGameIndex(0);
    screen->StartCurrentSubGameAppear();
    Frame(0.1f);
    Frame(0.1f);
    screen->StartCurrentSubGame();
    Reports();
  }
};

TEST_F(MiniGameScreenTest, ReportsCarryNumberAndNameAndTheChangeTellsTheOldOne) {
  BuildBoth();
  ASSERT_EQ(screen->GetSubGameCount(), 2u);
  EXPECT_EQ(screen->GetType(), "minigame");
  EXPECT_EQ(screen->GetCurrentSubGame(), nullptr);
  // Nothing is current yet: every operation is a no-op.
  screen->StartCurrentSubGame();
  screen->StartCurrentSubGameAppear();
  screen->CompleteCurrentSubGame();
  screen->ReloadCurrentSubGame();
  Frame(0.1f);
  EXPECT_EQ(screen->GetStateValue("timeleft"), 0.0);
  EXPECT_FALSE(screen->OnControlActivated(10));
  EXPECT_EQ(Reports(), Lines{});

  screen->SetCurrentSubGameIndex(1);
  screen->SetCurrentSubGameIndex(0);
  EXPECT_EQ(Reports(), (Lines{"change|2|fire|0|", "change|1|search|2|fire"}));

  screen->StartCurrentSubGameAppear();
  Frame(0.1f);  // waiting -> appearing
  EXPECT_EQ(Reports(), Lines{"time|10"});
  Frame(0.1f);  // appearing -> in the slot
  EXPECT_EQ(Reports(), Lines{"appeared|1|search"});
  EXPECT_FLOAT_EQ(screen->GetStateValue("timeleft"), 10.0f) << "no time runs before appearing";
  screen->StartCurrentSubGame();
  EXPECT_EQ(Reports(), Lines{"started|1|search"});
  EXPECT_EQ(CrushText([&] { screen->SetCurrentSubGameIndex(2); }),
            "Incorrect subgame minigame index");
}

TEST_F(MiniGameScreenTest, FinishIsReportedOnceAndCompleteSuppressesTheRunsReports) {
  // Without field objects the search is finished as soon as it has appeared.
  BuildWith("{ game_type = 'search', round_time = 5 }");
  screen->Load(0.0f);
  screen->SetCurrentSubGameIndex(0);
  Reports();
  screen->StartCurrentSubGameAppear();
  screen->StartCurrentSubGame();
  EXPECT_EQ(Reports(),
            (Lines{"started|1|search", "appeared|1|search", "finish|1|search", "time|5"}));
  Frame(0.5f);
  EXPECT_EQ(Reports(), Lines{}) << "once per run; a finished clock stands";
  EXPECT_FLOAT_EQ(screen->GetStateValue("timeleft"), 5.0f);

  screen->ReloadCurrentSubGame();
  screen->SetStateValue("complete", 1.0f);
  Frame(0.1f);
  EXPECT_EQ(Reports(), Lines{});
  screen->ReloadCurrentSubGame();
  Frame(0.1f);
  EXPECT_EQ(Reports(), (Lines{"appeared|1|search", "finish|1|search"}));
}

// The safe was opened with the note on an earlier visit: the search part is
// finished as soon as it has appeared. Begun as the scripts begin a part (the
// round time set, the entries straight into their slots) and started from
// its appeared report, a frame later or at once, it tells its finish once,
// after it started.
TEST_F(MiniGameScreenTest, APartRestoredFinishedTellsItsFinishOnceAfterItStarted) {
  const struct {
    const char* name;
    const char* appeared;  // the appeared handler
  } cases[] = {
      {"started a frame later",
       "function MgAppeared(...) reports[#reports + 1] = 'appeared' start_next = true end"},
      {"started from the report",
       "function MgAppeared(...) reports[#reports + 1] = 'appeared' "
       "hge.start_current_subgame() end"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Run(std::string("start_next = false ") + c.appeared);
    Run("records = { evidence_items = { note = 'deleted' } }");
    LoadEvidence("{ " + Entry("note") + " }");
    BuildWith(kSearchEntry);
    screen->Load(0.0f);
    screen->RestoreFoundState();
    screen->SetCurrentSubGameIndex(0);
    screen->SetStateValue("timeleft", 10.0f);
    screen->StartCurrentSubGameAppear();
    screen->SetStateValue("appeared", 1.0f);
    Lines reports;
    for (int frame = 0; frame < 5; ++frame) {
      Frame(0.1f);
      lua_getglobal(L, "start_next");
      const bool start = lua_toboolean(L, -1);
      lua_pop(L, 1);
      if (start) {
        Run("start_next = false");
        screen->StartCurrentSubGame();
      }
    }
    for (const std::string& line : Reports())
      if (line.rfind("time|", 0) != 0 && line.rfind("change|", 0) != 0) reports.push_back(line);
    EXPECT_EQ(reports, (Lines{"appeared", "started|1|search", "finish|1|search"}));
    AGameWindow::ClearScreenState();
    screen.reset();
  }
}

TEST_F(MiniGameScreenTest, TheTimeReportRoundsByTwoDecimalsAndSkipsSmallDrops) {
  BuildBoth();
  StartSearch();
  Frame(0.5f);
  EXPECT_EQ(Reports(), Lines{}) << "a drop of at most a second";
  Frame(0.6f);
  EXPECT_EQ(Reports(), Lines{"time|9"}) << "8.9";
  screen->SetStateValue("timeleft", 3.49f);
  EXPECT_EQ(Reports(), Lines{"time|3"});
  screen->SetStateValue("timeleft", 3.5f);
  EXPECT_EQ(Reports(), Lines{"time|4"}) << "an increase is always reported";
  EXPECT_FLOAT_EQ(screen->GetStateValue("timeleft"), 3.5f);
  Frame(4.0f);
  EXPECT_EQ(Reports(), (Lines{"time_end|1|search", "time|0"}));
  Frame(0.1f);
  EXPECT_EQ(Reports(), Lines{"time|0"}) << "with no time left every frame tells 0";
}

TEST_F(MiniGameScreenTest, ADialogHoldsTheClockAndTheReportsButNotTheTimeReport) {
  BuildBoth();
  screen->SetCurrentSubGameIndex(0);
  screen->StartCurrentSubGameAppear();
  Reports();
  SetDialog(true);
  for (int i = 0; i < 3; ++i) Frame(1.0f);
  EXPECT_TRUE(screen->GetCurrentSubGame()->IsAppeared()) << "the panel still appears";
  EXPECT_EQ(Reports(), Lines{"time|10"});
  EXPECT_FLOAT_EQ(screen->GetStateValue("timeleft"), 10.0f);
  SetDialog(false);
  Frame(0.25f);
  EXPECT_EQ(Reports(), Lines{"appeared|1|search"});
  EXPECT_FLOAT_EQ(screen->GetStateValue("timeleft"), 9.75f);
}

TEST_F(MiniGameScreenTest, HandlersMayStartOrSwitchTheSubGameFromAReport) {
  Run(R"(
    function MgAppeared(n, name)
      reports[#reports + 1] = "appeared|" .. n
      hge.start_current_subgame()
    end
    function MgFinish(n, name)
      reports[#reports + 1] = "finish|" .. n
      if n == 1 then hge.set_current_game_part_index(2) end
    end
  )");
  BuildWith("{ game_type = 'search', round_time = 5 }, { game_type = 'search', round_time = 7 }");
  screen->Load(0.0f);
  screen->SetCurrentSubGameIndex(0);
  screen->StartCurrentSubGameAppear();
  Reports();
  Frame(0.1f);
  // The nested frame of the start reports the finish; the outer frame goes
  // on with the sub-game the finish handler picked.
  EXPECT_EQ(Reports(), (Lines{"appeared|1", "started|1|search", "finish|1",
                                "change|2|search|1|search", "time|7"}));
  EXPECT_EQ(screen->GetCurrentSubGame()->GetNumber(), 2);
}

TEST_F(MiniGameScreenTest, AHandlerErrorComesBackAsTheScreensError) {
  Run("function MgChange() error('broken', 0) end");
  BuildWith(kSearchEntry);
  // The text every call of a global function by name gives.
  EXPECT_EQ(CrushWhole([&] { screen->SetCurrentSubGameIndex(0); }),
            "src\\screens\\mini_game_screen(N):error running function MgChange: broken\n");
  EXPECT_EQ(lua_gettop(L), 0);
  // A failing "hge" call inside the handler ends with its own error.
  Run("function MgChange() hge.load_screen('a', 'b') end");
  EXPECT_EQ(CrushWhole([&] { screen->SetCurrentSubGameIndex(0); }),
            "load_screen(N):Nil value occure\n");
  EXPECT_EQ(lua_gettop(L), 0);
}

TEST_F(MiniGameScreenTest, ANumberInAListNamesTheListAndTheIndex) {
  const std::string screenFile = "src\\screens\\mini_game_screen(N):";
  const std::string subGameFile = "src/screens/mini_game_screen(N):";
  const struct {
    std::string entries;
    std::string whole;
  } cases[] = {
      {"5", screenFile + "sub_games element not table. index: 1 on screen with id: mg\n"},
      {std::string(kSearchEntry) + ", 'fire'",
       screenFile + "sub_games element not table. index: 2 on screen with id: mg\n"},
      {"{ game_type = 'fire', round_time = 1, bandits = { 5 } }",
       subGameFile + "bandits element not table. index: 1 of sub-game 1 on screen with id: mg\n"},
      {std::string(kSearchEntry) + ", { game_type = 'search', usable_items = { true } }",
       subGameFile +
           "usable_items element not table. index: 1 of sub-game 2 on screen with id: mg\n"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(CrushWhole([&] { BuildWith(c.entries); }), c.whole) << c.entries;
    EXPECT_EQ(lua_gettop(L), 0);
  }
}

TEST_F(MiniGameScreenTest, ConstructionErrorsNameWhatIsMissing) {
  const std::string search = kSearchEntry;
  const std::string fire = kFireEntry;
  const std::string stars =
      "star_common_data = { particle_system = 'glow_loop', destenation_position = { {1, 1} }, "
      "coin_fly_animation = 'anim', fire_event_on_coin_finish_move = 'STAR_LANDED' }, ";
  const std::string guns =
      "fire_common_data = { gun_load_anim = 'anim', gun_shoot_anim = 'anim', "
      "gun_recharge_anim = 'anim' }, ";
  const struct {
    std::string body;
    const char* error;
  } cases[] = {
      {"sub_games = { " + search + " }", "Can't load 'usable_items_common_data' for items."},
      {stars + "sub_games = { " + fire + " }", "Can't load 'fire_common_data' for bandits."},
      {guns + "sub_games = { " + fire + " }", "Can't load 'star_common_data' for bandits."},
      {"sub_games = { { game_type = 'maze' } }", "unknown type of minigame - 'maze' on screen: mg."},
      {"fire_common_data = { gun_load_anim = 'anim', gun_shoot_anim = 'anim' }",
       "Can't load 'gun_recharge_anim' for Bandits. Look at fire_common_data."},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(CrushText([&] { Build(c.body); }), c.error) << c.body;
    EXPECT_EQ(lua_gettop(L), 0);
  }
  Build("on_fade_in = 'x'");
  EXPECT_EQ(screen->GetSubGameCount(), 0u);
}

}  // namespace

// The extended animations of the sub-games' objects and bandits hold no link
// to the screen but its mark: once it is released (deleted, kept alive until
// the content running has ended) they hear no more events.
TEST_F(MiniGameScreenTest, TheSubGamesExtendedAnimationsHearNoEventOnceTheScreenIsReleased) {
  Run(R"(
    function walker(name)
      return { name = name, on_event = { event_names = { 'PING' }, handler = 'walker_heard' },
               sequences = { { name = 'walk', hge_anim = 'anim' } } }
    end
    function walker_heard(name, sender) reports[#reports + 1] = 'heard' return 'pause' end)");
  LoadEvidence("{ " + Entry("note") + " }");
  BuildWith(
      "{ game_type = 'search', round_time = 10, usable_items = { { id = 'safe', "
      "  interact_on_id = 'note', position = {100, 100}, front_anim = 'anim', highlight = 'pic', "
      "  front_anim_ex = walker('safe') } } }, "
      "{ game_type = 'fire', round_time = 30, bandits = { "
      "  { id = 'b1', position = {100, 100}, highlight = 'pic', animation_ex = walker('b1') } } }");
  screen->Load(0.0f);
  Reports();
  DispatchProgramEvent("PING");
  EXPECT_EQ(Reports(), (Lines{"heard", "heard"}));
  screen->SetReleased();
  DispatchProgramEvent("PING");
  EXPECT_EQ(Reports(), Lines{});
}
