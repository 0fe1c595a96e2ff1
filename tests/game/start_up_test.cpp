// The real program on the demo game, headless: start-up, the user folder,
// the splash picture, the main screen, closing and the single instance.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>

#include <chrono>
#include <thread>
#include <filesystem>

#include "game_run.h"
#include "game_scripts.h"
#include "support/sanitizer_build.h"

namespace {

// The main screen marks itself once it is the current screen.
void MarkMainScreenShown(const GameRun& game) {
  AppendFile(game.FirstScript(), R"(
function Test_OnMainFadeIn()
  io.open(hge.get_path_to_user_data() .. "main_shown", "wb"):close()
end
)");
  AppendFile(game.GameFolder() + "assets/data/scripts/screen_main.lua",
             "\ng_main_screen.on_fade_in = \"Test_OnMainFadeIn\"\n");
}

std::size_t Find(const std::string& text, const std::string& part) { return text.find(part); }

}  // namespace

TEST(GameStartUp, NewUserGetsFolderConfigAndLogInStartUpOrder) {
  GameRun game(GameRun::User::kNew);
  ASSERT_EQ(game.Run(5), 0) << game.Stderr();
  const std::string folder = game.UserFolder();
  EXPECT_EQ(ReadFile(folder + "config.ini"), ReadFile(game.InitialConfig()));
  const std::string log = ReadFile(folder + "game.log");
  const std::size_t version = Find(log, "exe version: ");
  const std::size_t build = Find(log, "exe build: ");
  const std::size_t config = Find(log, "Config version: 1");
  ASSERT_NE(version, std::string::npos) << log;
  ASSERT_NE(build, std::string::npos) << log;
  ASSERT_NE(config, std::string::npos) << log;
  EXPECT_LT(version, build);
  EXPECT_LT(build, config);
  // The packs are missing in the demo: noted before the log file exists,
  // in it all the same and first.
  EXPECT_EQ(log.find("pack assets.pak not found"), 0u) << log;
  EXPECT_EQ(game.Stderr(), "");
}

TEST(GameStartUp, SplashPictureIsDrawnOverTheWholeScreen) {
  GameRun game;
  const std::string shot = game.Home() + "/splash.png";
  // 0.5 s fade-in, then 0.5 s fully shown: the tenth frame shows it whole.
  ASSERT_EQ(game.Run(10, {{"HARROWMERE_SNAPSHOT", shot}}), 0) << game.Stderr();
  const Picture picture = LoadPicture(shot);
  ASSERT_EQ(picture.width, 1024);
  ASSERT_EQ(picture.height, 768);
  // The title in gold over the night sky, the moon at the top right and the
  // mere below.
  EXPECT_TRUE(NearColor(picture.At(150, 240), 0xE6B428)) << Pixel(picture, 150, 240);
  EXPECT_TRUE(NearColor(picture.At(800, 140), 0xFAF0CD)) << Pixel(picture, 800, 140);
  EXPECT_TRUE(NearColor(picture.At(100, 100), 0x362846)) << Pixel(picture, 100, 100);
  EXPECT_TRUE(NearColor(picture.At(900, 650), 0x2D294E)) << Pixel(picture, 900, 650);
}

TEST(GameStartUp, SplashFadesInFromBlack) {
  GameRun game;
  const std::string shot = game.Home() + "/fade.png";
  ASSERT_EQ(game.Run(1, {{"HARROWMERE_SNAPSHOT", shot}, {"HARROWMERE_FRAME_TIME", "0.02"}}), 0)
      << game.Stderr();
  const Picture picture = LoadPicture(shot);
  ASSERT_EQ(picture.width, 1024);
  // One frame of 0.02 s into a 0.5 s fade: nearly black.
  EXPECT_TRUE(NearColor(picture.At(512, 384), 0x000000, 20)) << std::hex << picture.At(512, 384);
}

