// The real program on the demo game: the main menu builds its title plate and
// pictures as image controls from its table.
#include <gtest/gtest.h>

#include "game_run.h"

TEST(GameMainMenu, TitleAndPicturesAreImageControls) {
  GameRun game;
  const std::string shot = game.Home() + "/menu.png";
  ASSERT_EQ(game.Run(70, {{"HARROWMERE_SNAPSHOT", shot}}), 0) << game.Stderr();
  const Picture picture = LoadPicture(shot);
  ASSERT_EQ(picture.width, 1024);
  // The plate's red middle, its gold frame, and the coin nested at its left end.
  EXPECT_TRUE(NearColor(picture.At(512, 64), 0xB42828)) << std::hex << picture.At(512, 64);
  EXPECT_TRUE(NearColor(picture.At(385, 41), 0xE6B428)) << std::hex << picture.At(385, 41);
  EXPECT_FALSE(NearColor(picture.At(408, 64), 0xB42828, 30)) << std::hex << picture.At(408, 64);
  EXPECT_TRUE(NearColor(picture.At(460, 64), 0xB42828)) << std::hex << picture.At(460, 64);
  // The two button pictures: the normal and the lit state.
  const std::uint32_t play = picture.At(512, 576) & 0xFFFFFF;
  const std::uint32_t exit = picture.At(512, 626) & 0xFFFFFF;
  EXPECT_TRUE(NearColor(play, 0x4A2F16, 20)) << std::hex << play;
  EXPECT_TRUE(NearColor(exit, 0xAB7A2D, 30)) << std::hex << exit;
  const std::string log = ReadFile(game.UserFolder() + "game.log");
  EXPECT_EQ(log.find("skipped"), std::string::npos) << log;
}
