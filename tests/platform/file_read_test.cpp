// Reading a whole file that may be anything: a missing one is told apart
// from one that cannot be read (with the system's reason), the read stops at
// its limit, and only a regular file is read. The error box's text is broken
// into lines that fit the screen.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "error_box.h"
#include "file_read.h"
#include "support/scratch_folder.h"

namespace file_read_cases {

// Each case reads through ReadBoundedFile with a 100-byte limit: exactly 100 bytes are read whole,
// while 101 give kTooLarge with nothing kept; a missing path and a path below a file are both
// kMissing, but a folder or a pipe is kFailed.
TEST(FileRead, EachFileIsReadOrToldWhyNot) {
  ScratchFolder folder;
  const std::string text = folder.Write("save.tbl", "g_user_data = {}\n");
  const std::string empty = folder.Write("empty", "");
  const std::string big = folder.Write("big", std::string(101, 'x'));
  std::filesystem::create_directories(folder.Path("a folder"));
  const std::string aFile = folder.Write("a file", "x");
  ASSERT_EQ(mkfifo(folder.Path("a pipe").c_str(), 0600), 0);
  // Here why holds only the system's reason, with no path in front, unlike the failure text from
  // ReadFileOfKind.
  const struct {
    const char* name;
    std::string path;
    FileRead result;
    std::string bytes;
    std::string why;
  } cases[] = {
      {"a save", text, FileRead::kRead, "g_user_data = {}\n", ""},
      {"an empty file", empty, FileRead::kRead, "", ""},
      {"at the limit", folder.Write("limit", std::string(100, 'y')), FileRead::kRead,
       std::string(100, 'y'), ""},
      {"past the limit", big, FileRead::kTooLarge, "", "larger than 100 bytes"},
      {"not there", folder.Path("none"), FileRead::kMissing, "", "No such file or directory"},
      {"below a file", aFile + "/save.tbl", FileRead::kMissing, "", "Not a directory"},
      {"a folder", folder.Path("a folder"), FileRead::kFailed, "", "Is a directory"},
      {"a pipe", folder.Path("a pipe"), FileRead::kFailed, "", "not a regular file"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Both outputs start as "before", so the checks catch one left untouched: bytes must come back
    // empty on every failure, and why empty on every read.
    std::string bytes = "before", why = "before";
    EXPECT_EQ(ReadBoundedFile(c.path, 100, &bytes, &why), c.result);
    EXPECT_EQ(bytes, c.bytes);
    EXPECT_EQ(why, c.why);
  }
}

// A line breaks at the last blank that fits, which is dropped, else just after a slash
// ("/home/player/.local/" is 20 columns), else mid-word at the full width; a line break already in
// the text starts a fresh count.
TEST(ErrorBoxText, LongLinesBreakAtBlanksElseAfterASlash) {
  const struct {
    const char* name;
    std::string text;
    std::size_t columns;
    std::string wrapped;
  } cases[] = {
      {"short", "can't save", 20, "can't save"},
      {"at blanks", "can't save user data: the disk is full", 20,
       "can't save user\ndata: the disk is\nfull"},
      {"a path", "/home/player/.local/share/Vorrin/save.tbl", 20,
       "/home/player/.local/\nshare/Vorrin/\nsave.tbl"},
      {"a word longer than a line", "abcdefghijklmnopqrstuvwxyz", 10, "abcdefghij\nklmnopqrst\nuvwxyz"},
      {"line breaks kept", "one two\nthree four five", 10, "one two\nthree four\nfive"},
      {"UTF-8 counted as characters", "\xC3\xA9\xC3\xA9\xC3\xA9 \xC3\xA9\xC3\xA9", 4,
       "\xC3\xA9\xC3\xA9\xC3\xA9\n\xC3\xA9\xC3\xA9"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Only the whole wrapped string is compared, so each expected text fixes both where a blank is
    // dropped and where a break is placed.
    EXPECT_EQ(WrapForErrorBox(c.text, c.columns), c.wrapped);
  }
}

}  // namespace file_read_cases
