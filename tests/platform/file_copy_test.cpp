// A copy of a file that anything may stand in place of, at either end and at
// any moment: only a regular file is read and written, nothing is waited
// for, and each failure names the file and the system's reason.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>

#include "file_copy.h"
#include "support/file_size_limit.h"
#include "support/file_text.h"
#include "support/scratch_folder.h"

namespace file_copy_cases {

// What stands at a path, as the tests compare it.
std::string StandingAt(const std::string& path) {
  struct stat info;
  if (lstat(path.c_str(), &info) != 0) return "nothing";
  if (S_ISLNK(info.st_mode))
    return "a link to " + StandingAt(std::filesystem::read_symlink(path).string());
  if (S_ISDIR(info.st_mode)) return "a folder";
  if (S_ISFIFO(info.st_mode)) return "a pipe";
  char mode[8];
  std::snprintf(mode, sizeof mode, "%04o", static_cast<unsigned>(info.st_mode & 07777));
  return std::string("a file (") + mode + "): " + ReadWholeFile(path);
}

// Every end of a copy against what may stand there: the result, the whole
// failure text and what each end holds after it.
TEST(FileCopy, WhatStandsAtEitherEndIsToldWithItsPathAndReason) {
  ScratchFolder folder;
  const std::string save = folder.Write("old/save.tbl", "the save");
  ASSERT_EQ(chmod(save.c_str(), 0640), 0);
  const std::string kept = "a file (0640): the save";
  const std::string pipe = folder.Path("old/pipe");
  ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
  const std::string held = folder.Path("old/held");  // a pipe with a writer and bytes in it
  ASSERT_EQ(mkfifo(held.c_str(), 0600), 0);
  const int reader = open(held.c_str(), O_RDONLY | O_NONBLOCK);
  const int writer = open(held.c_str(), O_WRONLY | O_NONBLOCK);
  ASSERT_EQ(write(writer, "bytes", 5), 5);
  const std::string inFolder = folder.Path("old/folder");
  std::filesystem::create_directories(inFolder);
  const std::string link = folder.Path("old/link");
  std::filesystem::create_symlink(save, link);
  const std::string to = folder.Path("new/save.tbl");
  const struct {
    const char* name;
    std::string from;
    std::function<void()> before;  // what stands at `to` first
    bool overwrite;
    std::string why;               // "" for a copy
    std::string after;             // what stands at `to` after
  } cases[] = {
      {"a file to a new name", save, [] {}, false, "", kept},
      {"a file through a link", link, [] {}, false, "", kept},
      {"onto a file kept", save, [&] { folder.Write("new/save.tbl", "mine"); }, false,
       to + ": can't be written: File exists", "a file (0644): mine"},
      {"onto a longer file overwritten", save,
       [&] { folder.Write("new/save.tbl", "a much longer file"); }, true, "", kept},
      {"onto itself through a link", save,
       [&] { std::filesystem::create_symlink(save, to); }, true,
       to + ": can't be written: it is the file copied", "a link to " + kept},
      {"from nothing", folder.Path("old/none"), [] {}, false,
       folder.Path("old/none") + ": can't be read: No such file or directory", "nothing"},
      {"from a pipe with no writer", pipe, [] {}, false,
       pipe + ": can't be read: not a regular file", "nothing"},
      {"from a pipe with bytes in it", held, [] {}, true,
       held + ": can't be read: not a regular file", "nothing"},
      {"from a folder", inFolder, [] {}, false, inFolder + ": can't be read: Is a directory",
       "nothing"},
      {"onto a pipe with no reader", save, [&] { ASSERT_EQ(mkfifo(to.c_str(), 0600), 0); },
       true, to + ": can't be written: not a regular file", "a pipe"},
      {"onto a pipe kept", save, [&] { ASSERT_EQ(mkfifo(to.c_str(), 0600), 0); }, false,
       to + ": can't be written: File exists", "a pipe"},
      {"onto a folder", save, [&] { std::filesystem::create_directories(to); }, true,
       to + ": can't be written: Is a directory", "a folder"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::filesystem::remove_all(folder.Path("new"));
    std::filesystem::create_directories(folder.Path("new"));
    const mode_t mask = umask(022);
    c.before();
    umask(mask);
    std::string why = "before";
    EXPECT_EQ(CopyRegularFile(c.from, to, c.overwrite, &why), c.why.empty());
    EXPECT_EQ(why, c.why.empty() ? "before" : c.why);
    EXPECT_EQ(StandingAt(to), c.after);
    EXPECT_EQ(StandingAt(save), kept);
  }
  close(writer);
  close(reader);

  std::filesystem::remove_all(folder.Path("new"));
  std::string why;
  EXPECT_FALSE(CopyRegularFile(save, to, false, &why));
  EXPECT_EQ(why, to + ": can't be written: No such file or directory");
}

// A disk that takes no more bytes (a file size limit fails the write as a
// full disk does): the part written is no copy, and the file the copy made
// goes with it.
TEST(FileCopy, AFileTheCopyMadeAndCouldNotFinishIsRemoved) {
  ScratchFolder folder;
  const std::string from = folder.Write("save.tbl", std::string(4096, 'x'));
  const std::string to = folder.Path("copy.tbl");
  std::string why;
  bool copied = true;
  {
    const FileSizeLimit full(1024);
    ASSERT_TRUE(full.IsSet());
    copied = CopyRegularFile(from, to, false, &why);
  }
  EXPECT_FALSE(copied);
  EXPECT_EQ(why, to + ": can't be written: File too large");
  EXPECT_EQ(StandingAt(to), "nothing");
}

// The other process below swaps a pipe and the file in the copied name as
// fast as it can, and gives bytes to any reader that waits on the pipe: a
// copy that looked at the name before it opened it would wait there, or
// copy the pipe's bytes. Each copy is the file's or is refused, never waits,
// and both are met.
TEST(FileCopy, APipeSwappedInAtAnyMomentIsNeitherWaitedForNorCopied) {
  ScratchFolder folder;
  const std::string save = folder.Write("save.tbl", "the save");
  const std::string pipe = folder.Path("pipe");
  ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
  const std::string name = folder.Path("old/save.tbl");
  const std::string next = folder.Path("old/next");
  std::filesystem::create_directories(folder.Path("old"));
  std::filesystem::create_symlink(save, name);
  const pid_t swapper = fork();
  ASSERT_GE(swapper, 0);
  if (swapper == 0) {
    // System calls only, in the child of a test program; as long in either
    // state.
    for (bool toPipe = true;; toPipe = !toPipe) {
      symlink(toPipe ? pipe.c_str() : save.c_str(), next.c_str());
      rename(next.c_str(), name.c_str());
      const int waiting = open(pipe.c_str(), O_WRONLY | O_NONBLOCK);
      if (waiting >= 0) {
        const ssize_t given = write(waiting, "not the save", 12);
        static_cast<void>(given);
        close(waiting);
      }
    }
  }
  struct Stop {
    pid_t pid;
    ~Stop() {
      kill(pid, SIGKILL);
      waitpid(pid, nullptr, 0);
    }
  } stop{swapper};
  const std::string to = folder.Path("copy.tbl");
  int copies = 0, refusals = 0;
  // Until both have been met, however the two processes are scheduled.
  for (int i = 0; i < 20000 || ((copies == 0 || refusals == 0) && i < 400000); ++i) {
    std::filesystem::remove(to);
    std::string why;
    if (CopyRegularFile(name, to, false, &why)) {
      ++copies;
      const std::string copied = ReadWholeFile(to);
      if (copied != "the save") {
        ADD_FAILURE() << "copy " << i << " holds \"" << copied << "\"";
        break;
      }
    } else {
      ++refusals;
      if (why != name + ": can't be read: not a regular file" || StandingAt(to) != "nothing") {
        ADD_FAILURE() << "copy " << i << ": " << why << "; " << StandingAt(to);
        break;
      }
    }
  }
  EXPECT_GT(copies, 0);
  EXPECT_GT(refusals, 0);
}

}  // namespace file_copy_cases
