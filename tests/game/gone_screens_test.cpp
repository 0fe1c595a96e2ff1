// Work queued for a screen that has gone (scheduled calls of a screen left or
// deleted, a change whose screen is deleted) and the requests that once left
// the game on no screen at all: each run ends on a screen drawn, or with its
// error in game.log.
#include <gtest/gtest.h>

#include <regex>
#include <string>

#include "game_run.h"
#include "game_scripts.h"
#include "played_run.h"

namespace {

constexpr int kFrames = 400;
// Frames of 0.1 s: Play at 90 (the selector is in by 100).
const char kToTheSelector[] = "90 click left 512 440\n";

// The error a run ended with, as game.log has it (after "Exception: "), its
// line numbers as N.
std::string LoggedError(const std::string& log) {
  const std::string mark = "Exception: ";
  const std::size_t at = log.find(mark);
  if (at == std::string::npos) return "";
  std::string text = log.substr(at + mark.size());
  while (!text.empty() && text.back() == '\n') text.pop_back();
  return std::regex_replace(text, std::regex("\\(\\d+\\):"), "(N):");
}

// A screen as it stands once it is in: a part of it that nothing animates
// (the menu's welcome panel, the selector's title and text), from runs that
// go there and stay.
struct ScreenPart {
  Picture picture;
  int box[4];
};

class GameGoneScreens : public testing::Test {
 protected:
  // Once, in the first test (a run's folder is named after its test).
  void SetUp() override {
    if (s_menu.picture.width != 0) return;
    GameRun menu;
    s_menu.picture = PlayToSnapshot(menu, 150, "").picture;
    GameRun selector;
    s_selector.picture = PlayToSnapshot(selector, 200, kToTheSelector).picture;
  }

  // Pixels of the screen's part that differ in the picture shown.
  static int Differing(const Picture& shown, const ScreenPart& screen) {
    if (shown.width != 1024 || screen.picture.width != 1024) return -1;
    return CountDiffering(shown, screen.picture, screen.box[0], screen.box[1], screen.box[2],
                          screen.box[3]);
  }

