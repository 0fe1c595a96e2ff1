// Work queued for a screen that has gone (scheduled calls of a screen left or
// deleted, a change whose screen is deleted) and the requests that once left
// the game on no screen at all: each run ends on a screen drawn, or with its
// error in game.log.
#include <gtest/gtest.h>

#include <string>

#include "game_scripts.h"
#include "gone_screens.h"

namespace {

constexpr int kFrames = 400;

class GameGoneScreens : public testing::Test {
 protected:
  // The reference runs once, in the first test (a run's folder is named after
  // its test).
  void SetUp() override {
    TheMenu();
    TheSelector();
  }
};

// The location's own calls (its temperature tick) are due in the update in
// which a call of the test's leaves or deletes it: they wait for the location
// while it is left, and go with it when it is deleted. The screen the run
// ends on takes clicks: the selector set at once leads to the location again.
TEST_F(GameGoneScreens, CallsOfALocationLeftOrDeletedInTheirUpdateDoNotFireElsewhere) {
  const struct {
    const char* form;
    const char* leave;
    const char* then;  // input once the location is left
    const char* screens;
    const ScreenPart* shown;  // at the end; null: the location
  } cases[] = {
      {"a change, the location deleted",
       "hge.fade(\"g_selector_screen\") hge.delete_screen_by_id(\"loc_demo\")", "",
       "loc_demo -> g_selector_screen\n", &TheSelector()},
      {"another screen set", "hge.set_screen_by_id(\"g_selector_screen\")",
       "300 click left 512 400\n", "g_selector_screen -> loc_demo\n", nullptr},
      {"the episode's end",
       "hge.fade(\"g_main_screen\") hge.delete_current_episode_screens()", "",
       "loc_demo -> g_main_screen\n", &TheMenu()},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.form);
    GameRun game;
    AppendFile(game.FirstScript(), kScreenLog);
    AppendFile(game.GameFolder() + "assets/data/scripts/loc_demo.lua", std::string(R"(
local test_in = Loc_OnFadeIn
function Loc_OnFadeIn()
  test_in()
  if test_left then return end
  test_left = true
  hge.schedule(1000, "Test_LeaveAndDelete")
end
function Test_LeaveAndDelete()
  )") + c.leave + R"(
end
)");
    const PlayedRun played =
        PlayToSnapshot(game, kFrames, std::string(kToTheLocation) + c.then);
    EXPECT_EQ(played.status, 0) << played.stderrText;
    EXPECT_EQ(LoggedError(played.log), "");
    EXPECT_EQ(played.screens, std::string("g_splash_screens -> g_main_screen\n"
                                          "g_main_screen -> g_selector_screen\n"
                                          "g_selector_screen -> loc_demo\n") +
                                  c.screens);
    if (c.shown) {
      EXPECT_EQ(Differing(played.picture, *c.shown), 0);
    }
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
    EXPECT_EQ(Differing(played.picture, TheMenu()), 0);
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
      EXPECT_EQ(Differing(played.picture, TheMenu()), 0);
    }
  }
}

// A call the splash screen's script schedules while the splash screen is
// built, before it is current, belongs to it: it fires there once, and the
// game goes on to the menu.
TEST_F(GameGoneScreens, ACallScheduledAsTheSplashScreenIsBuiltFiresThere) {
  GameRun game;
  AppendFile(game.FirstScript(), std::string(kTestNote) + R"(
function Test_Fired() Test_Note('fired on ' .. hge.get_current_screen_id()) end
)");
  AppendFile(game.GameFolder() + "assets/data/scripts/splash.lua",
             "\nhge.schedule(100, 'Test_Fired')\n");
  const PlayedRun played = PlayToSnapshot(game, 250, "");
  EXPECT_EQ(played.status, 0) << played.stderrText;
  EXPECT_EQ(played.notes, "fired on g_splash_screens\n");
  EXPECT_EQ(LoggedError(played.log), "");
  EXPECT_EQ(Differing(played.picture, TheMenu()), 0);
}

// Work asked for before anything could run it is refused with its reason: a
// screen loaded from a click on the splash screen before its loading step
// has made the resource sets.
TEST_F(GameGoneScreens, WorkAskedBeforeTheGameCanRunItIsRefused) {
  const struct {
    const char* form;
    const char* firstScript;
    const char* splash;  // appended to splash.lua
    const char* input;
    const char* error;   // whole, with the game's folder as {folder}
  } cases[] = {
      {"a screen loaded during the splash's first steps", "", R"(
g_splash_screens.controls[1].on_mouse_l_button = "Test_LoadEarly"
function Test_LoadEarly(id, down)
  if down then return end
  hge.load_screen("assets/data/scripts/screen_credits.lua", "g_credits_screen", "common_screen")
end
)",
       "5 click left 512 400\n",
       "src\\lua_support.cpp(N):error in call lua function: Lua function (func)=Test_LoadEarly "
       "cause: src\\lua_support.cpp(N):error running function Lua function "
       "(func)=Test_LoadEarly: src\\lua_support(N):can't load screen at start-up, before the "
       "splash screen runs: g_credits_screen"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.form);
    GameRun game;
    AppendFile(game.FirstScript(), std::string("\n") + c.firstScript + "\n");
    AppendFile(game.GameFolder() + "assets/data/scripts/splash.lua", c.splash);
    const PlayedRun played = PlayToSnapshot(game, 60, c.input);
    EXPECT_EQ(played.status, 1) << played.stderrText;
    std::string error = c.error;
    const std::size_t folder = error.find("{folder}");
    if (folder != std::string::npos) error.replace(folder, 8, game.GameFolder());
    EXPECT_EQ(LoggedError(played.log), error);
  }
}

}  // namespace
