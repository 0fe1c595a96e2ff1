// A fatal error reaches the player in a box on a plain X display (a private
// Xvfb), and its text reaches game.log and stderr.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <thread>

#include "game_run.h"

extern char** environ;

namespace {

bool OnPath(const std::string& program) {
  return std::system(("command -v " + program + " >/dev/null 2>&1").c_str()) == 0;
}

// An X server of its own for the test, on the first free display number.
class PrivateDisplay {
 public:
  PrivateDisplay() {
    for (int n = 90 + getpid() % 400; n < 1000 && m_pid <= 0; ++n) {
      const std::string socket = "/tmp/.X11-unix/X" + std::to_string(n);
      const std::string lock = "/tmp/.X" + std::to_string(n) + "-lock";
      if (Exists(socket) || Exists(lock)) continue;
      m_name = ":" + std::to_string(n);
      std::string program = "Xvfb";
      std::string screen = "-screen", size = "0", depth = "1280x1024x24", tcp = "-nolisten",
                  no = "tcp";
      char* argv[] = {program.data(), m_name.data(), screen.data(), size.data(), depth.data(),
                      tcp.data(), no.data(), nullptr};
      posix_spawn_file_actions_t actions;
      posix_spawn_file_actions_init(&actions);
      posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
      if (posix_spawnp(&m_pid, "Xvfb", &actions, nullptr, argv, environ) != 0) m_pid = -1;
      posix_spawn_file_actions_destroy(&actions);
      for (int i = 0; i < 500 && m_pid > 0 && !Exists(socket); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
      // The socket shows before the server answers; a client that comes too
      // early is refused.
      for (int i = 0; i < 500 && m_pid > 0 && WindowTree().empty(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
      if (m_pid > 0 && (!Exists(socket) || WindowTree().empty())) Stop();
    }
  }
  ~PrivateDisplay() { Stop(); }
  bool Up() const { return m_pid > 0; }
  const std::string& Name() const { return m_name; }

  // The names of the top-level windows, as xwininfo lists them.
  std::string WindowTree() const {
    std::string text;
    FILE* pipe = popen(("xwininfo -display " + m_name + " -root -tree 2>/dev/null").c_str(), "r");
    if (!pipe) return text;
    char buffer[512];
    while (std::fgets(buffer, sizeof buffer, pipe)) text += buffer;
    pclose(pipe);
    return text;
  }

 private:
  void Stop() {
    if (m_pid <= 0) return;
    kill(m_pid, SIGTERM);
    waitpid(m_pid, nullptr, 0);
    m_pid = -1;
  }
  pid_t m_pid = -1;
  std::string m_name;
};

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

// The engine cannot start (no such video driver): the assertion's own text.
TEST(GameFatalError, FailedEngineStartIsReportedWithTheAssertionText) {
  GameRun game;
  EXPECT_EQ(game.Run(5, {{"SDL_VIDEODRIVER", "no_such_driver"}}), 1);
  const std::string text =
      "):Assert error: Call System_Initiate() return error. ms_hge->System_Initiate()\n";
  EXPECT_NE(game.Stderr().find("Exception: src\\agame_window.cpp("), std::string::npos)
      << game.Stderr();
  EXPECT_NE(game.Stderr().find(text), std::string::npos) << game.Stderr();
  EXPECT_NE(ReadFile(game.UserFolder() + "game.log").find(text), std::string::npos);
}

}  // namespace
