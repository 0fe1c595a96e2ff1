/*
 * Tests how ResourceFiles finds, loads and lists resources, with the free helpers for wildcard
 * matching and path normalisation tested first. PackFixture builds two zip packs, one of them
 * password-protected, and a set of disk files in a temporary folder. Lookups go through attached
 * packs in attach order and then to the disk. A load hands back a heap buffer that LoadText frees.
 * Listing is stateful: a call with a wildcard starts it, and later calls with null continue it.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <set>

#include "pack_builder.h"
#include "sdl/resource_files.h"
#include "sdl/resource_paths.h"
#include "temp_folder.h"

namespace {

using engine::ResourceFiles;

// Returns "<null>" for a failed load so that expected text can name a failure; the buffer belongs
// to the caller and is released with std::free.
std::string LoadText(ResourceFiles& files, const char* name) {
  std::uint32_t size = 0;
  void* data = files.Load(name, &size);
  if (!data) return "<null>";
  std::string text(static_cast<const char*>(data), size);
  std::free(data);
  return text;
}

// Each later call passes null to continue until null ends the listing; the set makes order
// irrelevant, and the insert check catches any name given twice.
std::set<std::string> Enumerate(ResourceFiles& files, const char* wildcard, bool folders = false) {
  std::set<std::string> names;
  const char* name = folders ? files.EnumFolders(wildcard) : files.EnumFiles(wildcard);
  while (name) {
    EXPECT_TRUE(names.insert(name).second) << "listed twice: " << name;
    name = folders ? files.EnumFolders(nullptr) : files.EnumFiles(nullptr);
  }
  return names;
}

// The cases expect case to be ignored, "*.*" to match a name with no dot, and "save.*" to match
// plain "save", while "*.ptc" must not match "fire.ptc.bak".
TEST(Wildcard, WindowsRules) {
  struct Case {
    const char* pattern;
    const char* name;
    bool match;
  } cases[] = {
      {"*.*", "readme", true},        {"*.*", "a.b.c", true},     {"*.ptc", "FIRE.PTC", true},
      {"*.ptc", "fire.ptc.bak", false}, {"f?re.*", "fire.ptc", true}, {"f?re.*", "fre.ptc", false},
      {"save.*", "save", true},       {"*.tbl", "save.tbl", true}, {"exact.wav", "Exact.WAV", true},
      {"exact.wav", "exact.wa", false}, {"*", "anything", true},   {"a*b*c", "aXXbYYc", true},
  };
  for (const Case& c : cases)
    EXPECT_EQ(engine::MatchWildcard(c.pattern, c.name), c.match) << c.pattern << " " << c.name;
}

TEST(ResourcePaths, NormaliseAndResolveIgnoringCase) {
  // Backslashes become slashes, a leading "./" and doubled separators are dropped, and case is
  // kept.
  EXPECT_EQ(engine::NormaliseResourceName(".\\assets\\\\Data/x.lua"), "assets/Data/x.lua");
  // The key form also lower-cases, so differently spelled names compare equal.
  EXPECT_EQ(engine::ResourceKey("Assets\\IMG.PNG"), "assets/img.png");
  TempFolder folder(true);
  folder.Write("Assets/Images/Hero.PNG", "png");
  // A lower-case name finds the file as it is spelled on disk.
  EXPECT_EQ(engine::ResolveDiskPath("assets/images/hero.png"), "Assets/Images/Hero.PNG");
  EXPECT_EQ(engine::ResolveDiskPath("Assets/Images/Hero.PNG"), "Assets/Images/Hero.PNG");
  // Absolute paths are matched one part at a time, ignoring case.
  EXPECT_EQ(engine::ResolveDiskPath(folder.Path("ASSETS/images/HERO.png")),
            folder.Path("Assets/Images/Hero.PNG"));
  EXPECT_FALSE(engine::ResolveDiskPath("assets/images/villain.png"));
}

class PackFixture : public ::testing::Test {
 protected:
  // Each line the files object reports is added to log with a newline, so a test can compare the
  // whole log.
  PackFixture() : folder(true), files([this](const std::string& line) { log += line + "\n"; }) {}

  void SetUp() override {
    // Uses traditional PKWARE encryption if this libzip can write it, else AES-256, so plain.txt
    // is encrypted either way.
    const zip_uint16_t traditional = zip_encryption_method_supported(ZIP_EM_TRAD_PKWARE, 1)
                                         ? ZIP_EM_TRAD_PKWARE
                                         : ZIP_EM_AES_256;
    ASSERT_TRUE(BuildPack("assets.pak", {{"Assets/Data/Scripts/Main.lua", "from pak"},
                                         {"assets/particles/fire.ptc", "fire"},
                                         {"assets/particles/sub/deep.ptc", "deep"},
                                         {"shared.txt", "pak copy"}}));
    ASSERT_TRUE(BuildPack("assets.dat",
                          {{"secret/plain.txt", "trad", traditional},
                           {"secret/aes.txt", "aes", ZIP_EM_AES_256},
                           {"shared.txt", "dat copy"}},
                          "marigold"));
    // shared.txt exists in both packs and on disk to show which one wins; the disk FIRE.ptc
    // differs from the pak's fire.ptc only in case.
    folder.Write("shared.txt", "disk copy");
    folder.Write("disk_only.txt", "disk");
    folder.Write("assets/particles/smoke.ptc", "smoke");
    folder.Write("assets/particles/FIRE.ptc", "disk fire");
    folder.Write("assets/particles/folder_on_disk/x.ptc", "x");
  }

  TempFolder folder;
  std::string log;
  ResourceFiles files;
};

TEST_F(PackFixture, LookupsTakePacksFirstThenDisk) {
  ASSERT_TRUE(files.AttachPack("assets.pak", nullptr));
  ASSERT_TRUE(files.AttachPack("assets.dat", "marigold"));
  struct Case {
    const char* name;
    const char* text;
  } cases[] = {
      {"Assets/Data/Scripts/Main.lua", "from pak"},
      {"assets\\data\\scripts\\MAIN.LUA", "from pak"},  // slashes and case
      {"./assets/data/scripts/main.lua", "from pak"},
      {"secret/plain.txt", "trad"},                      // password entries
      {"SECRET\\AES.TXT", "aes"},
      {"shared.txt", "pak copy"},                        // first attached pack first
      {"disk_only.txt", "disk"},                         // then the disk
      {"Disk_Only.TXT", "disk"},
      {"missing.txt", "<null>"},
      {"", "<null>"},
  };
  for (const Case& c : cases) EXPECT_EQ(LoadText(files, c.name), c.text) << c.name;
  // An absolute path goes straight to the disk and skips the packs.
  EXPECT_EQ(LoadText(files, folder.Path("shared.txt").c_str()), "disk copy");  // absolute: disk

  // Once the first pack is removed, the second pack's copy wins; with no packs left, the disk copy
  // wins.
  files.RemovePack("assets.pak");
  EXPECT_EQ(LoadText(files, "shared.txt"), "dat copy");
  files.RemoveAllPacks();
  EXPECT_EQ(LoadText(files, "shared.txt"), "disk copy");
}

// The caller logs a failure (a missing pack may be no fault): the reason
// names the pack and never holds the password.
TEST_F(PackFixture, AttachFailsOnMissingFileWrongPasswordAndNonZip) {
  folder.Write("not_a_pack.dat", "plain text, no zip");
  std::string error;
  EXPECT_FALSE(files.AttachPack("nothing.pak", nullptr, &error));
  EXPECT_EQ(error, "nothing.pak: not found");
  // Only the "name: " prefix and a non-empty reason are checked.
  EXPECT_FALSE(files.AttachPack("not_a_pack.dat", nullptr, &error));
  EXPECT_EQ(error.rfind("not_a_pack.dat: ", 0), 0u) << error;
  EXPECT_GT(error.size(), std::string("not_a_pack.dat: ").size()) << error;
  EXPECT_FALSE(files.AttachPack("assets.dat", "hunter2", &error));
  EXPECT_EQ(error.find("hunter2"), std::string::npos) << error;
  EXPECT_EQ(error.rfind("assets.dat: ", 0), 0u) << error;
  // Leaving out the password on the encrypted pack also fails.
  EXPECT_FALSE(files.AttachPack("assets.dat", nullptr));
  // The pack file is found with its name's case ignored.
  EXPECT_TRUE(files.AttachPack("ASSETS.DAT", "marigold", &error));
  // AttachPack failures write nothing to the log; reporting them is up to the caller.
  EXPECT_EQ(log, "");
}

// A file there that cannot be read is no missing one: the load gives null,
// the log tells its path and reason once however often it is asked for, and
// the last failure says it; a missing file is told by no one here.
TEST_F(PackFixture, AFileThereThatCannotBeReadIsToldOnceWithItsPathAndReason) {
  std::filesystem::create_directories(folder.Path("res"));
  // A FIFO exists but is not a regular file.
  ASSERT_EQ(mkfifo("res/static.res", 0600), 0);
  std::filesystem::create_directories("fonts/main.fnt");
  std::filesystem::create_directories("sound");
  // Reading this link fails with an I/O error rather than not-found.
  std::filesystem::create_symlink("/proc/self/mem", "sound/click.wav");
  folder.Write("pictures/huge.png", "");
  // Makes a sparse file of 1610612736 bytes, above the 268435456 limit in the expected message,
  // without writing that data.
  ASSERT_EQ(truncate("pictures/huge.png", 1610612736), 0);
  // The entry is 4194305 bytes, one above the 4194304 limit for pack entries.
  ASSERT_TRUE(BuildPack("big.pak", {{"big.fnt", std::string(4194305, ' ')}}));
  ASSERT_TRUE(files.AttachPack("big.pak", nullptr));
  const struct {
    const char* name;
    std::string failure;
  } cases[] = {
      {"res/static.res", "res/static.res: can't be read: not a regular file"},
      {"Fonts\\Main.fnt", "fonts/main.fnt: can't be read: Is a directory"},
      {"sound/click.wav", "sound/click.wav: can't be read: Input/output error"},
      {"pictures/huge.png", "pictures/huge.png: larger than 268435456 bytes"},
      {"big.fnt", "Can't read big.fnt from pack big.pak (larger than 4194304 bytes)"},
      {"none.txt", ""},
  };
  std::string told;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // LastFailure repeats the reason on every attempt, but the log gets it only once.
    for (int again = 0; again < 2; ++again) {
      EXPECT_EQ(LoadText(files, c.name), "<null>");
      EXPECT_EQ(files.LastFailure(), c.failure);
    }
    if (!c.failure.empty()) told += c.failure + "\n";
    // A successful load clears LastFailure.
    EXPECT_EQ(LoadText(files, "disk_only.txt"), "disk");
    EXPECT_EQ(files.LastFailure(), "");
  }
  // The log holds each failure once, in case order, and nothing for none.txt.
  EXPECT_EQ(log, told);
}

TEST_F(PackFixture, EnumerationJoinsDiskAndPacks) {
  ASSERT_TRUE(files.AttachPack("assets.pak", nullptr));
  // The pak's fire.ptc and the disk's FIRE.ptc share one key and are listed once with the disk
  // spelling; sub/deep.ptc is not listed, since the listing stays in one folder.
  EXPECT_EQ(Enumerate(files, "assets/particles/*.ptc"),
            (std::set<std::string>{"FIRE.ptc", "smoke.ptc"}));  // fire.ptc only once
  EXPECT_EQ(Enumerate(files, "Assets\\Particles\\s*.*"), (std::set<std::string>{"smoke.ptc"}));
  EXPECT_EQ(Enumerate(files, "assets/particles/fire.ptc"), (std::set<std::string>{"FIRE.ptc"}));
  EXPECT_EQ(Enumerate(files, "assets/particles/none.ptc"), (std::set<std::string>{}));
  // The dat pack is not attached here, so only root .txt files from the disk and the pak appear.
  EXPECT_EQ(Enumerate(files, "*.txt"), (std::set<std::string>{"disk_only.txt", "shared.txt"}));
  // Folders come from both the disk and the pak.
  EXPECT_EQ(Enumerate(files, "assets/particles/*", true),
            (std::set<std::string>{"folder_on_disk", "sub"}));

  // Continuation, end, and a new wildcard restarting.
  ASSERT_NE(files.EnumFiles("*.txt"), nullptr);
  // With two .txt files, the second call still returns a name; the end then returns null again
  // until a new wildcard restarts the listing.
  ASSERT_NE(files.EnumFiles(nullptr), nullptr);
  EXPECT_EQ(files.EnumFiles(nullptr), nullptr);
  EXPECT_EQ(files.EnumFiles(nullptr), nullptr);
  EXPECT_NE(files.EnumFiles("*.txt"), nullptr);
}

}  // namespace
