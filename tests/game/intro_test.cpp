// The demo's comics intro, run as the real program: a new player's first
// start shows it between the splash and the main menu, the save data keeps
// that it was seen, and later starts go straight to the menu.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "game_run.h"
#include "game_scripts.h"

namespace {

// Every screen change, in order, into the user folder.
const char kToIntro[] = "g_splash_screens -> g_intro_screen\n";
const char kIntroToMenu[] = "g_intro_screen -> g_main_screen\n";
const char kToMenu[] = "g_splash_screens -> g_main_screen\n";

// The splash is over by frame 78; the intro runs about 10 s after it.
constexpr int kIntroMidway = 100;
constexpr int kIntroOver = 200;

}  // namespace

TEST(DemoIntro, NewPlayerSeesTheIntroOnceThenTheMenuComesFirst) {
  GameRun game(GameRun::User::kNew);
  AppendFile(game.FirstScript(), kScreenLog);
  const std::string folder = game.UserFolder();
  const std::string shot = game.Home() + "/intro.png";

  // Left midway the intro counts as unseen.
  ASSERT_EQ(game.Run(kIntroMidway, {{"HARROWMERE_SNAPSHOT", shot}}), 0) << game.Stderr();
  EXPECT_EQ(ReadFile(folder + "screens"), kToIntro);
  EXPECT_EQ(ReadFile(folder + "save.tbl").find("intro_seen\"] = true"), std::string::npos);
  const Picture picture = LoadPicture(shot);
  ASSERT_EQ(picture.width, 1024);
  // The comics page and the day strip's sky.
  EXPECT_TRUE(NearColor(picture.At(90, 160), 0x2D1E12, 20)) << std::hex << picture.At(90, 160);
  EXPECT_TRUE(NearColor(picture.At(450, 400), 0x6EAAE6, 20)) << std::hex << picture.At(450, 400);

  std::remove((folder + "screens").c_str());
  ASSERT_EQ(game.Run(kIntroOver), 0) << game.Stderr();
  EXPECT_EQ(ReadFile(folder + "screens"), std::string(kToIntro) + kIntroToMenu);
  const std::string save = ReadFile(folder + "save.tbl");
  EXPECT_NE(save.find("[\"intro_seen\"] = true"), std::string::npos) << save;

  std::remove((folder + "screens").c_str());
  ASSERT_EQ(game.Run(83), 0) << game.Stderr();
  EXPECT_EQ(ReadFile(folder + "screens"), kToMenu);
  const std::string log = ReadFile(folder + "game.log");
  EXPECT_EQ(log.find("can't load user data"), std::string::npos) << log;
}

// Clicks skip the strips' fades, the typing and the waits: the menu comes
// long before the intro's own end.
TEST(DemoIntro, ClicksSkipThroughTheIntro) {
  GameRun game(GameRun::User::kNew);
  AppendFile(game.FirstScript(), kScreenLog);
  const std::string input = game.Home() + "/input.txt";
  std::string clicks;
  for (int frame = 86; frame < 130; frame += 3)
    clicks += std::to_string(frame) + " click left 512 400\n";
  WriteFile(input, clicks);
  ASSERT_EQ(game.Run(140, {{"HARROWMERE_INPUT", input}}), 0) << game.Stderr();
  EXPECT_EQ(ReadFile(game.UserFolder() + "screens"), std::string(kToIntro) + kIntroToMenu);
}

// A save holding only some fields keeps the initial data for the others: a
// save from before the intro existed still shows it.
TEST(DemoIntro, PartialSaveKeepsTheInitialDataForTheRest) {
  GameRun game(GameRun::User::kNew);
  WriteFile(game.UserFolder() + "save.tbl", "g_user_data = { player_name = \"Ann\" }\n");
  AppendFile(game.FirstScript(), kScreenLog);
  AppendFile(game.FirstScript(), R"(
local file = io.open(hge.get_path_to_user_data() .. "loaded", "wb")
file:write(tostring(g_user_data.intro_seen), " ", tostring(g_user_data.player_name))
file:close()
)");
  ASSERT_EQ(game.Run(83), 0) << game.Stderr();
  EXPECT_EQ(ReadFile(game.UserFolder() + "loaded"), "false Ann");
  EXPECT_EQ(ReadFile(game.UserFolder() + "screens"), kToIntro);
}
