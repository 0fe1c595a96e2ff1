// Replacing a file whole: the new bytes take the old file's place with its
// permissions, and a write that fails names the file that failed and leaves
// the old file as it was, with no temporary file beside it.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "file_replace.h"
#include "support/file_size_limit.h"
#include "support/file_text.h"
#include "folder_sync_watch.h"
#include "support/scratch_folder.h"

namespace {

mode_t Mode(const std::string& path) {
  struct stat info;
  return stat(path.c_str(), &info) == 0 ? info.st_mode & 07777 : 0;
}

bool Replace(const std::string& path, const std::string& text, std::string* reason) {
  return ReplaceFileContents(path, text.data(), text.size(), reason);
}

}  // namespace

// A private file stays private and a shared one shared, but the owner may
// always read and write it; a new file gets what any new file of the process
// gets.
TEST(FileReplace, TheNewFileKeepsTheOldFilesPermissions) {
  ScratchFolder folder;
  for (const mode_t mode : {0600, 0640, 0644, 0664}) {
    SCOPED_TRACE(mode);
    const std::string path = folder.Write("kept.ini", "old");
    ASSERT_EQ(chmod(path.c_str(), mode), 0);
    std::string reason;
    ASSERT_TRUE(Replace(path, "new", &reason)) << reason;
    EXPECT_EQ(ReadWholeFile(path), "new");
    EXPECT_EQ(Mode(path), mode);
  }
  // A mode that keeps the owner out is not carried over: the program must
  // read and write again what it writes.
  for (const mode_t mode : {0000, 0044, 0200, 0400}) {
    SCOPED_TRACE(mode);
    const std::string path = folder.Write("locked.ini", "old");
    ASSERT_EQ(chmod(path.c_str(), mode), 0);
    std::string reason;
    ASSERT_TRUE(Replace(path, "new", &reason)) << reason;
    EXPECT_EQ(Mode(path), mode | 0600);
  }
  const mode_t mask = umask(022);
  const std::string fresh = folder.Path("fresh.ini");
  std::string reason;
  EXPECT_TRUE(Replace(fresh, "made", &reason)) << reason;
  umask(mask);
  EXPECT_EQ(ReadWholeFile(fresh), "made");
  EXPECT_EQ(Mode(fresh), 0644u);
  EXPECT_FALSE(std::filesystem::exists(fresh + ".tmp"));
}

// A temporary file left by a crash, or a link in its place, is no obstacle
// and is never written through.
TEST(FileReplace, ALeftTemporaryFileOrALinkInItsPlaceIsReplacedNotWrittenThrough) {
  ScratchFolder folder;
  const std::string path = folder.Write("save.tbl", "old");
  folder.Write("save.tbl.tmp", "left by a crash");
  std::string reason;
  ASSERT_TRUE(Replace(path, "new", &reason)) << reason;
  EXPECT_EQ(ReadWholeFile(path), "new");

  const std::string elsewhere = folder.Write("elsewhere.txt", "not mine");
  std::filesystem::create_symlink(elsewhere, path + ".tmp");
  ASSERT_TRUE(Replace(path, "newer", &reason)) << reason;
  EXPECT_EQ(ReadWholeFile(path), "newer");
  EXPECT_EQ(ReadWholeFile(elsewhere), "not mine");
  EXPECT_FALSE(std::filesystem::is_symlink(path));
}

// The failures name the file that failed; the old file is untouched and no
// temporary file is left.
TEST(FileReplace, AFailedWriteNamesTheFileAndKeepsTheOldOne) {
  ScratchFolder folder;
  const std::string path = folder.Write("save.tbl", "old");
  std::filesystem::create_directories(path + ".tmp");
  std::string reason;
  EXPECT_FALSE(Replace(path, "new", &reason));
  EXPECT_EQ(reason, path + ".tmp: Is a directory");
  EXPECT_EQ(ReadWholeFile(path), "old");
  std::filesystem::remove(path + ".tmp");

  const std::string gone = folder.Path("gone/config.ini");
  EXPECT_FALSE(Replace(gone, "new", &reason));
  EXPECT_EQ(reason, gone + ".tmp: No such file or directory");

  // A disk that takes no more bytes: a file size limit fails the write the
  // way a full disk does (with "File too large" for "No space left").
  const std::string big(4096, 'x');
  bool written = true;
  {
    const FileSizeLimit full(1024);
    ASSERT_TRUE(full.IsSet());
    written = Replace(path, big, &reason);
  }
  EXPECT_FALSE(written);
  EXPECT_EQ(reason, path + ".tmp: File too large");
  EXPECT_EQ(ReadWholeFile(path), "old");
  EXPECT_FALSE(std::filesystem::exists(path + ".tmp"));
}

// The new name reaches the disk too: the folder is synced once the new file
// has taken the old one's place.
TEST(FileReplace, TheFolderIsSyncedAfterTheNewFileTakesTheName) {
  ScratchFolder folder;
  const std::string path = folder.Write("save.tbl", "old");
  const std::string parent = std::filesystem::canonical(path).parent_path().string();
  std::vector<std::string> held;  // what the name held at each sync of the folder
  const FolderSyncWatch watch([&](const std::string& synced) {
    if (synced == parent) held.push_back(ReadWholeFile(path));
  });
  std::string reason;
  ASSERT_TRUE(Replace(path, "new", &reason)) << reason;
  EXPECT_EQ(held, std::vector<std::string>{"new"});
}
