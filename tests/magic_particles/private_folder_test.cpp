// The particle manager's private temporary folder: locked while its process
// runs, removed on the way out, and swept at a later start once its owner is
// gone.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "owned_temp_folder.h"
#include "support/scratch_folder.h"

namespace {

namespace fs = std::filesystem;

const std::string kPrefix = "harrowmere-particles-";

// The id of a process that has just ended.
pid_t GonePid() {
  const pid_t pid = fork();
  if (pid == 0) _exit(0);
  waitpid(pid, nullptr, 0);
  return pid;
}

// Holds a folder's lock as a running copy does.
class HeldLock {
 public:
  explicit HeldLock(const std::string& path)
      : m_fd(open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)) {
    EXPECT_EQ(flock(m_fd, LOCK_EX | LOCK_NB), 0);
  }
  ~HeldLock() { close(m_fd); }

 private:
  int m_fd;
};

TEST(OwnedTempFolder, NamedAfterItsProcessPrivateAndRemoved) {
  ScratchFolder base;
  const std::string path = MakeOwnedTempFolder(base.Path(""), kPrefix);
  ASSERT_FALSE(path.empty());
  const std::string name = fs::path(path).filename().string();
  EXPECT_EQ(name.rfind(kPrefix + std::to_string(getpid()) + "-", 0), 0u) << name;
  EXPECT_EQ(fs::path(path).parent_path(), fs::path(base.Path("x")).parent_path());
  struct stat st {};
  ASSERT_EQ(stat(path.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0700u);
  // Its own process never sweeps it, and nobody else can take its lock.
  EXPECT_EQ(RemoveStaleTempFolders(base.Path(""), kPrefix), 0);
  const int probe = open(path.c_str(), O_RDONLY | O_DIRECTORY);
  EXPECT_NE(flock(probe, LOCK_EX | LOCK_NB), 0);
  close(probe);

  std::ofstream(path + "/mp1") << "restore state";
  RemoveOwnedTempFolder(path);
  EXPECT_FALSE(fs::exists(path));
}

TEST(OwnedTempFolder, SweepRemovesOnlyFoldersWhoseOwnerIsGone) {
  ScratchFolder base;
  const std::string gone = std::to_string(GonePid());
  const std::string running = std::to_string(getppid());  // alive for the whole test
  const struct {
    std::string name;
    bool removed;
  } cases[] = {
      {kPrefix + gone + "-killed", true},
      {kPrefix + gone + "-crashed", true},
      {kPrefix + running + "-running", false},
      {kPrefix + gone + "-locked", false},  // a copy whose id means nothing here
      {kPrefix + "Ab12cd", false},           // no owner in the name
      {kPrefix + gone, false},
      {kPrefix + "-" + gone + "-x", false},
      {"other-" + gone + "-x", false},
  };
  for (const auto& c : cases) {
    fs::create_directories(base.Path(c.name + "/inner"));
    std::ofstream(base.Path(c.name + "/inner/mp7")) << "state";
  }
  // A file and a link under such names are never followed or removed.
  const std::string file = base.Write(kPrefix + gone + "-file", "not a folder");
  const std::string target = base.Path("target");
  fs::create_directories(target + "/keep");
  const std::string link = base.Path(kPrefix + gone + "-link");
  fs::create_directory_symlink(target, link);

  int removed = 0;
  {
    HeldLock held(base.Path(kPrefix + gone + "-locked"));
    removed = RemoveStaleTempFolders(base.Path(""), kPrefix);
  }
  EXPECT_EQ(removed, 2);
  for (const auto& c : cases) EXPECT_EQ(fs::exists(base.Path(c.name)), !c.removed) << c.name;
  EXPECT_TRUE(fs::exists(file));
  EXPECT_TRUE(fs::is_symlink(link));
  EXPECT_TRUE(fs::exists(target + "/keep"));

  // Once nobody holds its lock, the last one goes too.
  EXPECT_EQ(RemoveStaleTempFolders(base.Path(""), kPrefix), 1);
  EXPECT_FALSE(fs::exists(base.Path(kPrefix + gone + "-locked")));
}

TEST(OwnedTempFolder, AnotherUsersFolderIsKept) {
  if (geteuid() != 0) GTEST_SKIP() << "needs to give a folder away";
  ScratchFolder base;
  const std::string path = base.Path(kPrefix + std::to_string(GonePid()) + "-theirs");
  fs::create_directories(path);
  ASSERT_EQ(chown(path.c_str(), 65534, 65534), 0);
  EXPECT_EQ(RemoveStaleTempFolders(base.Path(""), kPrefix), 0);
  EXPECT_TRUE(fs::exists(path));
}

TEST(OwnedTempFolder, ExitRemovesItButNotInAForkedChild) {
  ScratchFolder base;
  const std::string result = base.Path("child");
  const pid_t pid = fork();
  if (pid == 0) {
    // A program that ends through exit() without removing its folder.
    const std::string path = MakeOwnedTempFolder(base.Path(""), kPrefix);
    std::ofstream(result) << path;
    const pid_t grandchild = fork();
    if (grandchild == 0) std::exit(0);  // a forked copy's exit leaves it
    int status = 0;
    waitpid(grandchild, &status, 0);
    std::ofstream(result, std::ios::app) << "\n" << fs::exists(path);
    std::exit(0);
  }
  int status = 0;
  ASSERT_EQ(waitpid(pid, &status, 0), pid);
  std::ifstream in(result);
  std::string path, keptAfterForkedExit;
  std::getline(in, path);
  std::getline(in, keptAfterForkedExit);
  ASSERT_FALSE(path.empty());
  EXPECT_EQ(keptAfterForkedExit, "1");
  EXPECT_FALSE(fs::exists(path));
}

}  // namespace
