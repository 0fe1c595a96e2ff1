// tools/play.sh started where no desktop answers: it stops at once, before
// it installs or builds anything, and says why on stderr.
#include <gtest/gtest.h>

#include <stdlib.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <iostream>
#include <map>
#include <string>

#include "game_run.h"
#include "support/program_spawn.h"
#include "support/scratch_folder.h"

TEST(PlayScript, StopsBeforeItsBuildWhenNoDisplayAnswers) {
  ScratchFolder scratch;
  // A stand-in for cmake comes first on the path: should the script go on to
  // its build, the stand-in notes it and fails.
  const std::string built = scratch.Path("built");
  chmod(scratch.Write("bin/cmake", "#!/bin/sh\ntouch '" + built + "'\nexit 1\n").c_str(), 0755);
  const char* path = getenv("PATH");
  const std::string tail =
      " Run it from a desktop session; to run the game without a window on purpose, set "
      "SDL_VIDEODRIVER=offscreen.\n";
  const struct {
    const char* form;
    std::map<std::string, std::string> env;
    std::string message;
  } cases[] = {
      {"no display named",
       {{"DISPLAY", kUnsetVariable}, {"WAYLAND_DISPLAY", kUnsetVariable}},
       "tools/play.sh: no display to open the game's window on: neither DISPLAY nor "
       "WAYLAND_DISPLAY is set. Run it from a desktop; to run the game without a window on "
       "purpose, set SDL_VIDEODRIVER=offscreen.\n"},
      {"an X display no server answers",
       {{"DISPLAY", ":7913"}, {"WAYLAND_DISPLAY", kUnsetVariable}},
       "tools/play.sh: the display does not answer (DISPLAY=:7913): the game could not open "
       "its window there." + tail},
      {"a Wayland display no compositor answers",
       {{"DISPLAY", kUnsetVariable},
        {"WAYLAND_DISPLAY", "wayland-7913"},
        {"XDG_RUNTIME_DIR", scratch.Path("")}},
       "tools/play.sh: the display does not answer (WAYLAND_DISPLAY=wayland-7913): the game "
       "could not open its window there." + tail},
      {"both, neither answering",
       {{"DISPLAY", ":7913"},
        {"WAYLAND_DISPLAY", "wayland-7913"},
        {"XDG_RUNTIME_DIR", scratch.Path("")}},
       "tools/play.sh: the display does not answer (DISPLAY=:7913, WAYLAND_DISPLAY=wayland-7913): "
       "the game could not open its window there." + tail},
  };
  // Without xdpyinfo (x11-utils) the script installs its packages before it
  // can ask an X display: not for a test.
  const bool canAskX = system("command -v xdpyinfo > /dev/null 2>&1") == 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.form);
    if (c.env.at("DISPLAY") != kUnsetVariable && !canAskX) {
      std::cerr << "skipped without xdpyinfo: " << c.form << "\n";
      continue;
    }
    std::map<std::string, std::string> env = c.env;
    env["SDL_VIDEODRIVER"] = kUnsetVariable;
    env["PATH"] = scratch.Path("bin") + ":" + (path ? path : "/usr/bin:/bin");
    const pid_t pid = SpawnProgram(std::string(HARROWMERE_SOURCE_DIR) + "/tools/play.sh", env,
                                   scratch.Path("out"), scratch.Path("err"));
    ASSERT_GT(pid, 0);
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 1) << status;
    EXPECT_EQ(ReadFile(scratch.Path("err")), c.message);
    EXPECT_EQ(ReadFile(scratch.Path("out")), "");
    EXPECT_FALSE(Exists(built));
  }
}
