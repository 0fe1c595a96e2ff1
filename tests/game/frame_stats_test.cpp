// The real program's frame statistics (HARROWMERE_FRAME_STATS): one line a
// frame with its number, the main thread's time and the wall time.
#include <gtest/gtest.h>

#include <regex>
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
  const std::regex form(R"((\d+) (\d+\.\d{3}) (\d+\.\d{3}))");
  std::string line;
  int count = 0;
  while (std::getline(lines, line)) {
    std::smatch parts;
    ASSERT_TRUE(std::regex_match(line, parts, form)) << line;
    EXPECT_EQ(std::stoi(parts[1]), count) << text;
    // The main thread cannot run longer than the frame lasts.
    EXPECT_LE(std::stod(parts[2]), std::stod(parts[3]) + 0.5) << line;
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
