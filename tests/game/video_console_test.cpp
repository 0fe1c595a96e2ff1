// The real program on the demo game: the splash video between the picture
// and the loading step, and the console opened with its key.
#include <gtest/gtest.h>

#include "game_run.h"

TEST(GameSplashVideo, TheVideoPlaysAfterThePicture) {
  GameRun game;
  const std::string shot = game.Home() + "/video.png";
  // The picture takes 1.5 s (15 frames); the video then shows one picture
  // per frame, its title whole from the fourth on.
  ASSERT_EQ(game.Run(24, {{"HARROWMERE_SNAPSHOT", shot}}), 0) << game.Stderr();
  const Picture picture = LoadPicture(shot);
  ASSERT_EQ(picture.width, 1024);
  // The night sky, the gold title over it and the dark water at the bottom.
  EXPECT_TRUE(NearColor(picture.At(900, 100), 0x191435, 16)) << Pixel(picture, 900, 100);
  EXPECT_TRUE(NearColor(picture.At(54, 170), 0xE2B42D, 24)) << Pixel(picture, 54, 170);
  EXPECT_TRUE(NearColor(picture.At(40, 740), 0x141839, 16)) << Pixel(picture, 40, 740);
}

TEST(GameConsole, TheGraveKeyOpensTheConsoleWhichRunsATypedCommand) {
  GameRun game;
  const std::string shot = game.Home() + "/console.png";
  const std::string typed = "`print 'hi from the console'\n";
  ASSERT_EQ(game.Run(5 + static_cast<int>(typed.size()) + 2,
                     {{"HARROWMERE_SNAPSHOT", shot}, {"HARROWMERE_TYPE", "5:" + typed}}),
            0)
      << game.Stderr();
  const std::string log = ReadFile(game.UserFolder() + "game.log");
  EXPECT_NE(log.find("print 'hi from the console'\nhi from the console\n"), std::string::npos)
      << log;
  const Picture picture = LoadPicture(shot);
  ASSERT_EQ(picture.width, 1024);
  // The top half is the console: black with green text.
  EXPECT_TRUE(NearColor(picture.At(1000, 100), 0x000000, 4)) << std::hex << picture.At(1000, 100);
  int green = 0;
  for (int y = 0; y < 384; ++y)
    for (int x = 0; x < 600; ++x) {
      const std::uint32_t p = picture.At(x, y);
      green += ((p >> 8) & 0xFF) > 160 && ((p >> 16) & 0xFF) < 80 && (p & 0xFF) < 80;
    }
  EXPECT_GT(green, 50);
}

TEST(GameSplashVideo, AClickSkipsTheVideo) {
  GameRun game;
  const std::string shot = game.Home() + "/skipped.png";
  // The video starts near frame 18 and may be skipped after 0.5 s.
  ASSERT_EQ(game.Run(28, {{"HARROWMERE_SNAPSHOT", shot}, {"HARROWMERE_CLICK", "24:500,400"}}), 0)
      << game.Stderr();
  const Picture picture = LoadPicture(shot);
  ASSERT_EQ(picture.width, 1024);
  // The loading step's black screen in place of the night sky.
  EXPECT_TRUE(NearColor(picture.At(900, 100), 0x000000, 6)) << std::hex << picture.At(900, 100);
  const std::string log = ReadFile(game.UserFolder() + "game.log");
  // The skip request is the click's handling: no warning for it.
  EXPECT_EQ(log.find("not handled click"), std::string::npos) << log;
}
