// Files kept aside: moved under a numbered name, the newest few kept, the
// same bytes kept once.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "folder_sync_watch.h"
#include "move_aside.h"
#include "support/file_text.h"
#include "support/scratch_folder.h"

// Each case moves the texts aside one after the other; the kept names then
// hold, newest first, the texts given.
TEST(MoveAside, TheNewestFewAreKeptUnderNumberedNames) {
  const struct {
    const char* name;
    int kept;
    std::vector<std::string> moved;
    std::vector<std::string> held;  // suffix, suffix.1, ...
  } cases[] = {
      {"one", 3, {"a"}, {"a"}},
      {"three of four", 3, {"a", "b", "c", "d"}, {"d", "c", "b"}},
      {"the same bytes twice", 3, {"a", "b", "b", "c"}, {"c", "b", "a"}},
      {"only the newest", 1, {"a", "b"}, {"b"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ScratchFolder folder;
    const std::string path = folder.Path("save.tbl");
    for (const std::string& text : c.moved) {
      folder.Write("save.tbl", text);
      std::string reason;
      EXPECT_EQ(MoveFileAside(path, ".old", c.kept, &reason), path + ".old") << reason;
      EXPECT_FALSE(std::filesystem::exists(path));
    }
    for (std::size_t i = 0; i < c.held.size(); ++i) {
      const std::string name = path + ".old" + (i == 0 ? "" : "." + std::to_string(i));
      EXPECT_EQ(ReadWholeFile(name), c.held[i]) << name;
    }
    EXPECT_FALSE(std::filesystem::exists(path + ".old." + std::to_string(c.held.size())));
  }
}

TEST(MoveAside, AMissingFileIsNamedAndNothingMoves) {
  ScratchFolder folder;
  const std::string kept = folder.Write("save.tbl.old", "kept");
  const std::string path = folder.Path("save.tbl");
  std::string reason;
  EXPECT_EQ(MoveFileAside(path, ".old", 3, &reason), "");
  EXPECT_EQ(reason, path + ": No such file or directory");
  EXPECT_EQ(ReadWholeFile(kept), "kept");
  EXPECT_FALSE(std::filesystem::exists(path + ".old.1"));
}

// The moves reach the disk: the folder is synced once the file is aside.
TEST(MoveAside, TheFolderIsSyncedAfterTheMove) {
  ScratchFolder folder;
  const std::string path = folder.Write("save.tbl", "b");
  folder.Write("save.tbl.old", "a");
  const std::string parent = std::filesystem::canonical(path).parent_path().string();
  std::vector<std::string> held;  // save.tbl.old and .old.1 at each sync of the folder
  const FolderSyncWatch watch([&](const std::string& synced) {
    if (synced == parent && !std::filesystem::exists(path))
      held.push_back(ReadWholeFile(path + ".old") + ReadWholeFile(path + ".old.1"));
  });
  std::string reason;
  EXPECT_EQ(MoveFileAside(path, ".old", 3, &reason), path + ".old") << reason;
  EXPECT_EQ(held, std::vector<std::string>{"ba"});
}