TEST(GameStartUp, LoadingStepLeadsToTheMainScreen) {
  GameRun game;
  AppendFile(game.FirstScript(), kScreenMarkers);
  const std::string shot = game.Home() + "/main.png";
  // Splash 1.5 s, the video 13 frames, loading 18 frames, the loading's last
  // look held 0.7 s, then a change with two 0.5 s fades.
  ASSERT_EQ(game.Run(83, {{"HARROWMERE_SNAPSHOT", shot}}), 0) << game.Stderr();
  EXPECT_TRUE(Exists(game.UserFolder() + "screen_g_main_screen"));
  const Picture picture = LoadPicture(shot);
  ASSERT_EQ(picture.width, 1024);
  // The main menu's backdrop: gold frame, dark hills at the bottom.
  EXPECT_TRUE(NearColor(picture.At(6, 384), 0xE6B428)) << std::hex << picture.At(6, 384);
  EXPECT_TRUE(NearColor(picture.At(512, 700), 0x19231E)) << std::hex << picture.At(512, 700);
}

// A change the first script asks for at its top level, before any screen
// runs, waits for the splash screen's own change and then takes the game
// where it leads; the menu is drawn. For a returning player the splash goes
// there anyway (one change); a new player's goes to the intro first.
TEST(GameStartUp, AChangeAskedByTheFirstScriptWaitsForTheSplash) {
  const struct {
    const char* what;
    GameRun::User user;
    const char* changes;
  } cases[] = {
      {"returning player", GameRun::User::kReturning, "g_splash_screens -> g_main_screen\n"},
      {"new player", GameRun::User::kNew,
       "g_splash_screens -> g_intro_screen\ng_intro_screen -> g_main_screen\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    GameRun game(c.user);
    AppendFile(game.FirstScript(), std::string(kScreenLog) + "\nhge.fade(\"g_main_screen\")\n");
    const std::string shot = game.Home() + "/main.png";
    ASSERT_EQ(game.Run(150, {{"HARROWMERE_SNAPSHOT", shot}}), 0) << game.Stderr();
    EXPECT_EQ(ReadFile(game.UserFolder() + "screens"), c.changes);
    const Picture picture = LoadPicture(shot);
    ASSERT_EQ(picture.width, 1024);
    EXPECT_TRUE(NearColor(picture.At(6, 384), 0xE6B428)) << std::hex << picture.At(6, 384);
    EXPECT_TRUE(NearColor(picture.At(512, 700), 0x19231E)) << std::hex << picture.At(512, 700);
  }
}

TEST(GameStartUp, ScriptErrorEndsWithItsTextOnStderrAndFailure) {
  GameRun game;
  AppendFile(game.FirstScript(), "\nerror('demo script is broken')\n");
  EXPECT_NE(game.Run(5), 0);
  const std::string err = game.Stderr();
  EXPECT_NE(err.find("Exception: "), std::string::npos) << err;
  EXPECT_NE(err.find("demo script is broken"), std::string::npos) << err;
}

// The old version's tables go aside, whole, numbered as damaged saves are:
// the player starts anew (told so first) and can still take an old save
// back by hand.
TEST(GameConfig, VersionChangeKeepsTheOldSavesAsideAndReplacesTheUserConfig) {
  GameRun game;
  AppendFile(game.FirstScript(), kScreenLog);
  const std::string folder = game.UserFolder();
  WriteFile(folder + "config.ini", "[game]\nversion = \"0\"\n");
  WriteFile(folder + "extra.tbl", "x = 1\n");
  WriteFile(folder + "extra.tbl.old", "x = 0\n");
  WriteFile(folder + "notes.txt", "kept\n");
  ASSERT_EQ(game.Run(70), 0) << game.Stderr();
  EXPECT_EQ(WithoutScreenAfterSplash(ReadFile(folder + "config.ini")),
            WithoutScreenAfterSplash(ReadFile(game.InitialConfig())));
  EXPECT_FALSE(Exists(folder + "extra.tbl"));
  EXPECT_EQ(ReadFile(folder + "save.tbl.old"), GameRun::kReturningSave);
  EXPECT_EQ(ReadFile(folder + "extra.tbl.old"), "x = 1\n");
  EXPECT_EQ(ReadFile(folder + "extra.tbl.old.1"), "x = 0\n");
  EXPECT_EQ(ReadFile(folder + "notes.txt"), "kept\n");
  EXPECT_EQ(ReadFile(folder + "screens"), "g_splash_screens -> g_save_notice_screen\n");
  const std::string log = ReadFile(folder + "game.log");
  for (const char* line : {"Config version changed: save.tbl kept as save.tbl.old\n",
                           "Config version changed: extra.tbl kept as extra.tbl.old\n",
                           "Config version: 1\n"})
    EXPECT_NE(log.find(line), std::string::npos) << line << log;

  // The next start finds the versions equal and keeps everything; the old
  // save taken back makes a returning player again.
  std::filesystem::rename(folder + "save.tbl.old", folder + "save.tbl");
  AppendFile(folder + "config.ini", "\n[mine]\nkey = 1\n");
  std::remove((folder + "screens").c_str());
  ASSERT_EQ(game.Run(70), 0) << game.Stderr();
  EXPECT_EQ(ReadFile(folder + "save.tbl"), GameRun::kReturningSave);
  EXPECT_EQ(ReadFile(folder + "extra.tbl.old"), "x = 1\n");
  EXPECT_NE(ReadFile(folder + "config.ini").find("[mine]"), std::string::npos);
  EXPECT_EQ(ReadFile(folder + "screens"), "g_splash_screens -> g_main_screen\n");
}

// Two version changes with one start between: the first change's tables
// are still there after the second, and the real progress comes back when
// the player takes it back by hand.
TEST(GameConfig, ASecondVersionChangeKeepsTheFirstChangesTables) {
  GameRun game;
  AppendFile(game.FirstScript(), kScreenLog);
  const std::string folder = game.UserFolder();
  const std::string progress = "g_user_data = { intro_seen = true, money = 150 }\n";
  WriteFile(folder + "save.tbl", progress);
  const std::string input = game.Home() + "/input.txt";
  WriteFile(input, "100 click left 512 540\n");  // the notice read
  for (const char* version : {"0", "0.5"}) {
    SCOPED_TRACE(version);
    WriteFile(folder + "config.ini", std::string("[game]\nversion = \"") + version + "\"\n");
    // Long enough for the news and the new player's intro, whose end saves.
    ASSERT_EQ(game.Run(320, {{"HARROWMERE_INPUT", input}}), 0) << game.Stderr();
    EXPECT_EQ(WithoutScreenAfterSplash(ReadFile(folder + "config.ini")),
              WithoutScreenAfterSplash(ReadFile(game.InitialConfig())));
    EXPECT_NE(ReadFile(folder + "save.tbl").find("[\"intro_seen\"] = true"), std::string::npos);
  }
  // The start between the changes wrote a new player's save; the second
  // change kept it beside the real one.
  EXPECT_EQ(ReadFile(folder + "save.tbl.old.1"), progress);
  EXPECT_NE(ReadFile(folder + "save.tbl.old").find("[\"intro_seen\"] = true"),
            std::string::npos);
  EXPECT_NE(ReadFile(folder + "save.tbl.old"), progress);

  std::filesystem::rename(folder + "save.tbl.old.1", folder + "save.tbl");
  std::remove((folder + "screens").c_str());
  ASSERT_EQ(game.Run(70), 0) << game.Stderr();
  EXPECT_EQ(ReadFile(folder + "screens"), "g_splash_screens -> g_main_screen\n");
}

TEST(GameConfig, MissingSaveTableResetsTheUserConfig) {
  GameRun game(GameRun::User::kNew);
  const std::string folder = game.UserFolder();
  WriteFile(folder + "config.ini", ReadFile(game.InitialConfig()) + "\n[mine]\nkey = 1\n");
  ASSERT_EQ(game.Run(3), 0) << game.Stderr();
  EXPECT_EQ(ReadFile(folder + "config.ini"), ReadFile(game.InitialConfig()));
}

TEST(GameConfig, OldSaveFolderIsCopiedWithoutOverwriting) {
  GameRun game(GameRun::User::kNew);
  const std::string config = ReadFile(game.InitialConfig());
  WriteFile(game.InitialConfig(), "[game]\nold_save_folder_copy_from = \"Old Demo\"\n" +
                                      config.substr(config.find("[game]") + 6));
  const std::string old = game.Home() + "/Vorrin/Old Demo/";
  const std::string oldSave = "g_user_data = { intro_seen = true, money = 7 }\n";
  WriteFile(old + "save.tbl", oldSave);
  WriteFile(old + "config.ini", "[game]\nversion = \"1\"\n");
  // What is no file there is left: a pipe with no writer holds no start.
  ASSERT_EQ(mkfifo((old + "save.tbl.pipe").c_str(), 0600), 0);
  std::filesystem::create_directories(old + "screens.folder");
  WriteFile(game.UserFolder() + "config.ini",
            ReadFile(game.InitialConfig()) + "\n[mine]\nkey = 1\n");
  ASSERT_EQ(game.Run(3), 0) << game.Stderr();
  EXPECT_EQ(ReadFile(game.UserFolder() + "save.tbl"), oldSave);
  EXPECT_NE(ReadFile(game.UserFolder() + "config.ini").find("[mine]"), std::string::npos);
  EXPECT_FALSE(std::filesystem::exists(game.UserFolder() + "save.tbl.pipe"));
  EXPECT_FALSE(std::filesystem::exists(game.UserFolder() + "screens.folder"));
}

TEST(GameStartUp, WithoutSplashSettingsTheMainScreenComesAtOnce) {
  GameRun game;
  AppendFile(game.FirstScript(), kScreenMarkers);
  std::string config = ReadFile(game.InitialConfig());
  const std::string key = "lua_file = \"assets/data/scripts/splash.lua\"";
  ASSERT_NE(config.find(key), std::string::npos);
  config.replace(config.find(key), key.size(), "lua_file = \"\"");
  WriteFile(game.InitialConfig(), config);
  ASSERT_EQ(game.Run(3), 0) << game.Stderr();
  EXPECT_TRUE(Exists(game.UserFolder() + "screen_g_main_screen"));
  EXPECT_NE(ReadFile(game.UserFolder() + "game.log").find("WARNING: splash screen not set"),
            std::string::npos);
}

TEST(GameExit, CloseOnTheMainScreenRunsTheExitHandlerWhichSavesAndCloses) {
  GameRun game;
  MarkMainScreenShown(game);
  AppendFile(game.FirstScript(), R"(
function CommonInterface_OnGameWindowClose()
  io.open(hge.get_path_to_user_data() .. "handler_called", "wb"):close()
  SaveUserData()
  hge.close_window(true)
end
)");
  const pid_t pid = game.Start(100000);
  ASSERT_GT(pid, 0);
  ASSERT_TRUE(game.WaitForFile(game.UserFolder() + "main_shown"));
  kill(pid, SIGTERM);  // SDL turns it into a quit request
  EXPECT_EQ(game.Wait(pid), 0) << game.Stderr();
  EXPECT_TRUE(Exists(game.UserFolder() + "handler_called"));
  EXPECT_NE(ReadFile(game.UserFolder() + "save.tbl").find("g_user_data = "), std::string::npos);
}

// A normal run: measured frame time, no frame limit, no vsync. The driver
// must not queue frames without bound, and a close request ends the process
// promptly whatever the driver still holds.
TEST(GameExit, NormalRunStaysFlatInMemoryAndEndsPromptlyOnAClose) {
  GameRun game;
  MarkMainScreenShown(game);
  const pid_t pid = game.Start(0, {{"HARROWMERE_FRAMES", ""}, {"HARROWMERE_FRAME_TIME", ""}});
  ASSERT_GT(pid, 0);
  ASSERT_TRUE(game.WaitForFile(game.UserFolder() + "main_shown"));
  std::this_thread::sleep_for(std::chrono::milliseconds(500));
  const long before = ResidentKiB(pid);
  std::this_thread::sleep_for(std::chrono::seconds(3));
  [[maybe_unused]] const long after = ResidentKiB(pid);
  ASSERT_GT(before, 0);
  // Hundreds of frames in between; each queued one would keep about 150 KB.
  // The sanitizers hold freed memory back (AddressSanitizer's quarantine) or keep
  // shadow memory of their own, so resident memory only says something about the
  // driver in a plain build.
#if !defined(HARROWMERE_ADDRESS_SANITIZER) && !defined(HARROWMERE_THREAD_SANITIZER)
  EXPECT_LT(after - before, 16 * 1024) << before << " KiB, then " << after << " KiB";
#endif

  // A driver that played out its queue first would run on for many seconds;
  // the bound is loose so that a loaded machine does not fail the test.
  kill(pid, SIGTERM);
  EXPECT_EQ(game.WaitAtMost(pid, 5.0), 0) << game.Stderr();
  EXPECT_TRUE(Exists(game.UserFolder() + "save.tbl"));
}

TEST(GameExit, WithoutAHandlerCloseSavesDirectly) {
  GameRun game;
  MarkMainScreenShown(game);
  const std::string config = ReadFile(game.InitialConfig());
  const std::string key = "exit_game_window_handler = \"CommonInterface_OnGameWindowClose\"";
  ASSERT_NE(config.find(key), std::string::npos);
  std::string edited = config;
  edited.replace(edited.find(key), key.size(), "exit_game_window_handler = \"\"");
  WriteFile(game.InitialConfig(), edited);
  const pid_t pid = game.Start(100000);
  ASSERT_GT(pid, 0);
  ASSERT_TRUE(game.WaitForFile(game.UserFolder() + "main_shown"));
  kill(pid, SIGTERM);
  EXPECT_EQ(game.Wait(pid), 0) << game.Stderr();
  EXPECT_TRUE(Exists(game.UserFolder() + "save.tbl"));
}

TEST(GameExit, CloseOnTheSplashQuitsAtOnceWithoutSaving) {
  GameRun game(GameRun::User::kNew);
  const pid_t pid = game.Start(100000, {{"HARROWMERE_FRAME_TIME", "0.001"}});
  ASSERT_GT(pid, 0);
  ASSERT_TRUE(game.WaitForEngine());
  kill(pid, SIGTERM);
  EXPECT_EQ(game.Wait(pid), 0) << game.Stderr();
  EXPECT_FALSE(Exists(game.UserFolder() + "save.tbl"));
}

TEST(GameInstance, SecondStartEndsAtOnceWhileTheFirstRuns) {
  GameRun game;
  const pid_t first = game.Start(100000, {{"HARROWMERE_FRAME_TIME", "0.001"}});
  ASSERT_GT(first, 0);
  ASSERT_TRUE(game.WaitForEngine());
  const std::string log = ReadFile(game.UserFolder() + "game.log");
  EXPECT_EQ(game.Run(100000), 0);
  // The second copy built nothing: the first one's log is untouched, and it
  // printed nothing (the packs it runs without are the first one's news).
  EXPECT_EQ(ReadFile(game.UserFolder() + "game.log").substr(0, log.size()), log);
  EXPECT_EQ(game.Stderr(), "");
  kill(first, SIGTERM);
  EXPECT_EQ(game.Wait(first), 0);
}

// The save at the close fails: the player is told (the error box, with the
// path and the reason), and the game closes as it would have.
TEST(GameExit, ASaveThatCannotBeWrittenAtTheCloseIsToldWithItsPathAndReason) {
  GameRun game;
  MarkMainScreenShown(game);
  // A folder where the save's temporary file goes: no write can succeed.
  std::filesystem::create_directories(game.UserFolder() + "save.tbl.tmp");
  const pid_t pid = game.Start(100000);
  ASSERT_GT(pid, 0);
  ASSERT_TRUE(game.WaitForFile(game.UserFolder() + "main_shown"));
  kill(pid, SIGTERM);
  EXPECT_EQ(game.Wait(pid), 0);
  const std::string err = game.Stderr();
  EXPECT_EQ(Count(err, "Error: can't save user data: " + game.UserFolder() +
                           "save.tbl.tmp: Is a directory\n"),
            1u)
      << err;
  EXPECT_EQ(Count(err, "Exception"), 0u) << err;
  // The old save stays whole.
  EXPECT_EQ(ReadFile(game.UserFolder() + "save.tbl"), GameRun::kReturningSave);
}
