// The real program's frame statistics (HARROWMERE_FRAME_STATS): one line a
// frame with its number, the main thread's time and the wall time.
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "game_run.h"

namespace {

TEST(GameFrameStats, OneLineAFrameWithItsNumberAndTimes) {
  GameRun game;
  const std::string stats = game.Home() + "/frames.txt";
  ASSERT_EQ(game.Run(12, {{"HARROWMERE_FRAME_STATS", stats}}), 0) << game.Stderr();
  const std::string text = ReadFile(stats);
  std::istringstream lines(text);
  std::string line;
  int count = 0;
  while (std::getline(lines, line)) {
    // "FRAME MAIN_MS WALL_MS": a whole number, then two with three decimals.
    std::istringstream fields(line);
    std::string frame, main, wall, more;
    ASSERT_TRUE(fields >> frame >> main >> wall) << line;
    EXPECT_FALSE(fields >> more) << line;
    EXPECT_EQ(frame, std::to_string(count)) << text;
    for (const std::string& ms : {main, wall}) {
      const std::size_t point = ms.find('.');
      EXPECT_TRUE(point != std::string::npos && point > 0 && ms.size() == point + 4 &&
                  ms.find_first_not_of("0123456789.") == std::string::npos)
          << line;
    }
    // The main thread cannot run longer than the frame lasts.
    EXPECT_LE(std::stod(main), std::stod(wall) + 0.5) << line;
    ++count;
  }
  EXPECT_EQ(count, 12) << text;
}

TEST(GameFrameStats, AFileThatCannotBeWrittenIsLoggedAndTheGameRuns) {
  GameRun game;
  const std::string stats = game.Home() + "/no folder/frames.txt";
  ASSERT_EQ(game.Run(3, {{"HARROWMERE_FRAME_STATS", stats}}), 0) << game.Stderr();
  const std::string log = ReadFile(game.UserFolder() + "game.log");
  EXPECT_NE(log.find("Can't write frame statistics to " + stats + ": No such file or directory"),
            std::string::npos)
      << log;
}

}  // namespace
