// The game window as a player meets it: a close request while the window is
// minimized or has lost the focus, and full screen where no window manager
// resizes the window.
#include <gtest/gtest.h>

#include <string>

#include "game_run.h"
#include "private_display.h"

namespace {

// Markers in the user folder: the exit handler ran, the focus went or came
// (listened to from the main menu on: the program's events need a player).
const char kWindowMarkers[] = R"(
local function mark(name)
  io.open(hge.get_path_to_user_data() .. name, "wb"):close()
end
function CommonInterface_OnGameWindowClose()
  mark("handler_called")
  SaveUserData()
  hge.close_window(true)
end
function Test_OnFocusLost() mark("focus_lost") end
function Test_OnFocusGain() mark("focus_gained") end
)";
const char kListenFromTheMenu[] = R"(
local main_fade_in = MainScreen_OnFadeIn
function MainScreen_OnFadeIn()
  main_fade_in()
  if not hge.is_event_listener_added("HGE_FOCUS_LOST", "Test_OnFocusLost") then
    hge.add_event_listener("HGE_FOCUS_LOST", "Test_OnFocusLost")
    hge.add_event_listener("HGE_FOCUS_GAIN", "Test_OnFocusGain")
  end
end
)";

}  // namespace

// Minimized (or another window took the focus), the window runs no frames;
// a close from the taskbar or a logout still goes through the exit handler,
// which saves and closes, without waiting for the window to come back.
TEST(GameWindow, ACloseWhileMinimizedOrUnfocusedSavesAndEndsWithoutTheFocus) {
  struct Case {
    const char* name;
    const char* input;
  } const cases[] = {
      // The main menu shows at 6.9 s; frames count on while the window is
      // inactive, so the close comes 3 s later.
      {"minimized", "7.5s window minimized\n7.5s window focus_lost\n105 window close\n"},
      {"unfocused", "7.5s window focus_lost\n105 window close\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    GameRun game;
    AppendFile(game.FirstScript(), kWindowMarkers);
    AppendFile(game.GameFolder() + "assets/data/scripts/screen_main.lua", kListenFromTheMenu);
    const std::string input = game.Home() + "/input.txt";
    WriteFile(input, c.input);
    const pid_t pid = game.Start(100000, {{"HARROWMERE_INPUT", input}});
    ASSERT_GT(pid, 0);
    EXPECT_EQ(game.WaitAtMost(pid, 60.0), 0) << game.Stderr();
    EXPECT_TRUE(Exists(game.UserFolder() + "focus_lost"));
    EXPECT_FALSE(Exists(game.UserFolder() + "focus_gained"));
    EXPECT_TRUE(Exists(game.UserFolder() + "handler_called"));
    EXPECT_NE(ReadFile(game.UserFolder() + "save.tbl").find("g_user_data = "), std::string::npos);
  }
}

// On a bare X screen (1280 x 1024, no window manager) full screen leaves the
// window at 1024 x 768. The picture is laid out for the window as it is, so
// it shows whole and a click lands where it shows: the box that turned full
// screen on turns it off again.
TEST(GameWindow, FullScreenThatKeepsTheWindowSizeKeepsPictureAndClicksTogether) {
  if (!OnPath("Xvfb") || !OnPath("xwininfo")) GTEST_SKIP() << "needs Xvfb and xwininfo";
  PrivateDisplay display;
  ASSERT_TRUE(display.Up());
  GameRun game;
  // Each click on the box: the state it asked for, then the picture half a
  // second later.
  AppendFile(game.GameFolder() + "assets/data/scripts/screen_options.lua", R"(
local shots = 0
local options_fade_in = OptionsScreen_OnFadeIn
function OptionsScreen_OnFadeIn()
  options_fade_in()
  hge.schedule(500, "Test_Shot")
end
function OptionsScreen_OnFullScreen(checked)
  hge.set_fullscreen(checked)
  local file = io.open(hge.get_path_to_user_data() .. "full_screen", "ab")
  file:write(tostring(checked), " ", tostring(hge.is_fullscreen()), "\n")
  file:close()
  hge.schedule(500, "Test_Shot")
end
function Test_Shot()
  hge.screenshot(hge.get_path_to_user_data() .. "shot" .. shots .. ".png")
  shots = shots + 1
end
)");
  const std::string input = game.Home() + "/input.txt";
  // Options at 8 s (shown at 9.1 s), the box at 10.5 s and again at 12 s.
  WriteFile(input, "8s click left 512 500\n10.5s click left 524 432\n12s click left 524 432\n");
  ASSERT_EQ(game.Run(135, {{"DISPLAY", display.Name()},
                           {"SDL_VIDEODRIVER", "x11"},
                           {"HARROWMERE_INPUT", input}}),
            0)
      << game.Stderr();
  EXPECT_EQ(ReadFile(game.UserFolder() + "full_screen"), "true true\nfalse false\n");

  const Picture windowed = LoadPicture(game.UserFolder() + "shot0.png");
  const Picture full = LoadPicture(game.UserFolder() + "shot1.png");
  ASSERT_EQ(windowed.width, 1024);
  ASSERT_EQ(windowed.height, 768);
  ASSERT_EQ(full.width, 1024) << "the picture is laid out for the window it has";
  ASSERT_EQ(full.height, 768);
  // The page shows where it showed in the window: all but the box (now
  // ticked) and the mouse's cursor at the two clicks is the same picture.
  int differing = 0;
  for (int y = 0; y < 768; y += 4)
    for (int x = 0; x < 1024; x += 4) {
      const bool boxOrCursor = x >= 500 && x < 580 && y >= 410 && y < 560;
      if (!boxOrCursor && !NearColor(full.At(x, y), windowed.At(x, y) & 0xFFFFFF, 24))
        ++differing;
    }
  EXPECT_LT(differing, 40) << "of " << (1024 / 4) * (768 / 4);
}

// Another X client may destroy the window, or kill the program's connection
// to the X server. Either ends the game as a close does: through the exit
// handler, which saves, with status 0 and never an abort (Xlib's own answer
// was to end the process from inside the call that met the error, and the
// sound library's exit code then aborted).
TEST(GameWindow, AWindowTakenByAnotherClientEndsAsACloseDoes) {
  if (!OnPath("Xvfb") || !OnPath("xwininfo")) GTEST_SKIP() << "needs Xvfb and xwininfo";
  const struct {
    const char* name;
    bool kill;
    const char* stderrText;
  } cases[] = {
      {"destroyed", false, ""},
      {"connection killed", true,
       "The connection to the X server was lost: the game ends as on a close.\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    PrivateDisplay display;
    ASSERT_TRUE(display.Up());
    GameRun game;
    AppendFile(game.FirstScript(), kWindowMarkers);
    AppendFile(game.GameFolder() + "assets/data/scripts/screen_main.lua", R"(
local menu_fade_in = MainScreen_OnFadeIn
function MainScreen_OnFadeIn()
  menu_fade_in()
  io.open(hge.get_path_to_user_data() .. "menu", "wb"):close()
end
)");
    // The sanitizer build's note of the suppressions it used (SDL's D-Bus
    // under X11) is not the program's to say.
    const pid_t pid = game.Start(100000, {{"DISPLAY", display.Name()},
                                          {"SDL_VIDEODRIVER", "x11"},
                                          {"LSAN_OPTIONS", "print_suppressions=0"}});
    ASSERT_GT(pid, 0);
    ASSERT_TRUE(game.WaitForFile(game.UserFolder() + "menu"));
    ASSERT_TRUE(c.kill ? display.KillClientOf("Harrowmere Demo")
                       : display.DestroyWindow("Harrowmere Demo"));
    EXPECT_EQ(game.WaitAtMost(pid, 60.0), 0) << game.Stderr();
    EXPECT_TRUE(Exists(game.UserFolder() + "handler_called"));
    EXPECT_NE(ReadFile(game.UserFolder() + "save.tbl").find("g_user_data = "), std::string::npos);
    EXPECT_NE(ReadFile(game.UserFolder() + "game.log")
                  .find("The window was closed by another program: the game ends as on a close."),
              std::string::npos);
    EXPECT_EQ(game.Stderr(), c.stderrText);
  }
}
