// What the real program tells: a start logs what a maintainer needs, each
// thing once, and prints nothing (the log goes to stderr only when its file
// cannot be opened); a start that cannot go on names the file and the
// system's reason, once.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "game_run.h"
#include "game_scripts.h"

namespace {

// The whole stderr line that starts with `start`; with `anyLine` its source
// line number (the video's has no fixed one) as "#".
std::string FatalLine(const std::string& err, const std::string& start, bool anyLine = false) {
  const std::size_t at = err.find(start);
  if (at == std::string::npos) return "<none>";
  std::string line = err.substr(at, err.find('\n', at) - at);
  const std::size_t open = line.find('('), close = line.find("):");
  if (anyLine && open != std::string::npos && close != std::string::npos && open < close)
    line.replace(open + 1, close - open - 1, "#");
  return line;
}

}  // namespace

// The demo runs from its folders, without packs; the machine has no sound
// (ALSA without a configuration stands in for a missing sound card).
TEST(GameStartMessages, AStartLogsMissingPacksAndTheSoundFallbackOnceAndPrintsNothing) {
  GameRun game;
  ASSERT_EQ(game.Run(30, {{"ALSOFT_DRIVERS", "alsa"},
                          {"ALSA_CONFIG_PATH", game.Home() + "/no-alsa.conf"}}),
            0)
      << game.Stderr();
  EXPECT_EQ(game.Stderr(), "");
  const std::string log = ReadFile(game.UserFolder() + "game.log");
  EXPECT_EQ(log.find("pack assets.pak not found: the game's files are read from its folders\n"
                     "pack assets.dat not found: the game's files are read from its folders\n"),
            0u)
      << log;
  EXPECT_EQ(Count(log, "pack assets"), 2u) << log;
  EXPECT_EQ(Count(log, "Sound: no audio device; the game runs without sound.\n"), 1u) << log;
  EXPECT_EQ(Count(log, "ALSA"), 0u) << log;
}

// Several sprites of a resource script share a texture that is missing, and
// a screen reads a font file that the resource script reads too.
TEST(GameStartMessages, AMissingTextureAndABadFontAreNamedOnce) {
  GameRun game;
  std::filesystem::remove(game.GameFolder() + "assets/images/ui/buttons.png");
  WriteFile(game.GameFolder() + "assets/fonts/main.fnt", "[NOFONT]\nChar=\n");
  ASSERT_EQ(game.Run(80), 0) << game.Stderr();
  const std::string log = ReadFile(game.UserFolder() + "game.log");
  EXPECT_EQ(Count(log, "Can't load texture: assets/images/ui/buttons.png\n"), 1u) << log;
  EXPECT_EQ(Count(log, "Font assets/fonts/main.fnt has incorrect format.\n"), 1u) << log;
}

// The reader names a long file name whole (the script log ends its lines in a blank).
TEST(GameStartMessages, ADamagedSaveIsLoggedWithItsWholePath) {
  GameRun game;
  WriteFile(game.UserFolder() + "save.tbl", "g_user_data = { intro_seen = tr");
  ASSERT_EQ(game.Run(5), 0) << game.Stderr();
  const std::string log = ReadFile(game.UserFolder() + "game.log");
  EXPECT_EQ(Count(log, "can't load user data: " + game.UserFolder() +
                           "save.tbl: not save data: `tr` at line 1 \n"),
            1u)
      << log;

  WriteFile(game.UserFolder() + "save.tbl", "\nlocal x = nil + 1\ng_user_data = {}\n");
  ASSERT_EQ(game.Run(5), 0) << game.Stderr();
  EXPECT_EQ(Count(ReadFile(game.UserFolder() + "game.log"),
                  "can't load user data: " + game.UserFolder() +
                      "save.tbl: not save data: `local` at line 2 \n"),
            1u);
}

