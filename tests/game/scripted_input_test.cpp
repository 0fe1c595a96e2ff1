// The real program on the demo game, played by a timed input file
// (HARROWMERE_INPUT): mouse and keyboard reach the screens as a user's would.
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "game_run.h"
#include "game_scripts.h"

namespace {

// Every screen change, in order, into the user folder.
// The menu is in by frame 83 (splash picture, video, loading, fade).
TEST(GameScriptedInput, ThePlayerPageTakesAClickedAndTypedNameThenQuitSaves) {
  GameRun game;
  AppendFile(game.FirstScript(), kScreenLog);
  const std::string input = game.Home() + "/input.txt";
  WriteFile(input, R"(# Player, the name field, a name and Enter (it saves), Back.
90 click left 512 380
12s click left 500 234
12.5s type Ann\n
15s click left 577 500
# Quit asks first; Yes leaves through the exit handler, which saves.
18s click left 512 616
20s click left 422 396
)");
  ASSERT_EQ(game.Run(400, {{"HARROWMERE_INPUT", input}}), 0) << game.Stderr();
  EXPECT_EQ(ReadFile(game.UserFolder() + "screens"),
            "g_splash_screens -> g_main_screen\n"
            "g_main_screen -> g_player_screen\n"
            "g_player_screen -> g_main_screen\n");
  // Only the quit dialog's Yes saves: the run ended there, not at its frame limit.
  const std::string save = ReadFile(game.UserFolder() + "save.tbl");
  EXPECT_NE(save.find("[\"player_name\"] = \"Ann\""), std::string::npos) << save;
}

TEST(GameScriptedInput, TheMouseOverAButtonLightsIt) {
  GameRun game;
  const std::string input = game.Home() + "/input.txt";
  const std::string shot = game.Home() + "/hover.png";
  WriteFile(input, "88 move 512 440\n");
  ASSERT_EQ(game.Run(92, {{"HARROWMERE_INPUT", input}, {"HARROWMERE_SNAPSHOT", shot}}), 0)
      << game.Stderr();
  const Picture picture = LoadPicture(shot);
  ASSERT_EQ(picture.width, 1024);
  // Play lit, Options beside it still the plain brown face.
  EXPECT_FALSE(NearColor(picture.At(440, 440), 0x4B2F17, 30)) << Pixel(picture, 440, 440);
  EXPECT_GT((picture.At(440, 440) >> 16) & 0xFF, 0x90u) << Pixel(picture, 440, 440);
  EXPECT_TRUE(NearColor(picture.At(440, 500), 0x4B2F17, 30)) << Pixel(picture, 440, 500);
}

// F1 on the menu shows the credits: a page whose title plate blinks into view
// at its top, over lines of text.
TEST(GameScriptedInput, F1ShowsTheCredits) {
  GameRun game;
  AppendFile(game.FirstScript(), kScreenLog);
  const std::string input = game.Home() + "/input.txt";
  const std::string shot = game.Home() + "/credits.png";
  WriteFile(input, "90 key F1\n");
  ASSERT_EQ(game.Run(135, {{"HARROWMERE_INPUT", input}, {"HARROWMERE_SNAPSHOT", shot}}), 0)
      << game.Stderr();
  EXPECT_EQ(ReadFile(game.UserFolder() + "screens"),
            "g_splash_screens -> g_main_screen\n"
            "g_main_screen -> g_credits_screen\n");
  const Picture picture = LoadPicture(shot);
  ASSERT_EQ(picture.width, 1024);
  EXPECT_TRUE(NearColor(picture.At(512, 116), 0xB42828)) << Pixel(picture, 512, 116);
  EXPECT_FALSE(NearColor(picture.At(512, 64), 0xB42828, 30)) << Pixel(picture, 512, 64);
  EXPECT_GT(CountNear(picture, 262, 190, 762, 510, 0xFFFFFF, 40), 1500);
  const std::string config = ReadFile(game.UserFolder() + "config.ini");
  EXPECT_NE(config.find("credits_seen=1"), std::string::npos) << config;
}

TEST(GameScriptedInput, EscapeLeavesTheCredits) {
  GameRun game;
  AppendFile(game.FirstScript(), kScreenLog);
  const std::string input = game.Home() + "/input.txt";
  WriteFile(input, "90 key F1\n130 key Escape\n");
  ASSERT_EQ(game.Run(160, {{"HARROWMERE_INPUT", input}}), 0) << game.Stderr();
  EXPECT_EQ(ReadFile(game.UserFolder() + "screens"),
            "g_splash_screens -> g_main_screen\n"
            "g_main_screen -> g_credits_screen\n"
            "g_credits_screen -> g_main_screen\n");
}

// The bad line's place and reason are the whole message: nothing starts, so
// no start-up failure follows it.
TEST(GameScriptedInput, ABadInputFileStopsTheStartWithItsLine) {
  GameRun game;
  const std::string input = game.Home() + "/input.txt";
  WriteFile(input, "90 click left 512 380\n91 jump\n");
  EXPECT_EQ(game.Run(20, {{"HARROWMERE_INPUT", input}}), 1);
  EXPECT_EQ(game.Stderr(), input + ":2: unknown action 'jump'\n");
  EXPECT_FALSE(Exists(game.UserFolder() + "game.log"));
}

}  // namespace
