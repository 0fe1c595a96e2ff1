// Content that deletes, rebuilds or sets screens from the edges of a frame:
// from outside the scene work (focus, the mouse coming over the window, hot
// keys), in the frames where no screen is current, and in the frame a
// change starts. Each run ends on a screen drawn that takes clicks.
#include <gtest/gtest.h>

#include <string>

#include "game_scripts.h"
#include "gone_screens.h"

namespace {

const char kScreensToTheLocation[] =
    "g_splash_screens -> g_main_screen\n"
    "g_main_screen -> g_selector_screen\n"
    "g_selector_screen -> loc_demo\n";

class GameFrameEdges : public testing::Test {
 protected:
  void SetUp() override { TheSelector(); }
};

// A label of the selector hears an event while the location is current, and
// its handler deletes the selector (held by the registry alone) and builds it
// anew: the label's own code goes on after the handler, so the old selector
// lives until the callback that dispatched the event has ended, from
// whichever way content runs. The new selector is the one the game goes on
// with: Escape leads there, and its Location button leads on.
TEST_F(GameFrameEdges, AScreenDeletedFromAnyWayContentRunsLivesUntilItHasEnded) {
  const struct {
    const char* form;
    const char* event;
    const char* firstScript;
    const char* location;
    const char* input;
  } cases[] = {
      {"focus lost", "HGE_FOCUS_LOST", "", "", "160 window focus_lost\n165 window focus_gained\n"},
      {"focus gained", "HGE_FOCUS_GAIN", "", "", "160 window focus_lost\n165 window focus_gained\n"},
      // The frame after the focus comes back hears the mouse over the window.
      {"mouse over", "HGE_MOUSE_ENTER", "", "", "160 window focus_lost\n165 window focus_gained\n"},
      {"hot key (a listener)", "TEST_GONE", "function f7_button_push() hge.fire_event('TEST_GONE', '') end",
       "", "160 key F7\n"},
      {"scheduled call", "TEST_GONE", "", R"(
local test_in = Loc_OnFadeIn
function Loc_OnFadeIn() test_in() hge.schedule(500, "Test_FireGone") end
function Test_FireGone() hge.fire_event("TEST_GONE", "") end
)",
       ""},
      {"scene work (the location's load)", "TEST_GONE", "", R"(
local test_in = Loc_OnFadeIn
function Loc_OnFadeIn() test_in() hge.fire_event("TEST_GONE", "") end
)",
       ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.form);
    GameRun game;
    const std::string scripts = game.GameFolder() + "assets/data/scripts/";
    AppendFile(game.FirstScript(), std::string(kScreenLog) + kTestNote + c.firstScript + "\n");
    AppendFile(scripts + "screen_selector.lua", std::string(R"(
table.insert(g_selector_screen.controls,
  { id = "test_gone_label", kind = "label", rect = {0, 0, 8, 8}, font = "main_font", text = "",
    on_event = { event_names = { ")") + c.event + R"(" }, handler = "Test_Gone" } })
function Test_Gone(event, sender)
  if not test_gone and hge.get_current_screen_id() ~= "g_selector_screen" then
    test_gone = true
    hge.delete_screen_by_id("g_selector_screen")
    hge.load_screen("assets/data/scripts/screen_selector.lua", "g_selector_screen", "selector")
    Test_Note("gone " .. event)
  end
  return "heard"
end
)");
    AppendFile(scripts + "loc_demo.lua", c.location);
    const PlayedRun played = PlayToSnapshot(
        game, 260,
        std::string(kToTheLocation) + c.input + "200 key Escape\n230 click left 512 400\n");
    EXPECT_EQ(played.status, 0) << played.stderrText;
    EXPECT_EQ(LoggedError(played.log), "");
    EXPECT_EQ(played.notes, std::string("gone ") + c.event + "\n");
    EXPECT_EQ(played.screens, std::string(kScreensToTheLocation) +
                                  "loc_demo -> g_selector_screen\n"
                                  "g_selector_screen -> loc_demo\n");
  }
}

