// Saves and settings on files that do not cooperate, tried against the real
// program as a player handed someone else's save would, and as a machine with
// odd permissions, a failing disk or another program's files would: the
// returning player's progress stays in the save, or its bytes are kept under
// a new name; the start reaches a page of the game; the player is told why.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <random>
#include <string>

#include "game_run.h"
#include "game_scripts.h"

namespace uncooperative_files {

// A returning player's save, written by hand: the game writes it otherwise,
// so a test can tell whether it saved over it.
const char kProgress[] = "g_user_data = { intro_seen = true, progress_mark = 5, coins_founded = 3 }\n";
// What the save holds once the game wrote it again.
const char kProgressWritten[] = "[\"progress_mark\"] = 5";

// Closed by the player a moment after the menu came in.
const char kCloseAtTheMenu[] = "100 window close\n";

bool HasLogLine(const std::string& log, const std::string& line) {
  return log.rfind(line + "\n", 0) == 0 || log.find("\n" + line + "\n") != std::string::npos;
}

mode_t ModeOf(const std::string& path) {
  struct stat info {};
  return stat(path.c_str(), &info) == 0 ? info.st_mode & 07777 : 0;
}

// Runs the game to the close at the menu; its exit status.
int RunToTheClose(GameRun& game, const std::map<std::string, std::string>& env = {}) {
  const std::string input = game.Home() + "/close.txt";
  WriteFile(input, kCloseAtTheMenu);
  std::map<std::string, std::string> all = env;
  all["HARROWMERE_INPUT"] = input;
  return game.Run(200, all);
}

// The save notice's text as the page shows it, to "notice" in the user folder.
void RecordNoticeText(const GameRun& game) {
  AppendFile(game.GameFolder() + "assets/data/scripts/screen_save_notice.lua", R"(
g_save_notice_screen.on_fade_in = "Test_NoticeShown"
function Test_NoticeShown()
  local file = io.open(hge.get_path_to_user_data() .. "notice", "ab")
  file:write(hge.label_get_string("save_notice_text"), "\n--\n")
  file:close()
end
)");
}

std::string RandomBytes(unsigned seed, std::size_t size) {
  std::mt19937 random(seed);
  std::string bytes;
  for (std::size_t i = 0; i < size; ++i) bytes += static_cast<char>(random() & 0xFF);
  return bytes;
}

// A config.ini that is no working copy of the game's, found at the start
// (also a hand edit pointing the first script at none, which ended every
// start with status 1): start-up keeps it aside as config.ini.damaged,
// replaces it (through the engine, which takes the new one whole) and the
// saves stay; the returning player reaches the menu, the close saves
// the progress, and the next start is an ordinary one. Before, the settings
// store refused start-up's own new config for the damaged one it had read:
// the save was moved aside as another version's and the start ended with
// status 1.
TEST(UncooperativeFiles, AConfigThatIsNoWorkingCopyIsReplacedAndTheSaveStays) {
  const struct {
    const char* name;
    std::function<std::string(const GameRun&)> config;
    const char* why;
  } cases[] = {
      {"another program's ini",
       [](const GameRun&) {
         return std::string("[Desktop Entry]\nName=Other\nExec=other %U\nType=Application\n");
       },
       "no version in section [game]"},
      {"4 KB of random bytes", [](const GameRun&) { return RandomBytes(3, 4096); },
       "no version in section [game]"},
      {"only its version",
       [](const GameRun&) { return std::string("[game]\nversion = \"1\"\n"); },
       "no key \"lua_table_name\" in section [splash_screens]"},
      {"a hand edit naming a first script that is not there",
       [](const GameRun& game) {
         std::string config = ReadFile(game.InitialConfig());
         const std::string script = "assets/data/scripts/system/g_user_data.lua";
         config.replace(config.find(script), script.size(), "assets/data/scripts/gone.lua");
         return config;
       },
       "no script \"assets/data/scripts/gone.lua\" for key \"path_to_first_lua_file\" in "
       "section [lua]"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    GameRun game;
    AppendFile(game.FirstScript(), kScreenLog);
    const std::string folder = game.UserFolder();
    WriteFile(folder + "save.tbl", kProgress);
    const std::string damaged = c.config(game);
    WriteFile(folder + "config.ini", damaged);
    ASSERT_EQ(RunToTheClose(game), 0) << game.Stderr();
    EXPECT_EQ(ReadFile(folder + "screens"), "g_splash_screens -> g_main_screen\n");
    const std::string log = ReadFile(folder + "game.log");
    EXPECT_TRUE(HasLogLine(log, folder + "config.ini is damaged (" + c.why +
                                    "): replaced by the initial one, the saves are kept"))
        << log;
    // Still the player's: kept aside with its bytes, as a damaged save is.
    EXPECT_TRUE(HasLogLine(log, "the damaged config is kept as " + folder + "config.ini.damaged"))
        << log;
    EXPECT_EQ(ReadFile(folder + "config.ini.damaged"), damaged);
    EXPECT_EQ(Count(log, "Config version changed"), 0u) << log;
    EXPECT_FALSE(Exists(folder + "save.tbl.old"));
    EXPECT_NE(ReadFile(folder + "save.tbl").find(kProgressWritten), std::string::npos);
    EXPECT_EQ(WithoutScreenAfterSplash(ReadFile(folder + "config.ini")),
              WithoutScreenAfterSplash(ReadFile(game.InitialConfig())));

    std::remove((folder + "screens").c_str());
    ASSERT_EQ(game.Run(90), 0) << game.Stderr();
    EXPECT_EQ(ReadFile(folder + "screens"), "g_splash_screens -> g_main_screen\n");
    EXPECT_EQ(Count(ReadFile(folder + "game.log"), "is damaged"), 0u);
  }
}

// A hand edit pointing the first script at one the game cannot load (not
// the player's to read, a disk that fails to read it, far too large, a pipe,
// a folder) is judged as one pointing at none: the config is kept aside with
// the reason and replaced, and the start goes on. Before, an unreadable, a
// failing or a huge script ended every start with status 1.
TEST(UncooperativeFiles, AConfigNamingAFirstScriptThatDoesNotLoadIsReplacedWithTheReason) {
  const std::string own = "assets/data/scripts/system/g_user_data_own.lua";
  const struct {
    const char* name;
    std::function<void(const std::string& path)> plant;
    bool ordinaryUser;
    bool readFails;
    std::string why;
  } cases[] = {
      {"not the player's to read", [](const std::string& path) { chmod(path.c_str(), 0); }, true,
       false, own + ": can't be read: Permission denied"},
      {"a disk that fails to read it", [](const std::string&) {}, false, true,
       own + ": can't be read: Input/output error"},
      {"far too large",
       [](const std::string& path) { ASSERT_EQ(truncate(path.c_str(), 16777217), 0); }, false,
       false, own + ": larger than 16777216 bytes"},
      {"a pipe",
       [](const std::string& path) {
         std::remove(path.c_str());
         ASSERT_EQ(mkfifo(path.c_str(), 0644), 0);
       },
       false, false, own + ": can't be read: not a regular file"},
      {"a folder",
       [](const std::string& path) {
         std::remove(path.c_str());
         std::filesystem::create_directories(path);
       },
       false, false, own + ": can't be read: Is a directory"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    GameRun game;
    AppendFile(game.FirstScript(), kScreenLog);
    const std::string folder = game.UserFolder();
    WriteFile(folder + "save.tbl", kProgress);
    const std::string script = game.GameFolder() + own;
    WriteFile(script, ReadFile(game.FirstScript()));
    std::string config = ReadFile(game.InitialConfig());
    const std::string initialScript = "assets/data/scripts/system/g_user_data.lua";
    config.replace(config.find(initialScript), initialScript.size(), own);
    WriteFile(folder + "config.ini", config);
    c.plant(script);
    const std::string input = game.Home() + "/close.txt";
    WriteFile(input, kCloseAtTheMenu);
    std::map<std::string, std::string> env = {{"HARROWMERE_INPUT", input}};
    pid_t pid = -1;
    if (c.ordinaryUser) {
      GameRun::GiveToOrdinaryUser(game.Home());
      std::string why;
      pid = game.StartAsOrdinaryUser(200, env, &why);
      if (pid < 0) GTEST_SKIP() << "no ordinary user on this system: " << why;
    } else {
      if (c.readFails) {
        env["LD_PRELOAD"] = HARROWMERE_READ_FAILURE_PRELOAD;
        env["HARROWMERE_TEST_READ_FAILS"] = std::filesystem::canonical(script).string();
        env["ASAN_OPTIONS"] = "detect_leaks=1:verify_asan_link_order=0";
      }
      pid = game.Start(200, env);
    }
    ASSERT_EQ(game.WaitAtMost(pid, 60.0), 0) << game.Stderr();
    EXPECT_EQ(ReadFile(folder + "screens"), "g_splash_screens -> g_main_screen\n");
    const std::string log = ReadFile(folder + "game.log");
    EXPECT_TRUE(HasLogLine(log, folder + "config.ini is damaged (no script \"" + own +
                                    "\" for key \"path_to_first_lua_file\" in section [lua] (" +
                                    c.why + ")): replaced by the initial one, the saves are kept"))
        << log;
    EXPECT_EQ(ReadFile(folder + "config.ini.damaged"), config);
    EXPECT_NE(ReadFile(folder + "save.tbl").find(kProgressWritten), std::string::npos);
  }
}

// Whatever another program puts in place of config.ini during the run, with
// no read of the settings after it (the demo reads none between its menu and
// the close): the close looks at the file as a read would, and gives back
// the settings in force to what a read would refuse, to nothing there and to
// a folder (kept aside), so that the next start has the player's volumes.
// Before, only a replacement that a read had refused was written back: the
// next start called the file damaged and the volumes went back to 75.
TEST(UncooperativeFiles, WhatTookTheConfigsPlaceWithNoReadAfterGivesTheSettingsBackAtTheClose) {
  const struct {
    const char* name;
    const char* replace;  // Lua, with `path` the config's path
    const char* logged;   // after "Ini file <path> "
    bool ordinaryUser;
  } cases[] = {
      {"another program's ini",
       "local file = io.open(path .. '.other', 'wb') "
       "file:write('[Desktop Entry]\\nName=Other\\nExec=other %U\\n') file:close() "
       "os.rename(path .. '.other', path)",
       "replaced by a file with none of its keys", false},
      {"one key kept, the version dropped",
       "local file = io.open(path, 'wb') file:write('[settings]\\neffect_volume = 60\\n') "
       "file:close()",
       "replaced by a damaged file (no version in section [game])", false},
      {"deleted", "os.remove(path)", "is gone", false},
      {"a folder", "os.remove(path) os.execute('mkdir \"' .. path .. '\"')",
       "replaced by a folder", false},
      {"not the player's to read", "os.execute('chmod 000 \"' .. path .. '\"')",
       "replaced by a file that is not read (Permission denied)", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    GameRun game;
    const std::string folder = game.UserFolder();
    const std::string path = folder + "config.ini";
    std::string config = ReadFile(game.InitialConfig());
    config.replace(config.find("effect_volume = 75"), 18, "effect_volume = 37");
    config.replace(config.find("stream_volume = 75"), 18, "stream_volume = 41");
    WriteFile(path, config);
    AppendFile(game.FirstScript(), std::string(kTestNote) + R"(
Test_Note("volumes " .. hge.get_sound_volume() .. " " .. hge.get_stream_volume())
function Test_ReplaceConfig()
  local path = hge.get_path_to_user_data() .. "config.ini"
  )" + c.replace + R"(
end
)");
    AppendFile(game.GameFolder() + "assets/data/scripts/screen_main.lua",
               CallOnTheMenu("Test_ReplaceConfig"));
    const std::string input = game.Home() + "/close.txt";
    WriteFile(input, kCloseAtTheMenu);
    const std::map<std::string, std::string> env = {{"HARROWMERE_INPUT", input}};
    pid_t pid = -1;
    std::string why;
    if (c.ordinaryUser) {
      GameRun::GiveToOrdinaryUser(game.Home());
      pid = game.StartAsOrdinaryUser(200, env, &why);
      if (pid < 0) GTEST_SKIP() << "no ordinary user on this system: " << why;
    } else {
      pid = game.Start(200, env);
    }
    ASSERT_EQ(game.Wait(pid), 0) << game.Stderr();
    const std::string log = ReadFile(folder + "game.log");
    EXPECT_EQ(Count(log, "Ini file " + path + " " + c.logged +
                             ": the settings in force are written back at the close\n"),
              1u)
        << log;
    EXPECT_EQ(ModeOf(path) & 0600, 0600u);
    EXPECT_EQ(WithoutScreenAfterSplash(ReadFile(path)), WithoutScreenAfterSplash(config));
    EXPECT_EQ(Exists(path + ".damaged"), c.name == std::string("a folder"));

    pid = c.ordinaryUser ? game.StartAsOrdinaryUser(40, {}, &why) : game.Start(40);
    ASSERT_EQ(game.Wait(pid), 0) << game.Stderr();
    EXPECT_EQ(ReadFile(folder + "notes"), "volumes 37 41\nvolumes 37 41\n");
    EXPECT_EQ(Count(ReadFile(folder + "game.log"), "is damaged"), 0u);
  }
}

// A save that exists but cannot be read goes the damaged way: moved aside
// with its bytes (and its mode), the player told why on the page after the
// splash, and the game plays on as for a new player. Before, a save that
// could not be opened was taken for no save, and the first save wrote over
// it; a read error (EIO) stopped every start with status 1.
TEST(UncooperativeFiles, ASaveThatCannotBeReadIsKeptAsideAndTold) {
  const struct {
    const char* name;
    bool ordinaryUser;
    bool otherOwner;   // root's, mode 0600; else the player's, mode 000
    bool readFails;    // every read() of it fails with EIO
    const char* why;
  } cases[] = {
      {"the player's own, mode 000", true, false, false, "Permission denied"},
      {"another owner's, mode 0600", true, true, false, "Permission denied"},
      {"a disk that fails to read it", false, false, true, "Input/output error"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    GameRun game;
    AppendFile(game.FirstScript(), kScreenLog);
    const std::string folder = game.UserFolder();
    const std::string save = folder + "save.tbl";
    WriteFile(save, kProgress);
    RecordNoticeText(game);
    std::map<std::string, std::string> env;
    pid_t pid = -1;
    std::string why;
    if (c.readFails) {
      env["LD_PRELOAD"] = HARROWMERE_READ_FAILURE_PRELOAD;
      env["HARROWMERE_TEST_READ_FAILS"] = std::filesystem::canonical(save).string();
      // The sanitizer's runtime is in the program: what is preloaded may
      // come before it.
      env["ASAN_OPTIONS"] = "detect_leaks=1:verify_asan_link_order=0";
      pid = game.Start(120, env);
    } else {
      GameRun::GiveToOrdinaryUser(game.Home());
      if (c.otherOwner) {
        ASSERT_EQ(chown(save.c_str(), 0, 0), geteuid() == 0 ? 0 : -1);
        chmod(save.c_str(), 0600);
      } else {
        chmod(save.c_str(), 0);
      }
      pid = game.StartAsOrdinaryUser(120, env, &why);
      if (pid < 0) GTEST_SKIP() << "no ordinary user on this system: " << why;
      if (geteuid() != 0 && c.otherOwner) GTEST_SKIP() << "only root makes a file of another owner";
    }
    ASSERT_GT(pid, 0);
    ASSERT_EQ(game.Wait(pid), 0) << game.Stderr();
    EXPECT_EQ(ReadFile(folder + "screens"), "g_splash_screens -> g_save_notice_screen\n");
    const std::string reason = save + ": can't be read: " + c.why;
    const std::string log = ReadFile(folder + "game.log");
    EXPECT_TRUE(HasLogLine(log, "can't load user data: " + reason + " ")) << log;
    EXPECT_TRUE(HasLogLine(log, "the damaged save is kept as " + save + ".damaged ")) << log;
    // Kept as it was, its mode too; the new player's save in its place.
    chmod((save + ".damaged").c_str(), 0600);
    EXPECT_EQ(ReadFile(save + ".damaged"), kProgress);
    EXPECT_NE(ReadFile(save).find("[\"damaged_save_kept\"]"), std::string::npos);
    const std::string notice = ReadFile(folder + "notice");
    EXPECT_NE(notice.find("Your saved game could not be read, so the game starts anew.\n\n"
                          "(can't be read: " + std::string(c.why) + ")\n"),
              std::string::npos)
        << notice;
  }
}

// Where the save that cannot be read cannot be moved aside either (a folder
// the player may not write), the game plays without writing over it and
// says so before play starts; the close closes.
TEST(UncooperativeFiles, ASaveThatCanBeNeitherReadNorMovedIsNeverWrittenOver) {
  GameRun game;
  const std::string folder = game.UserFolder();
  const std::string save = folder + "save.tbl";
  WriteFile(save, kProgress);
  GameRun::GiveToOrdinaryUser(game.Home());
  chmod(save.c_str(), 0);
  // The log and the test's records go beside the folder.
  AppendFile(game.FirstScript(), "\nfunction OnChangeScreenCallback(from_id, to_id) end\n");
  chmod(folder.c_str(), 0555);
  std::string why;
  const std::string input = game.Home() + "/close.txt";
  WriteFile(input, kCloseAtTheMenu);
  const pid_t pid = game.StartAsOrdinaryUser(200, {{"HARROWMERE_INPUT", input}}, &why);
  if (pid < 0) {
    chmod(folder.c_str(), 0755);
    GTEST_SKIP() << "no ordinary user on this system: " << why;
  }
  EXPECT_EQ(game.Wait(pid), 0) << game.Stderr();
  chmod(folder.c_str(), 0755);
  const std::string err = game.Stderr();
  const std::string told = "Error: can't save user data: " + save +
                           " could not be read (" + save +
                           ": can't be read: Permission denied) nor kept aside (" + save +
                           ": Permission denied): it is left as it was\n";
  EXPECT_EQ(Count(err, told), 1u) << err;
  EXPECT_EQ(Count(err, "Error: "), 1u) << err;
  EXPECT_EQ(ModeOf(save), 0u);
  chmod(save.c_str(), 0600);
  EXPECT_EQ(ReadFile(save), kProgress);
  EXPECT_FALSE(Exists(save + ".damaged"));
}

// A config.ini the player may not read (mode 000): told with its reason,
// replaced by one the game can read and write again, and the save stays.
// Before, every start ended with status 1, the save was moved aside once,
// and the new config kept the mode 000.
TEST(UncooperativeFiles, AConfigThatCannotBeReadIsReplacedByOneThatCanAndTheSaveStays) {
  GameRun game;
  AppendFile(game.FirstScript(), kScreenLog);
  const std::string folder = game.UserFolder();
  WriteFile(folder + "save.tbl", kProgress);
  WriteFile(folder + "config.ini", ReadFile(game.InitialConfig()));
  GameRun::GiveToOrdinaryUser(game.Home());
  chmod((folder + "config.ini").c_str(), 0);
  std::string why;
  const std::string input = game.Home() + "/close.txt";
  WriteFile(input, kCloseAtTheMenu);
  GameRun::GiveToOrdinaryUser(input);
  const pid_t pid = game.StartAsOrdinaryUser(200, {{"HARROWMERE_INPUT", input}}, &why);
  if (pid < 0) GTEST_SKIP() << "no ordinary user on this system: " << why;
  ASSERT_EQ(game.Wait(pid), 0) << game.Stderr();
  EXPECT_EQ(ReadFile(folder + "screens"), "g_splash_screens -> g_main_screen\n");
  const std::string log = ReadFile(folder + "game.log");
  EXPECT_TRUE(HasLogLine(log, folder + "config.ini is damaged (can't be read: Permission "
                                       "denied): replaced by the initial one, the saves are kept"))
      << log;
  EXPECT_EQ(ModeOf(folder + "config.ini") & 0600, 0600u);
  // Kept aside as it was, its mode too.
  EXPECT_EQ(ModeOf(folder + "config.ini.damaged"), 0u);
  chmod((folder + "config.ini.damaged").c_str(), 0600);
  EXPECT_EQ(ReadFile(folder + "config.ini.damaged"), ReadFile(game.InitialConfig()));
  EXPECT_FALSE(Exists(folder + "save.tbl.old"));
  EXPECT_FALSE(Exists(folder + "save.tbl.damaged"));
  EXPECT_NE(ReadFile(folder + "save.tbl").find(kProgressWritten), std::string::npos);
}

// Saves the writer of the build before wrote with a key for each list item,
// too deep for a bare list (the chain of an undo list): read, written back at
// the close so that they read again.
TEST(UncooperativeFiles, ADeepChainSaveIsReadAndWrittenBackAtTheClose) {
  GameRun game;
  const std::string folder = game.UserFolder();
  std::string chain;
  for (int i = 1; i <= 90; ++i) {
    const std::string node = "{\n  [1] = " + std::to_string(i * 3) + ",\n  [2] = " +
                             std::to_string(i * 7) + ",\n";
    chain = node + (i > 1 ? "  [\"prev\"] = " + chain + ",\n" : "") + "}";
  }
  WriteFile(folder + "save.tbl", "g_user_data = {\n  [\"intro_seen\"] = true,\n"
                                 "  [\"progress_mark\"] = 5,\n  [\"undo\"] = " + chain + ",\n}\n");
  for (int start = 0; start < 2; ++start) {
    SCOPED_TRACE(start);
    ASSERT_EQ(RunToTheClose(game), 0) << game.Stderr();
    EXPECT_EQ(Count(ReadFile(folder + "game.log"), "can't load user data"), 0u);
    EXPECT_NE(ReadFile(folder + "save.tbl").find(kProgressWritten), std::string::npos);
  }
  EXPECT_FALSE(Exists(folder + "save.tbl.damaged"));
}

// A handed save of strings that fall in one chain of Lua's hash: set aside
// with its reason, the player told, the game on to its pages.
TEST(UncooperativeFiles, ASaveOfCollidingStringsIsSetAsideWithItsReason) {
  GameRun game;
  AppendFile(game.FirstScript(), kScreenLog);
  const std::string folder = game.UserFolder();
  static const char kDigits[] = "0123456789abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ";
  std::string save = "g_user_data = { intro_seen = true, list = {\n";
  for (int i = 0; i < 20000; ++i) {
    std::string text(32, 'x');
    for (int at = 0, n = i; at < 32; at += 2, n /= 62) text[at] = kDigits[n % 62];
    save += "\"" + text + "\",\n";
  }
  save += "} }\n";
  WriteFile(folder + "save.tbl", save);
  ASSERT_EQ(game.Run(90), 0) << game.Stderr();
  EXPECT_EQ(ReadFile(folder + "screens"), "g_splash_screens -> g_save_notice_screen\n");
  EXPECT_TRUE(HasLogLine(ReadFile(folder + "game.log"),
                         "can't load user data: " + folder +
                             "save.tbl: its strings fall together in Lua's hash table, no save "
                             "data "));
  EXPECT_EQ(ReadFile(folder + "save.tbl.damaged"), save);
}

// A save that is a link, as a player makes to keep it in a synced folder or
// on another disk: read through it, and the close writes where it leads, the
// link kept (before, the first save put a plain file in the link's place and
// the file it led to was never written again). A link that leads where no
// file is, is no new player: set aside as it is, the player told.
TEST(UncooperativeFiles, ASaveThatIsALinkIsWrittenWhereItLeads) {
  GameRun game;
  AppendFile(game.FirstScript(), kScreenLog);
  const std::string folder = game.UserFolder();
  const std::string kept = game.Home() + "/synced/save.tbl";
  std::filesystem::create_directories(game.Home() + "/synced");
  WriteFile(kept, kProgress);
  std::filesystem::remove(folder + "save.tbl");
  ASSERT_EQ(symlink(kept.c_str(), (folder + "save.tbl").c_str()), 0);
  ASSERT_EQ(RunToTheClose(game), 0) << game.Stderr();
  EXPECT_EQ(ReadFile(folder + "screens"), "g_splash_screens -> g_main_screen\n");
  EXPECT_TRUE(std::filesystem::is_symlink(folder + "save.tbl"));
  EXPECT_NE(ReadFile(kept).find(kProgressWritten), std::string::npos) << ReadFile(kept);

  std::filesystem::remove(kept);
  std::filesystem::remove(folder + "screens");
  ASSERT_EQ(game.Run(90), 0) << game.Stderr();
  EXPECT_EQ(ReadFile(folder + "screens"), "g_splash_screens -> g_save_notice_screen\n");
  EXPECT_TRUE(HasLogLine(ReadFile(folder + "game.log"),
                         "can't load user data: " + folder + "save.tbl: can't be read: it links to " +
                             kept + ": No such file or directory "));
  EXPECT_TRUE(std::filesystem::is_symlink(folder + "save.tbl.damaged"));
  EXPECT_FALSE(std::filesystem::is_symlink(folder + "save.tbl"));
  EXPECT_NE(ReadFile(folder + "save.tbl").find("[\"damaged_save_kept\"]"), std::string::npos);
}

// A new player whose user folder cannot take a file (an empty folder on a
// read-only disk, or a file where the folder should be) plays from the
// initial config: the start reaches the intro, each failed save is told.
TEST(UncooperativeFiles, ANewPlayerWithAFolderThatTakesNoFilePlaysFromTheInitialConfig) {
  for (const bool fileInItsPlace : {false, true}) {
    SCOPED_TRACE(fileInItsPlace ? "a file in its place" : "an empty read-only folder");
    GameRun game(GameRun::User::kNew);
    const std::string folder = game.UserFolder();
    const std::string screens = game.Home() + "/screens";
    AppendFile(game.FirstScript(), ScreenLogAt(screens));
    pid_t pid = -1;
    if (fileInItsPlace) {
      std::filesystem::create_directories(std::filesystem::path(folder).parent_path().parent_path());
      WriteFile(folder.substr(0, folder.size() - 1), "not a folder\n");
      pid = game.Start(90);
    } else {
      std::filesystem::create_directories(folder);
      std::string why;
      pid = game.StartWithReadOnlyUserFolder(90, {}, &why);
      if (pid < 0) GTEST_SKIP() << "no read-only folder on this system: " << why;
    }
    ASSERT_GT(pid, 0);
    EXPECT_EQ(game.Wait(pid), 0) << game.Stderr();
    EXPECT_EQ(ReadFile(screens), "g_splash_screens -> g_intro_screen\n") << game.Stderr();
    EXPECT_EQ(Count(game.Stderr(), "Exception"), 0u) << game.Stderr();
    // The config start-up could not write is told, once.
    EXPECT_EQ(Count(game.Stderr(), folder + "config.ini: "), 1u) << game.Stderr();
    EXPECT_EQ(Count(game.Stderr(), ": the initial settings are in force for this run\n"), 1u)
        << game.Stderr();
  }
}

// A full disk when a damaged save is set aside: the new one is not written,
// and the next start keeps the player's config (no save.tbl there no longer
// resets it, as a save was set aside).
TEST(UncooperativeFiles, ADamagedSaveSetAsideOnAFullDiskKeepsTheConfig) {
  GameRun game;
  const std::string folder = game.UserFolder();
  const std::string config = ReadFile(game.InitialConfig()) + "\n[mine]\nkey = 1\n";
  WriteFile(folder + "config.ini", config);
  WriteFile(folder + "save.tbl", "g_user_data = { intro_seen = tr");
  struct rlimit before;
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &before), 0);
  struct rlimit limited = before;
  limited.rlim_cur = 200;
  void (*disposition)(int) = signal(SIGXFSZ, SIG_IGN);
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limited), 0);
  const pid_t pid = game.Start(40);
  setrlimit(RLIMIT_FSIZE, &before);
  signal(SIGXFSZ, disposition);
  ASSERT_GT(pid, 0);
  EXPECT_EQ(game.Wait(pid), 0) << game.Stderr();
  EXPECT_FALSE(Exists(folder + "save.tbl"));
  EXPECT_EQ(ReadFile(folder + "save.tbl.damaged"), "g_user_data = { intro_seen = tr");

  ASSERT_EQ(game.Run(20), 0) << game.Stderr();
  EXPECT_NE(ReadFile(folder + "config.ini").find("[mine]\nkey = 1"), std::string::npos);
}

// A save handed on from another machine carries its giver's note of a save
// set aside there: the player here is not told of it.
TEST(UncooperativeFiles, AHandedSaveDoesNotCarryItsGiversNotice) {
  GameRun game;
  AppendFile(game.FirstScript(), kScreenLog);
  const std::string folder = game.UserFolder();
  WriteFile(folder + "save.tbl",
            "g_user_data = { intro_seen = true, damaged_save_kept = "
            "\"/home/giver/.local/share/Vorrin/Harrowmere Demo/save.tbl.damaged\", "
            "damaged_save_reason = \"its reason\" }\n");
  ASSERT_EQ(RunToTheClose(game), 0) << game.Stderr();
  EXPECT_EQ(ReadFile(folder + "screens"), "g_splash_screens -> g_main_screen\n");
  EXPECT_EQ(ReadFile(folder + "save.tbl").find("damaged_save"), std::string::npos);
}

}  // namespace uncooperative_files
