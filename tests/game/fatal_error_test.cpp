// A fatal error reaches the player in a box on a plain X display (a private
// Xvfb), and its text reaches game.log and stderr.
#include <gtest/gtest.h>
#include <signal.h>

#include <chrono>
#include <thread>

#include "game_run.h"
#include "private_display.h"
#include "support/program_spawn.h"

namespace {

TEST(GameFatalError, ShowsABoxUnderXAndLogsItsText) {
  if (!OnPath("Xvfb") || !OnPath("xwininfo")) GTEST_SKIP() << "needs Xvfb and xwininfo";
  PrivateDisplay display;
  ASSERT_TRUE(display.Up());
  GameRun game;
  AppendFile(game.FirstScript(), "\nerror('demo script is broken')\n");
  const pid_t pid = game.Start(0, {{"DISPLAY", display.Name()},
                                   {"SDL_VIDEODRIVER", "x11"},
                                   {"HARROWMERE_NO_ERROR_BOX", ""},
                                   {"HARROWMERE_FRAMES", ""}});
  ASSERT_GT(pid, 0);
  bool shown = false;
  for (int i = 0; i < 3000 && !shown; ++i) {
    shown = display.WindowTree().find("\"Exception\"") != std::string::npos;
    if (!shown) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  EXPECT_TRUE(shown) << display.WindowTree() << game.Stderr();
  // The box waits for the player; the test closes the program instead.
  kill(pid, SIGKILL);
  game.Wait(pid);
  EXPECT_NE(game.Stderr().find("Exception: "), std::string::npos) << game.Stderr();
  EXPECT_NE(game.Stderr().find("demo script is broken"), std::string::npos) << game.Stderr();
  const std::string log = ReadFile(game.UserFolder() + "game.log");
  EXPECT_NE(log.find("Exception: "), std::string::npos) << log;
  EXPECT_NE(log.find("demo script is broken"), std::string::npos) << log;
}

// The engine cannot start (no such video driver): the assertion's own text,
// then the engine's reason.
TEST(GameFatalError, FailedEngineStartIsReportedWithTheAssertionText) {
  GameRun game;
  EXPECT_EQ(game.Run(5, {{"SDL_VIDEODRIVER", "no_such_driver"}}), 1);
  const std::string text =
      "):Assert error: Call System_Initiate() return error. ms_hge->System_Initiate() (Can't "
      "initialize SDL: no_such_driver not available)\n";
  EXPECT_NE(game.Stderr().find("Exception: src\\agame_window.cpp("), std::string::npos)
      << game.Stderr();
  EXPECT_NE(game.Stderr().find(text), std::string::npos) << game.Stderr();
  EXPECT_NE(ReadFile(game.UserFolder() + "game.log").find(text), std::string::npos);
}

}  // namespace

// No video driver asked for and no display (a text console, an ssh login):
// the start ends at once, before any frame, and says why and how to run
// without a window on purpose, on stderr and in game.log. A display named
// that cannot be opened ends the start in the same way.
TEST(GameFatalError, AStartWithNoDisplayEndsAndSaysWhy) {
  const std::string advice =
      " Start the game from a desktop; to run it without a window on purpose, set "
      "SDL_VIDEODRIVER=offscreen.";
  struct Case {
    const char* display;
    std::string line;
  };
  const Case cases[] = {
      {nullptr, "No display to open the game's window on: neither DISPLAY nor WAYLAND_DISPLAY "
                "is set." + advice},
      {"127.0.0.1:4242.0",
       "No display to open the game's window on: DISPLAY=127.0.0.1:4242.0 could not be opened." +
           advice},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    GameRun game;
    const std::string display = c.display ? c.display : kUnsetVariable;
    EXPECT_EQ(game.Run(5, {{"SDL_VIDEODRIVER", kUnsetVariable},
                           {"DISPLAY", display},
                           {"WAYLAND_DISPLAY", kUnsetVariable},
                           {"XDG_RUNTIME_DIR", kUnsetVariable}}),
              1);
    const std::string err = game.Stderr();
    const std::string log = ReadFile(game.UserFolder() + "game.log");
    // The plain line on a line of its own, then the failed start as every
    // failed engine start is told.
    EXPECT_TRUE(err.rfind(c.line + "\n", 0) == 0 || err.find("\n" + c.line + "\n") != std::string::npos)
        << err;
    EXPECT_NE(err.find("Exception: src\\agame_window.cpp("), std::string::npos) << err;
    EXPECT_NE(log.find("\n" + c.line + "\n"), std::string::npos) << log;
    // No frame ran.
    EXPECT_EQ(log.find("OpenGL: "), std::string::npos) << log;
    EXPECT_EQ(log.find("first script of"), std::string::npos) << log;
  }
}