// The user folder takes no log (a folder stands where game.log goes): the
// log goes to stderr, which says once why, and the game plays on to the menu.
// The sound device is closed on the way out (OpenAL's warnings on, to hear
// it complain).
TEST(GameStartMessages, ALogThatCannotBeOpenedGoesToStderrAndTheGamePlaysOn) {
  GameRun game;
  AppendFile(game.FirstScript(), kScreenLog);
  const std::string log = game.UserFolder() + "game.log";
  std::filesystem::create_directories(log);
  EXPECT_EQ(game.Run(100, {{"ALSOFT_LOGLEVEL", "2"}}), 0);
  const std::string err = game.Stderr();
  EXPECT_EQ(Count(err, "alc_cleanup"), 0u) << err;
  EXPECT_EQ(Count(err, "can't open log file " + log + ": Is a directory\n"), 1u) << err;
  EXPECT_EQ(Count(err, "can't open log file"), 1u) << err;
  EXPECT_EQ(Count(err, "\nConfig version: 1\n"), 1u) << err;
  EXPECT_EQ(Count(err, "Exception"), 0u) << err;
  EXPECT_EQ(ReadFile(game.UserFolder() + "screens"), "g_splash_screens -> g_main_screen\n");
}

// The user folder is read-only (a read-only file system, which refuses root
// too): the game starts, its log goes to stderr, which says once why, the
// returning player reaches the menu (which the first script chooses through
// a config write the disk does not take), and a save that fails there is
// told in the error box and the log. Nothing in the folder changes.
TEST(GameStartMessages, AReadOnlyUserFolderStartsTheGameAndAFailedSaveIsTold) {
  GameRun game;
  const std::string folder = game.UserFolder();
  const std::string screens = game.Home() + "/screens";
  AppendFile(game.FirstScript(), ScreenLogAt(screens));
  AppendFile(game.GameFolder() + "assets/data/scripts/screen_main.lua", SaveOnTheMenu("'x'"));
  const std::string config = ReadFile(game.InitialConfig());
  WriteFile(folder + "config.ini", config);

  std::string why;
  const pid_t pid = game.StartWithReadOnlyUserFolder(100, {}, &why);
  if (pid < 0) GTEST_SKIP() << "no read-only folder on this system: " << why;
  EXPECT_EQ(game.Wait(pid), 0);
  const std::string err = game.Stderr();
  EXPECT_EQ(Count(err, "can't open log file " + folder + "game.log: Read-only file system\n"), 1u)
      << err;
  EXPECT_EQ(Count(err, "can't open log file"), 1u) << err;
  EXPECT_EQ(Count(err, "Exception"), 0u) << err;
  EXPECT_EQ(ReadFile(screens), "g_splash_screens -> g_main_screen\n") << err;
  const std::string told =
      "can't save user data: " + folder + "save.tbl.tmp: Read-only file system";
  EXPECT_EQ(Count(err, "Error: " + told + "\n"), 1u) << err;
  EXPECT_EQ(Count(err, "\n" + told + "\n"), 1u) << err;

  std::vector<std::string> files;
  for (const auto& entry : std::filesystem::directory_iterator(folder))
    files.push_back(entry.path().filename().string());
  std::sort(files.begin(), files.end());
  EXPECT_EQ(files, (std::vector<std::string>{"config.ini", "save.tbl"}));
  EXPECT_EQ(ReadFile(folder + "save.tbl"), GameRun::kReturningSave);
  EXPECT_EQ(ReadFile(folder + "config.ini"), config);
}

// The splash video cannot be read (a folder stands in its place).
TEST(GameStartMessages, ASplashVideoThatCannotBeReadStopsWithItsPathAndReason) {
  GameRun game(GameRun::User::kNew);
  const std::string video = game.GameFolder() + "assets/video/splash.ogg";
  std::filesystem::remove(video);
  std::filesystem::create_directories(video);
  EXPECT_EQ(game.Run(60), 1);
  const std::string err = game.Stderr();
  EXPECT_EQ(FatalLine(err, "Exception: ", true),
            "Exception: src\\video(#):cannot open ogg-file assets/video/splash.ogg: Is a "
            "directory")
      << err;
  EXPECT_EQ(Count(err, "cannot open ogg-file"), 1u) << err;
  const std::string log = ReadFile(game.UserFolder() + "game.log");
  EXPECT_EQ(Count(log, "cannot open ogg-file assets/video/splash.ogg: Is a directory\n"), 1u)
      << log;
}
