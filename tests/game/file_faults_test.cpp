// Each way the game opens a file, against what a machine or a player that
// does not cooperate may leave in its place: a pipe (which held an ordinary
// open for good, before any window), a folder, a file the player may not
// read, a disk that fails to read it, a file far too large. The start ends,
// or goes on, within seconds, naming the file and the reason, and nothing
// of the player's is touched. Every opener meets every fault at unit level
// (tests/platform/file_open_test.cpp); these rows show that each way the
// game opens a file goes through that one opener.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <map>
#include <set>
#include <string>

#include "game_run.h"
#include "game_scripts.h"

namespace file_faults {

enum class Fault { kPipe, kFolder, kUnreadable, kReadFails, kHuge };

// What the player has: a returning player's save and settings of their own.
const char kPlayersSave[] = "g_user_data = { intro_seen = true, progress_mark = 5 }\n";

// Gives the returning player the save and settings of their own; the
// config's text.
std::string GivePlayersFiles(const GameRun& game) {
  WriteFile(game.UserFolder() + "save.tbl", kPlayersSave);
  std::string config = ReadFile(game.InitialConfig());
  config.replace(config.find("effect_volume = 75"), 18, "effect_volume = 37");
  WriteFile(game.UserFolder() + "config.ini", config);
  return config;
}

// The player's files and the names in the user folder, to be the same after
// (but for the line of the config that the first script sets).
std::string PlayersThings(const GameRun& game) {
  std::string things;
  for (const auto& entry : std::filesystem::directory_iterator(game.UserFolder())) {
    const std::string name = entry.path().filename().string();
    if (name == "game.log") continue;
    const std::string text = ReadFile(entry.path().string());
    things += name + ":\n" + (name == "config.ini" ? WithoutScreenAfterSplash(text) : text);
  }
  return things;
}

// Puts the fault in the place of the game's file at `name` (from the game
// folder, or a full path); the environment its start needs.
std::map<std::string, std::string> Plant(GameRun& game, const std::string& name, Fault fault) {
  const std::string path = name[0] == '/' ? name : game.GameFolder() + name;
  std::map<std::string, std::string> env;
  switch (fault) {
    case Fault::kPipe:
      std::filesystem::remove(path);
      EXPECT_EQ(mkfifo(path.c_str(), 0644), 0);
      break;
    case Fault::kFolder:
      std::filesystem::remove(path);
      std::filesystem::create_directories(path);
      break;
    case Fault::kUnreadable:
      chmod(path.c_str(), 0);
      break;
    case Fault::kReadFails:
      env["LD_PRELOAD"] = HARROWMERE_READ_FAILURE_PRELOAD;
      env["HARROWMERE_TEST_READ_FAILS"] = std::filesystem::canonical(path).string();
      env["ASAN_OPTIONS"] = "detect_leaks=1:verify_asan_link_order=0";
      break;
    case Fault::kHuge:
      EXPECT_EQ(truncate(path.c_str(), 1610612736), 0);
      break;
  }
  return env;
}

// Starts the game with the fault in place; its exit status, -2 when it
// runs on past a minute.
int RunWithFault(GameRun& game, Fault fault, const std::map<std::string, std::string>& env,
                 int frames) {
  pid_t pid = -1;
  if (fault == Fault::kUnreadable) {
    GameRun::GiveToOrdinaryUser(game.Home());
    std::string why;
    pid = game.StartAsOrdinaryUser(frames, env, &why);
    if (pid < 0) return -3;
  } else {
    pid = game.Start(frames, env);
  }
  return game.WaitAtMost(pid, 60.0);
}

// The files whose failure ends the start: its error names the file and the
// reason (the Part's words first, where it has some).
TEST(FileFaults, AFileTheStartCannotDoWithoutEndsItWithThePathAndTheReason) {
  const std::string script = "assets/data/scripts/system/g_user_data.lua";
  const std::string cursor = "assets/data/scripts/system/sys_cursor.lua";
  const std::string menu = "assets/data/scripts/screen_main.lua";
  const std::string effects = "assets/audio/sound/effects.ini";
  const std::string video = "assets/video/splash.ogg";
  const std::string font = "assets/system/font/font.fnt";
  const std::string initial = "assets/system/all_user_initial_data/config.ini";
  const std::string resources = "assets/data/res/static.res";
  // What the menu misses when the static resource script is not read.
  const std::string coin = "can't find animation from lua entity: 'menu_coin' id: menu_coin on "
                           "screen: g_main_screen. (" + resources;
  const struct {
    const char* name;
    std::string file;
    Fault fault;
    std::string error;  // after "Exception: " and the source's place
  } cases[] = {
      {"the first script, a pipe", script, Fault::kPipe,
       "can't find file: '" + script + "'.\n lua error: cannot open " + script +
           ": not a regular file current workind dir: "},
      {"the cursor script, a disk that fails", cursor, Fault::kReadFails,
       "cannot read " + cursor + ": Input/output error"},
      {"a screen script, not the player's to read", menu, Fault::kUnreadable,
       "cannot open " + menu + ": Permission denied"},
      {"the effects table, a folder", effects, Fault::kFolder,
       "can't open '" + effects + "'. (" + effects + ": can't be read: Is a directory)"},
      {"the splash video, a pipe", video, Fault::kPipe,
       "cannot open ogg-file " + video + ": not a regular file"},
      {"the splash video, far too large", video, Fault::kHuge,
       "cannot open ogg-file " + video + ": larger than 1073741824 bytes\n"},
      {"the system font, far too large", font, Fault::kHuge,
       "not found system font file: " + font + " (" + font + ": larger than 4194304 bytes)"},
      {"the initial config, not the player's to read", initial, Fault::kUnreadable,
       "Can't find config.ini file. (" + initial + ": can't be read: Permission denied)"},
      {"the static resource script, not the player's to read", resources, Fault::kUnreadable,
       coin + ": can't be read: Permission denied)\n"},
      {"the static resource script, a pipe", resources, Fault::kPipe,
       coin + ": can't be read: not a regular file)\n"},
      {"the static resource script, far too large", resources, Fault::kHuge,
       coin + ": larger than 16777216 bytes)\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    GameRun game;
    const std::string folder = game.UserFolder();
    GivePlayersFiles(game);
    const std::string before = PlayersThings(game);
    const int status = RunWithFault(game, c.fault, Plant(game, c.file, c.fault), 60);
    if (status == -3) GTEST_SKIP() << "no ordinary user on this system";
    EXPECT_EQ(status, 1) << game.Stderr();
    const std::string err = game.Stderr();
    const std::size_t at = err.find("Exception: ");
    ASSERT_NE(at, std::string::npos) << err;
    const std::size_t text = err.find("):", at);
    ASSERT_NE(text, std::string::npos) << err;
    EXPECT_EQ(err.substr(text + 2, c.error.size()), c.error) << err;
    EXPECT_EQ(PlayersThings(game), before);
    // No user folder of another title (one the config could not give).
    std::string folders;
    for (const auto& entry :
         std::filesystem::directory_iterator(std::filesystem::path(folder).parent_path().parent_path()))
      if (entry.is_directory()) folders += entry.path().filename().string() + "\n";
    EXPECT_EQ(folders, "Harrowmere Demo\n");
  }
}

// The files the game plays on without: the log (to stderr, saying why), a
// pack, a font of the resource scripts, an ambient set's ini, a script
// content loads itself (dofile, loadfile, require). Each is named with its
// reason; the game reaches its menu and the player's files stay as they were.
TEST(FileFaults, AFileTheGamePlaysOnWithoutIsNamedWithItsReason) {
  GameRun game;
  const std::string folder = game.UserFolder();
  const std::string config = GivePlayersFiles(game);
  const std::string screens = game.Home() + "/screens";
  const std::string loaded = game.Home() + "/loaded";
  AppendFile(game.FirstScript(), ScreenLogAt(screens) + R"(
local test_told = {}
test_told[1] = select(2, pcall(dofile, "assets/data/scripts/own.lua"))
test_told[2] = select(2, loadfile("assets/data/scripts/own.lua"))
package.path = "assets/data/scripts/?.lua"
test_told[3] = select(2, pcall(require, "own"))
local test_file = io.open([[)" + loaded + R"(]], "wb")
test_file:write(table.concat(test_told, "\n"), "\n")
test_file:close()
)");
  AppendFile(game.GameFolder() + "assets/data/scripts/screen_main.lua",
             CallOnTheMenu("Test_LoadAmbient") +
                 "\nfunction Test_LoadAmbient() hge.ambient_load(\"demo_breeze\") end\n");
  const std::string log = folder + "game.log";
  const std::string fontFile = "assets/fonts/main.fnt";
  const std::string ambient = "assets/audio/environmental/demo_breeze.ini";
  Plant(game, log, Fault::kPipe);
  Plant(game, fontFile, Fault::kFolder);
  Plant(game, ambient, Fault::kPipe);
  const std::string own = "assets/data/scripts/own.lua";
  Plant(game, own, Fault::kPipe);
  WriteFile(game.GameFolder() + "assets.pak", "");
  Plant(game, "assets.pak", Fault::kPipe);
  ASSERT_EQ(RunWithFault(game, Fault::kPipe, {}, 120), 0) << game.Stderr();
  EXPECT_EQ(ReadFile(screens), "g_splash_screens -> g_main_screen\n");
  const std::string refused = "cannot open " + own + ": not a regular file";
  EXPECT_EQ(ReadFile(loaded), refused + "\n" + refused + "\nerror loading module 'own' from " +
                                  "file '" + own + "':\n\t" + refused + "\n");
  const std::string err = game.Stderr();
  EXPECT_EQ(err.rfind("can't open log file " + log + ": not a regular file\n", 0), 0u) << err;
  EXPECT_EQ(Count(err, "can't open log file"), 1u) << err;
  EXPECT_EQ(Count(err, "\ncan't load file assets.pak (assets.pak: can't be read: not a regular "
                      "file)\n"),
            1u)
      << err;
  EXPECT_EQ(Count(err, "\n" + fontFile + ": can't be read: Is a directory\n"), 1u) << err;
  EXPECT_EQ(Count(err, "\ncan't find ini file: " + ambient + "\". (" + ambient +
                           ": can't be read: not a regular file)\n"),
            1u)
      << err;
  // The game played and saved as ever: the player's progress and settings
  // stay, nothing set aside.
  EXPECT_NE(ReadFile(folder + "save.tbl").find("[\"progress_mark\"] = 5"), std::string::npos);
  EXPECT_EQ(WithoutScreenAfterSplash(ReadFile(folder + "config.ini")),
            WithoutScreenAfterSplash(config));
  std::set<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder))
    names.insert(entry.path().filename().string());
  EXPECT_EQ(names, (std::set<std::string>{"config.ini", "game.log", "save.tbl"}));
}

}  // namespace file_faults