// The location leads on to the mini-game as it loads (it is passed through,
// under the black overlay) and the mini-game is deleted before the location
// begins to leave: by the change hook, which builds it anew (the change goes
// on to the new one), or from a hot key in the frame between the change's
// start and its first step (the location fades in, as if never left). Either
// way the player sees a screen, and it takes clicks: Escape, then Back.
TEST_F(GameFrameEdges, AChangeFromAPagePassedThroughEndsOnAScreenShown) {
  const char* const leadOn = R"(
local test_in = Loc_OnFadeIn
function Loc_OnFadeIn()
  test_in()
  test_location_in = true
  if test_led_on then return end
  test_led_on = true
  if not hge.is_loaded_screen("g_minigame_screen") then
    hge.load_screen("assets/data/scripts/screen_minigame.lua", "g_minigame_screen", "minigame")
  end
  hge.fade("g_minigame_screen")
end
)";
  const struct {
    const char* form;
    const char* firstScript;
    const char* input;
    const char* screens;  // after the location's
    const char* log;      // in game.log
  } cases[] = {
      {"built anew by the hook", R"(
local test_hook = OnChangeScreenCallback
function OnChangeScreenCallback(from_id, to_id)
  if to_id == "g_minigame_screen" then
    hge.delete_screen_by_id(to_id)
    hge.load_screen("assets/data/scripts/screen_minigame.lua", to_id, "minigame")
  end
  test_hook(from_id, to_id)
end
)",
       "200 click left 116 710\n",
       "loc_demo -> g_minigame_screen\ng_minigame_screen -> g_selector_screen\n", ""},
      {"deleted from a hot key", R"(
function f7_button_push()
  if test_location_in and not test_deleted then
    test_deleted = true
    hge.delete_screen_by_id("g_minigame_screen")
  end
end
)",
       nullptr, "loc_demo -> g_minigame_screen\nloc_demo -> g_selector_screen\n",
       "screen change to g_minigame_screen: the screen was deleted; fading loc_demo in"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.form);
    GameRun game;
    AppendFile(game.FirstScript(), std::string(kScreenLog) + c.firstScript);
    AppendFile(game.GameFolder() + "assets/data/scripts/loc_demo.lua", leadOn);
    std::string input = kToTheLocation;
    if (c.input) {
      input += c.input;
    } else {
      // F7 in every frame while the location may load: the first after its
      // load deletes.
      for (int frame = 122; frame <= 150; ++frame) input += std::to_string(frame) + " key F7\n";
      input += "200 key Escape\n";
    }
    input += "240 click left 512 540\n";
    const PlayedRun played = PlayToSnapshot(game, 270, input);
    EXPECT_EQ(played.status, 0) << played.stderrText;
    EXPECT_EQ(LoggedError(played.log), "");
    EXPECT_EQ(played.screens, std::string(kScreensToTheLocation) + c.screens +
                                  "g_selector_screen -> g_main_screen\n");
    EXPECT_NE(played.log.find(c.log), std::string::npos);
    EXPECT_EQ(Differing(played.picture, TheMenu()), 0);
  }
}

// The hot keys while a change runs from a screen deleted (no screen current
// for a few frames) reach no script, as on the splash screen: the demo's
// Escape asks for the current screen, which is none.
TEST_F(GameFrameEdges, NoHotKeyReachesTheScriptsWhileNoScreenIsCurrent) {
  GameRun game;
  AppendFile(game.FirstScript(), std::string(kScreenLog) + R"(
function f7_button_push()
  hge.fade("g_selector_screen")
  hge.delete_screen_by_id("loc_demo")
end
)");
  const PlayedRun played = PlayToSnapshot(
      game, 260,
      std::string(kToTheLocation) + "200 key F7\n201 key Escape\n230 click left 512 540\n");
  EXPECT_EQ(played.status, 0) << played.stderrText;
  EXPECT_EQ(LoggedError(played.log), "");
  EXPECT_EQ(played.screens, std::string(kScreensToTheLocation) +
                                "loc_demo -> g_selector_screen\n"
                                "g_selector_screen -> g_main_screen\n");
  EXPECT_EQ(Differing(played.picture, TheMenu()), 0);
}

