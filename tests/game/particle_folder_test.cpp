// The particle manager's private folder in TEMP, through the real program:
// gone after a normal end, a fatal error and a script's os.exit; what a
// killed run left is swept at the next start, while the folder of a copy that
// still runs stays.
#include <gtest/gtest.h>

#include <signal.h>
#include <unistd.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "game_run.h"
#include "support/scratch_folder.h"

namespace {

namespace fs = std::filesystem;

const std::string kPrefix = "harrowmere-particles-";

std::vector<std::string> ParticleFolders(const std::string& temp) {
  std::vector<std::string> names;
  for (const fs::directory_entry& entry : fs::directory_iterator(temp)) {
    const std::string name = entry.path().filename().string();
    if (name.rfind(kPrefix, 0) == 0) names.push_back(name);
  }
  return names;
}

struct ExitCase {
  const char* name;
  const char* script;  // under assets/data/scripts/
  const char* appended;
  int frames;
  int status;
};

}  // namespace

TEST(ParticleFolder, GoneAfterEveryEndTheProgramReaches) {
  const ExitCase cases[] = {
      {"normal end", "system/g_user_data.lua", "", 3, 0},
      {"fatal error", "system/g_user_data.lua", "\nerror(\"stop here\")\n", 3, 1},
      {"os.exit from the first script", "system/g_user_data.lua", "\nos.exit(3)\n", 3, 3},
      // Fonts, sounds, particles and the screens are all loaded by then.
      {"os.exit from the main menu", "screen_main.lua",
       "\nfunction MainScreen_OnFadeIn() os.exit(4) end\n", 83, 4},
  };
  for (const ExitCase& c : cases) {
    GameRun game;
    ScratchFolder temp;
    AppendFile(game.GameFolder() + "assets/data/scripts/" + c.script, c.appended);
    EXPECT_EQ(game.Run(c.frames, {{"TEMP", temp.Path("")}}), c.status) << c.name << game.Stderr();
    EXPECT_EQ(ParticleFolders(temp.Path("")), std::vector<std::string>{}) << c.name;
  }
}

TEST(ParticleFolder, KilledRunsFolderIsSweptAtTheNextStart) {
  GameRun game;
  ScratchFolder temp;
  const std::map<std::string, std::string> env = {{"TEMP", temp.Path("")}};
  const pid_t killed = game.Start(100000, env);
  ASSERT_GT(killed, 0);
  ASSERT_TRUE(game.WaitForEngine());
  kill(killed, SIGKILL);
  game.Wait(killed);
  const std::vector<std::string> left = ParticleFolders(temp.Path(""));
  ASSERT_EQ(left.size(), 1u);
  EXPECT_EQ(left[0].rfind(kPrefix + std::to_string(killed) + "-", 0), 0u) << left[0];

  // A copy that still runs (this test stands in for it) keeps its folder.
  const std::string running = kPrefix + std::to_string(getpid()) + "-running";
  fs::create_directories(temp.Path(running + "/inner"));

  EXPECT_EQ(game.Run(3, env), 0) << game.Stderr();
  EXPECT_EQ(ParticleFolders(temp.Path("")), std::vector<std::string>{running});
}
