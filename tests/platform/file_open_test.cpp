// Every kind of file the program reads, opened the one way and read within
// the bound of its kind, against what may stand in its place: the read ends
// at once with the file's path and the system's reason, a pipe without a
// writer included, and a huge file is refused before it is read.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <string>

#include "file_open.h"
#include "file_read.h"
#include "support/ordinary_user.h"
#include "support/scratch_folder.h"

namespace file_open_cases {

const struct {
  const char* name;  // a file of the kind, as the game names it
  FileKind kind;
  std::size_t bound;
} kKinds[] = {
    {"first.lua", FileKind::kScript, 16777216},
    {"static.res", FileKind::kResourceScript, 16777216},
    {"main.fnt", FileKind::kFont, 4194304},
    {"effects.ini", FileKind::kSettings, 1048576},
    {"back.PNG", FileKind::kPicture, 268435456},
    {"click.wav", FileKind::kSound, 268435456},
    {"theme.ogg", FileKind::kSound, 268435456},
    {"intro.ogv", FileKind::kVideo, 536870912},
    {"fire.ptc", FileKind::kParticles, 67108864},
    {"game.log", FileKind::kLog, 67108864},
    {"assets.dat", FileKind::kData, 268435456},
};

// A file of that many bytes that takes no room on the disk.
std::string Sparse(const ScratchFolder& folder, const std::string& name, off_t size) {
  const std::string path = folder.Write(name, "");
  EXPECT_EQ(truncate(path.c_str(), size), 0);
  return path;
}

std::string Read(const std::string& path, FileRead* result) {
  std::string bytes = "before", failure;
  *result = ReadFileOfKind(path, FileKindOfName(path), &bytes, &failure);
  EXPECT_TRUE(bytes.empty() || *result == FileRead::kRead);
  return *result == FileRead::kRead ? "read: " + bytes : failure;
}

TEST(FileOpen, EachKindHasItsBound) {
  for (const auto& k : kKinds) {
    SCOPED_TRACE(k.name);
    EXPECT_EQ(FileKindOfName(k.name), k.kind);
    EXPECT_EQ(MaxFileBytes(k.kind), k.bound);
  }
  EXPECT_EQ(FileKindOfName("assets\\Data\\SYS_CURSOR.LUA"), FileKind::kScript);
  EXPECT_EQ(FileKindOfName("assets/data.lua/readme"), FileKind::kData);
  EXPECT_EQ(FileKindOfName("no_extension"), FileKind::kData);
}

// Every kind against every fault: the result, the whole failure text, and
// nothing read.
TEST(FileOpen, WhatStandsInAFilesPlaceIsToldWithItsPathAndReason) {
  for (const auto& k : kKinds) {
    SCOPED_TRACE(k.name);
    ScratchFolder folder;
    const std::string name = k.name;
    const std::string pipe = folder.Path("pipe/" + name);
    std::filesystem::create_directories(folder.Path("pipe"));
    ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
    const std::string inFolder = folder.Path("folder/" + name);
    std::filesystem::create_directories(inFolder);
    // The process's own memory at address 0: a regular file whose read fails.
    const std::string failing = folder.Path("failing/" + name);
    std::filesystem::create_directories(folder.Path("failing"));
    std::filesystem::create_symlink("/proc/self/mem", failing);
    const struct {
      const char* fault;
      std::string path;
      FileRead result;
      std::string told;
    } cases[] = {
        {"a file", folder.Write("file/" + name, "bytes"), FileRead::kRead, "read: bytes"},
        {"not there", folder.Path("none/" + name), FileRead::kMissing,
         folder.Path("none/" + name) + ": can't be read: No such file or directory"},
        {"a pipe with no writer", pipe, FileRead::kFailed,
         pipe + ": can't be read: not a regular file"},
        {"a folder", inFolder, FileRead::kFailed, inFolder + ": can't be read: Is a directory"},
        {"a read that fails", failing, FileRead::kFailed,
         failing + ": can't be read: Input/output error"},
        {"one byte past its bound",
         Sparse(folder, "past/" + name, static_cast<off_t>(k.bound) + 1), FileRead::kTooLarge,
         folder.Path("past/" + name) + ": larger than " + std::to_string(k.bound) + " bytes"},
        {"1.5 GB", Sparse(folder, "huge/" + name, 1610612736), FileRead::kTooLarge,
         folder.Path("huge/" + name) + ": larger than " + std::to_string(k.bound) + " bytes"},
    };
    for (const auto& c : cases) {
      SCOPED_TRACE(c.fault);
      FileRead result = FileRead::kRead;
      EXPECT_EQ(Read(c.path, &result), c.told);
      EXPECT_EQ(result, c.result);
    }
  }
}

// What the open itself tells: nothing there, an open the system refused, or
// something opened that is no regular file (which an ordinary open would
// have taken, and a pipe held), each apart.
TEST(FileOpen, TheOpenTellsWhatStoodInTheFilesPlace) {
  ScratchFolder folder;
  const std::string pipe = folder.Path("pipe");
  ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
  std::filesystem::create_directories(folder.Path("folder"));
  std::filesystem::create_symlink(folder.Path("loop"), folder.Path("loop"));
  const struct {
    const char* name;
    std::string path;
    FileOpen result;
    const char* why;
  } cases[] = {
      {"a file", folder.Write("file", "bytes"), FileOpen::kOpened, ""},
      {"not there", folder.Path("none"), FileOpen::kMissing, "No such file or directory"},
      {"below a file", folder.Path("file/none"), FileOpen::kMissing, "Not a directory"},
      {"a link to itself", folder.Path("loop"), FileOpen::kFailed,
       "Too many levels of symbolic links"},
      {"a pipe", pipe, FileOpen::kNotRegular, "not a regular file"},
      {"a folder", folder.Path("folder"), FileOpen::kNotRegular, "Is a directory"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    FileOpen result = FileOpen::kFailed;
    std::string why = "before";
    const int fd = OpenFileToRead(c.path, &result, &why);
    EXPECT_EQ(fd >= 0, c.result == FileOpen::kOpened);
    if (fd >= 0) close(fd);
    EXPECT_EQ(result, c.result);
    EXPECT_EQ(why, c.why);
  }
}

// A file the user may not read (mode 000), as an ordinary user meets it:
// root reads it all the same.
TEST(FileOpen, AFileTheUserMayNotReadIsToldSo) {
  ScratchFolder folder;
  std::filesystem::permissions(folder.Path(""), std::filesystem::perms::all);
  std::string expected;
  for (const auto& k : kKinds) {
    const std::string path = folder.Write(k.name, "bytes");
    chmod(path.c_str(), 0);
    expected += path + ": can't be read: Permission denied\n";
  }
  std::string told, why;
  if (!DoAsOrdinaryUser(
          [&] {
            std::string text;
            for (const auto& k : kKinds) {
              FileRead result = FileRead::kRead;
              text += Read(folder.Path(k.name), &result) + "\n";
            }
            return text;
          },
          &told, &why))
    GTEST_SKIP() << why;
  EXPECT_EQ(told, expected);
}

// The log's open for writing: a fresh file made or emptied, appended to,
// and anything else refused at once with its reason.
TEST(FileOpen, AFileToAppendToIsARegularFileOrToldWhyNot) {
  ScratchFolder folder;
  const std::string log = folder.Write("game.log", "last run\n");
  std::string why;
  const int fresh = OpenFileToAppend(log, true, &why);
  ASSERT_GE(fresh, 0) << why;
  ASSERT_EQ(write(fresh, "one\n", 4), 4);
  close(fresh);
  const int more = OpenFileToAppend(log, false, &why);
  ASSERT_GE(more, 0) << why;
  ASSERT_EQ(write(more, "two\n", 4), 4);
  close(more);
  FileRead result = FileRead::kRead;
  EXPECT_EQ(Read(log, &result), "read: one\ntwo\n");
  const int made = OpenFileToAppend(folder.Path("new.log"), true, &why);
  EXPECT_GE(made, 0) << why;
  close(made);

  const std::string pipe = folder.Path("pipe.log");
  ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
  std::filesystem::create_directories(folder.Path("folder.log"));
  const struct {
    const char* name;
    std::string path;
    bool reader;  // a reader holds the pipe open
    const char* why;
  } cases[] = {
      {"a pipe with no reader", pipe, false, "not a regular file"},
      {"a pipe with a reader", pipe, true, "not a regular file"},
      {"a folder", folder.Path("folder.log"), false, "Is a directory"},
      {"below a file", log + "/game.log", false, "Not a directory"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const int reader = c.reader ? open(pipe.c_str(), O_RDONLY | O_NONBLOCK) : -1;
    why = "before";
    EXPECT_EQ(OpenFileToAppend(c.path, true, &why), -1);
    EXPECT_EQ(why, c.why);
    if (reader >= 0) close(reader);
  }
}

// The opens to write as it stands (a copy's target) and to read and write
// (a lock): a regular file made when missing, private, or taken as it is;
// anything else refused at once with its reason.
TEST(FileOpen, AFileToWriteOrUpdateIsARegularFileOrToldWhyNot) {
  ScratchFolder folder;
  const std::string kept = folder.Write("kept", "kept");
  const std::string pipe = folder.Path("pipe");
  ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
  const std::string inFolder = folder.Path("folder");
  std::filesystem::create_directories(inFolder);
  const struct {
    const char* name;
    std::function<int(const std::string& path, std::string* why)> open;
  } opens[] = {
      {"to write",
       [](const std::string& p, std::string* why) { return OpenFileToWrite(p, false, why); }},
      {"to write anew",
       [](const std::string& p, std::string* why) { return OpenFileToWrite(p, true, why); }},
      {"to update",
       [](const std::string& p, std::string* why) { return OpenFileToUpdate(p, why); }},
  };
  const struct {
    const char* name;
    std::string path;
    bool reader;         // a reader holds the pipe open
    std::string why[3];  // for each open; "" when it opens
  } cases[] = {
      {"a file", kept, false, {"", "File exists", ""}},
      {"a pipe with no reader", pipe, false,
       {"not a regular file", "File exists", "not a regular file"}},
      {"a pipe with a reader", pipe, true,
       {"not a regular file", "File exists", "not a regular file"}},
      {"a folder", inFolder, false, {"Is a directory", "File exists", "Is a directory"}},
      {"below a file", kept + "/x", false,
       {"Not a directory", "Not a directory", "Not a directory"}},
  };
  for (int o = 0; o < 3; ++o) {
    for (const auto& c : cases) {
      SCOPED_TRACE(std::string(opens[o].name) + ": " + c.name);
      const int reader = c.reader ? open(pipe.c_str(), O_RDONLY | O_NONBLOCK) : -1;
      std::string why = "before";
      const int fd = opens[o].open(c.path, &why);
      EXPECT_EQ(why, c.why[o]);
      EXPECT_EQ(fd >= 0, c.why[o].empty());
      if (fd >= 0) close(fd);
      if (reader >= 0) close(reader);
    }
    // Made when missing, the owner's alone, whatever the process's mask.
    SCOPED_TRACE(opens[o].name);
    const std::string made = folder.Path("made");
    const mode_t mask = umask(0);
    std::string why;
    const int fd = opens[o].open(made, &why);
    umask(mask);
    ASSERT_GE(fd, 0) << why;
    EXPECT_EQ(write(fd, "made", 4), 4);
    close(fd);
    struct stat info;
    ASSERT_EQ(stat(made.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 07777, 0600u);
    FileRead result = FileRead::kRead;
    EXPECT_EQ(Read(made, &result), "read: made");
    std::filesystem::remove(made);
  }
  // Taken as it stands: nothing emptied, and the lock's open reads too.
  std::string why;
  const int update = OpenFileToUpdate(kept, &why);
  ASSERT_GE(update, 0) << why;
  char bytes[8] = {};
  EXPECT_EQ(pread(update, bytes, sizeof bytes, 0), 4);
  EXPECT_STREQ(bytes, "kept");
  close(update);
}

}  // namespace file_open_cases
