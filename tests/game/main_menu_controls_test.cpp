// The real program on the demo game: the main menu builds its title plate as
// image controls from its table.
#include <gtest/gtest.h>

#include "game_run.h"

TEST(GameMainMenu, TitleIsImageControls) {
  GameRun game;
  const std::string shot = game.Home() + "/menu.png";
  // Splash picture, video and loading, then the change to the menu.
  ASSERT_EQ(game.Run(83, {{"HARROWMERE_SNAPSHOT", shot}}), 0) << game.Stderr();
  const Picture picture = LoadPicture(shot);
  ASSERT_EQ(picture.width, 1024);
  // The plate's red middle, its gold frame, and the coin nested at its left end.
  EXPECT_TRUE(NearColor(picture.At(512, 64), 0xB42828)) << std::hex << picture.At(512, 64);
  EXPECT_TRUE(NearColor(picture.At(385, 41), 0xE6B428)) << std::hex << picture.At(385, 41);
  EXPECT_FALSE(NearColor(picture.At(408, 64), 0xB42828, 30)) << std::hex << picture.At(408, 64);
  EXPECT_TRUE(NearColor(picture.At(460, 64), 0xB42828)) << std::hex << picture.At(460, 64);
  const std::string log = ReadFile(game.UserFolder() + "game.log");
  EXPECT_EQ(log.find("skipped"), std::string::npos) << log;
}