// A screen registered but left (its resources freed), set current at once,
// is loaded as a change would load it, with no fade: it shows as it does
// when it comes in, and its buttons take clicks.
TEST_F(GameFrameEdges, AScreenLeftAndSetAtOnceIsLoadedAndTakesClicks) {
  GameRun game;
  AppendFile(game.FirstScript(), std::string(kScreenLog) + R"(
function f7_button_push() hge.set_screen_by_id("g_selector_screen") end
)");
  const PlayedRun played = PlayToSnapshot(
      game, 250,
      std::string(kToTheSelector) + "130 key Escape\n200 key F7\n230 click left 512 400\n");
  EXPECT_EQ(played.status, 0) << played.stderrText;
  EXPECT_EQ(LoggedError(played.log), "");
  EXPECT_EQ(played.screens,
            "g_splash_screens -> g_main_screen\n"
            "g_main_screen -> g_selector_screen\n"
            "g_selector_screen -> g_main_screen\n"
            "g_selector_screen -> loc_demo\n");
}

// A scheduled call of the location leaves it (another screen set, or a
// change and the location deleted) in the very frame its Hint button is
// released: the rest of the location's update, the button's handler among
// it, is not run for a location no longer current (whose hint would find no
// location).
TEST_F(GameFrameEdges, AScreenLeftByItsOwnCallRunsNoMoreOfThatUpdate) {
  const struct {
    const char* form;
    const char* leave;
  } cases[] = {
      {"another screen set", "hge.set_screen_by_id('g_selector_screen')"},
      {"a change, the location deleted",
       "hge.fade('g_selector_screen') hge.delete_screen_by_id('loc_demo')"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.form);
    GameRun game;
    AppendFile(game.FirstScript(), kTestNote);
    AppendFile(game.GameFolder() + "assets/data/scripts/loc_demo.lua", std::string(R"(
local test_button = Loc_OnButton
function Loc_OnButton(id, down)
  if not down then Test_Note("released " .. id) end
  test_button(id, down)
end
local test_in = Loc_OnFadeIn
function Loc_OnFadeIn()
  test_in()
  if test_watching then return end
  test_watching = true
  hge.schedule(0, "Test_Watch")
end
-- Every update of the location, before its controls: the pointer at 67 is
-- the frame the button is released in.
function Test_Watch()
  if hge.cursor_get_pos() == 67 then
    )") + c.leave + R"(
    return
  end
  hge.schedule(0, "Test_Watch")
end
)");
    const PlayedRun played = PlayToSnapshot(
        game, 230,
        std::string(kToTheLocation) + "170 press left 66 730\n173 release left 67 730\n");
    EXPECT_EQ(played.status, 0) << played.stderrText;
    EXPECT_EQ(LoggedError(played.log), "");
    EXPECT_EQ(played.notes, "");
    EXPECT_EQ(Differing(played.picture, TheSelector()), 0);
  }
}

// A change whose screen is deleted and built anew before the change reaches
// it (here the episode's screens, deleted and loaded again as the change to
// the location starts) goes on to the screen now under that id.
TEST_F(GameFrameEdges, AChangeGoesOnToAScreenBuiltAnewUnderItsId) {
  GameRun game;
  AppendFile(game.FirstScript(), std::string(kScreenLog) + R"(
local test_hook = OnChangeScreenCallback
function OnChangeScreenCallback(from_id, to_id)
  test_hook(from_id, to_id)
  if to_id ~= "loc_demo" or test_rebuilt then return end
  test_rebuilt = true
  hge.delete_current_episode_screens()
  hge.load_screen("assets/data/scripts/screen_selector.lua", "g_selector_screen", "selector")
  hge.load_screen("assets/data/scripts/loc_demo.lua", "loc_demo", "location")
end
)");
  const PlayedRun played =
      PlayToSnapshot(game, 230, std::string(kToTheLocation) + "170 key Escape\n");
  EXPECT_EQ(played.status, 0) << played.stderrText;
  EXPECT_EQ(LoggedError(played.log), "");
  EXPECT_EQ(played.screens,
            std::string(kScreensToTheLocation) + "loc_demo -> g_selector_screen\n");
  EXPECT_EQ(Differing(played.picture, TheSelector()), 0);
}

}  // namespace
