// The real program killed (SIGKILL) at random moments while it writes the
// user's config and save data: what is left on disk is always one whole
// version of each file, never a mix, a cut or an empty file.
#include <gtest/gtest.h>
#include <signal.h>

#include <chrono>
#include <random>
#include <regex>
#include <string>
#include <thread>

#include "game_run.h"

namespace {

// The first script saves again and again while it loads; save n holds its
// number and a pad of exactly 1000 + n characters, so a cut save shows. The
// last one stays the save data, so the saves the game writes later (within a
// second of its records) are whole by the same measure.
const char* const kSaveLoop = R"(
for n = 1, 150 do
  g_user_data = { n = n, pad = string.rep("x", 1000 + n) }
  SaveUserData()
end
io.open(hge.get_path_to_user_data() .. "saves_done", "wb"):close()
)";

bool IsWholeSave(const std::string& text) {
  static const std::regex number("\\[\"n\"\\] = (\\d+),");
  static const std::regex pad("\\[\"pad\"\\] = \"(x+)\",");
  std::smatch n, p;
  if (text.rfind("g_user_data = {", 0) != 0 || text.size() < 2 ||
      text.compare(text.size() - 2, 2, "}\n") != 0)
    return false;
  if (!std::regex_search(text, n, number) || !std::regex_search(text, p, pad)) return false;
  return static_cast<std::size_t>(p[1].length()) == 1000 + std::stoul(n[1].str());
}

// The first script's save before the loop after a version change: the note
// of where the save of the other version went.
bool IsVersionChangeNote(const std::string& text) {
  return text.rfind("g_user_data = {", 0) == 0 && text.size() >= 2 &&
         text.compare(text.size() - 2, 2, "}\n") == 0 &&
         text.find("[\"old_version_save_kept\"] = \"") != std::string::npos &&
         text.find("[\"n\"]") == std::string::npos;
}

std::string WithVersion(const std::string& config, const std::string& version) {
  const std::string key = "version = \"1\"";
  std::string text = config;
  text.replace(text.find(key), key.size(), "version = \"" + version + "\"");
  return text + "\n[mine]\nold = 1\n";
}

}  // namespace

TEST(CrashSafety, KilledWhileSavingLeavesWholeConfigAndSaveData) {
  GameRun game(GameRun::User::kNew);
  AppendFile(game.FirstScript(), kSaveLoop);
  const std::string folder = game.UserFolder();
  const std::string fresh = ReadFile(game.InitialConfig());
  ASSERT_NE(fresh.find("version = \"1\""), std::string::npos);
  const std::string old = WithVersion(fresh, "0");

  // One undisturbed run sets the span in which the kills fall.
  const auto begin = std::chrono::steady_clock::now();
  const pid_t first = game.Start(100000);
  ASSERT_GT(first, 0);
  ASSERT_TRUE(game.WaitForFile(folder + "saves_done"));
  const auto span = std::chrono::duration_cast<std::chrono::microseconds>(
      std::chrono::steady_clock::now() - begin);
  kill(first, SIGKILL);
  game.Wait(first);
  ASSERT_TRUE(IsWholeSave(ReadFile(folder + "save.tbl")));

  std::mt19937 random(20261212);
  std::uniform_int_distribution<long> moment(0, static_cast<long>(span.count()));
  int savesSeen = 0;
  for (int round = 0; round < 16; ++round) {
    // Even rounds start with an older config: start-up rewrites it and drops
    // the saves. A round that finds the current config must keep the save.
    if (round % 2 == 0) WriteFile(folder + "config.ini", old);
    const std::string before = ReadFile(folder + "config.ini");
    const bool rewrite = WithoutScreenAfterSplash(before) != WithoutScreenAfterSplash(fresh);
    const bool hadSave = Exists(folder + "save.tbl");
    std::remove((folder + "saves_done").c_str());
    const pid_t pid = game.Start(100000);
    ASSERT_GT(pid, 0);
    std::this_thread::sleep_for(std::chrono::microseconds(moment(random)));
    kill(pid, SIGKILL);
    game.Wait(pid);

    const std::string config = ReadFile(folder + "config.ini");
    // The first script names the news of the save kept aside after a version
    // change as the screen after the splash.
    EXPECT_TRUE(config == fresh || config == before ||
                WithoutScreenAfterSplash(config) == WithoutScreenAfterSplash(fresh))
        << "round " << round << ":\n" << config;
    if (Exists(folder + "save.tbl")) {
      ++savesSeen;
      const std::string save = ReadFile(folder + "save.tbl");
      EXPECT_TRUE(IsWholeSave(save) || IsVersionChangeNote(save)) << "round " << round;
    } else {
      EXPECT_FALSE(hadSave && !rewrite) << "round " << round << ": the save vanished";
    }
  }
  EXPECT_GT(savesSeen, 0);
  // What the kills left starts the game as usual.
  EXPECT_EQ(game.Run(3), 0) << game.Stderr();
}
