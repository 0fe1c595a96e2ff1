// The engine log opened as every file is: a pipe or a folder in the log's
// place holds nothing up; the lines go to stderr, after one line saying why.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "sdl/engine_log.h"
#include "temp_folder.h"

namespace {

TEST(EngineLogFile, ALogThatIsNoFileGoesToStderrSayingWhyOnce) {
  TempFolder folder;
  const std::string pipe = folder.Path("pipe.log");
  ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
  std::filesystem::create_directories(folder.Path("folder.log"));
  const struct {
    const char* name;
    std::string path;
    bool reader;  // something reads the pipe: it is still no log file
    std::string why;
  } cases[] = {
      {"a pipe", pipe, false, "not a regular file"},
      {"a pipe someone reads", pipe, true, "not a regular file"},
      {"a folder", folder.Path("folder.log"), false, "Is a directory"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const int reader = c.reader ? open(pipe.c_str(), O_RDONLY | O_NONBLOCK) : -1;
    engine::EngineLog log;
    log.Write("before the file");
    testing::internal::CaptureStderr();
    log.SetFile(c.path);
    log.Write("after it");
    EXPECT_FALSE(log.WritesToFile());
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "can't open log file " + c.path + ": " + c.why + "\nbefore the file\nafter it\n");
    if (reader >= 0) {
      char byte;
      EXPECT_LE(read(reader, &byte, 1), 0);  // nothing went into the pipe
      close(reader);
    }
  }
}

// A log file is fresh each run and keeps what is appended to it.
TEST(EngineLogFile, ARegularLogIsEmptiedThenAppendedTo) {
  TempFolder folder;
  const std::string path = folder.Write("game.log", "the last run\n");
  {
    engine::EngineLog log;
    log.Write("waiting");
    log.SetFile(path);
    EXPECT_TRUE(log.WritesToFile());
    log.Write("written");
  }
  EXPECT_EQ(TempFolder::Read(path), "waiting\nwritten\n");
}

}  // namespace