  static ScreenPart s_menu;
  static ScreenPart s_selector;
};

ScreenPart GameGoneScreens::s_menu{{}, {312, 120, 712, 220}};
ScreenPart GameGoneScreens::s_selector{{}, {262, 112, 762, 290}};

// The location's own calls (its temperature tick) are due in the update in
// which a call of the test's leaves or deletes it: they wait for the location
// while it is left, and go with it when it is deleted.
TEST_F(GameGoneScreens, CallsOfALocationLeftOrDeletedInTheirUpdateDoNotFireElsewhere) {
  const struct {
    const char* form;
    const char* leave;
    bool onTheSelector;
  } cases[] = {
      {"a change, the location deleted",
       "hge.fade(\"g_selector_screen\") hge.delete_screen_by_id(\"loc_demo\")", true},
      {"another screen set", "hge.set_screen_by_id(\"g_selector_screen\")", true},
      {"the episode's end",
       "hge.fade(\"g_main_screen\") hge.delete_current_episode_screens()", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.form);
    GameRun game;
    AppendFile(game.GameFolder() + "assets/data/scripts/loc_demo.lua", std::string(R"(
local test_in = Loc_OnFadeIn
function Loc_OnFadeIn() test_in() hge.schedule(1000, "Test_LeaveAndDelete") end
function Test_LeaveAndDelete()
  )") + c.leave + R"(
end
)");
    const PlayedRun played = PlayToSnapshot(game, kFrames, kToTheLocation);
    EXPECT_EQ(played.status, 0) << played.stderrText;
    EXPECT_EQ(LoggedError(played.log), "");
    EXPECT_EQ(Differing(played.picture, c.onTheSelector ? s_selector : s_menu), 0);
  }
}

// The selector's change to the location, the location deleted as the change
// is asked for or as the location loads: the selector stays, or the change
// comes back to it.
TEST_F(GameGoneScreens, AChangeWhoseScreenIsDeletedEndsOnTheScreenItLeft) {
  const struct {
    const char* form;
    const char* selector;
    const char* location;
    const char* changes;
  } cases[] = {
      {"deleted as the change is asked for", R"(
function Test_Go()
  SelectorScreen_OnLocation("selector_location", false)
  hge.delete_screen_by_id("loc_demo")
end
)",
       "", "g_selector_screen -> loc_demo\n"},
      {"deleted as the location loads", R"(
function Test_Go() SelectorScreen_OnLocation("selector_location", false) end
)",
       R"(
local test_in = Loc_OnFadeIn
function Loc_OnFadeIn() test_in() hge.delete_screen_by_id("loc_demo") end
)",
       "g_selector_screen -> loc_demo\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.form);
    GameRun game;
    const std::string scripts = game.GameFolder() + "assets/data/scripts/";
    AppendFile(game.FirstScript(), kScreenLog);
    AppendFile(scripts + "screen_selector.lua", std::string(R"(
local sel_in = SelectorScreen_OnFadeIn
function SelectorScreen_OnFadeIn()
  sel_in()
  if test_went then return end
  test_went = true
  hge.schedule(500, "Test_Go")
end
)") + c.selector);
    AppendFile(scripts + "loc_demo.lua", c.location);
    // Escape, once the selector is back, takes the player to the menu.
    const PlayedRun played =
        PlayToSnapshot(game, kFrames, std::string(kToTheSelector) + "300 key Escape\n");
    EXPECT_EQ(played.status, 0) << played.stderrText;
    EXPECT_EQ(LoggedError(played.log), "");
    EXPECT_EQ(played.screens,
              std::string("g_splash_screens -> g_main_screen\n"
                          "g_main_screen -> g_selector_screen\n") +
                  c.changes + "g_selector_screen -> g_main_screen\n");
    EXPECT_EQ(Differing(played.picture, s_menu), 0);
  }
}

// The requests that once left the game black for good, with nothing in the
// log: each ends on a screen drawn, or with its error.
TEST_F(GameGoneScreens, NoRequestLeavesTheGameWithoutAScreen) {
  const struct {
    const char* form;
    const char* firstScript;
    const char* menu;    // appended to screen_main.lua
    const char* cursor;  // appended to sys_cursor.lua
    const char* location;
    const char* input;
    int status;
    const char* error;  // whole, with the game's folder as {folder}
    const char* changes;
  } cases[] = {
      {"the splash asked for at start-up", "hge.fade('g_splash_screens')", "", "", "", "", 0, "",
       "g_splash_screens -> g_main_screen\ng_main_screen -> g_splash_screens\n"
       "g_splash_screens -> g_main_screen\n"},
      {"the splash asked for later", "", "function Test_Splash() hge.fade('g_splash_screens') end",
       "", "", "", 0, "",
       "g_splash_screens -> g_main_screen\ng_main_screen -> g_splash_screens\n"
       "g_splash_screens -> g_main_screen\n"},
      {"an unknown screen set", "",
       "function Test_Splash() hge.set_screen_by_id('nowhere') end", "", "", "", 1,
       "src\\lua_support(N):can't find screen by id: nowhere. in schedule event manager with "
       "callback = Test_Splash",
       "g_splash_screens -> g_main_screen\n"},
      {"the splash deleted at start-up", "", "", "hge.delete_screen_by_id('g_splash_screens')", "",
       "", 1, "src\\agame_window.cpp(N):no current screen: g_splash_screens was deleted", ""},
      {"the episode's screens deleted on the location", "", "", "", R"(
local test_in = Loc_OnFadeIn
function Loc_OnFadeIn() test_in() hge.schedule(1000, "Test_EndEpisode") end
function Test_EndEpisode() hge.delete_current_episode_screens() end
)",
       kToTheLocation, 1, "src\\agame_window.cpp(N):no current screen: loc_demo was deleted",
       "g_splash_screens -> g_main_screen\ng_main_screen -> g_selector_screen\n"
       "g_selector_screen -> loc_demo\n"},
      {"a screen loaded by the first script",
       "hge.load_screen('assets/data/scripts/screen_credits.lua', 'g_credits_screen', "
       "'common_screen')",
       "", "", "", "", 1,
       "src\\lua_support.cpp(N):can't find file: 'assets/data/scripts/system/g_user_data.lua'.\n lua error: src\\lua_support(N):"
       "can't load screen at start-up, before the splash screen runs: g_credits_screen\n"
       " current workind dir: {folder}",
       ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.form);
    GameRun game;
    const std::string scripts = game.GameFolder() + "assets/data/scripts/";
    AppendFile(game.FirstScript(), std::string(kScreenLog) + c.firstScript + "\n");
    if (*c.menu) AppendFile(scripts + "screen_main.lua", CallOnTheMenu("Test_Splash") + c.menu);
    AppendFile(scripts + "system/sys_cursor.lua", std::string("\n") + c.cursor + "\n");
    AppendFile(scripts + "loc_demo.lua", c.location);
    const PlayedRun played = PlayToSnapshot(game, 250, c.input);
    EXPECT_EQ(played.status, c.status) << played.stderrText;
    std::string error = c.error;
    const std::size_t folder = error.find("{folder}");
    if (folder != std::string::npos) error.replace(folder, 8, game.GameFolder());
    EXPECT_EQ(LoggedError(played.log), error);
    EXPECT_EQ(played.screens, c.changes);
    if (c.status == 0) {
      EXPECT_EQ(Differing(played.picture, s_menu), 0);
    }
  }
}

}  // namespace
