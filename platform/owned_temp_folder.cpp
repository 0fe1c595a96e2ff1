#include "owned_temp_folder.h"

#include <fcntl.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <mutex>
#include <system_error>

namespace {

struct Lock {
  int fd;     // holds the folder's lock
  pid_t pid;  // the maker: a forked child that exits leaves the folder alone
};

struct Owned {
  std::mutex mutex;
  std::map<std::string, Lock> locks;
};

void RemoveLocked(const std::string& path, const Lock& lock) {
  if (lock.pid == getpid()) {
    std::error_code ignored;
    std::filesystem::remove_all(path, ignored);
  }
  close(lock.fd);
}

void RemoveAllOwned();

Owned& Registry() {
  // Never destroyed, so the exit handler finds it whatever ran before.
  static Owned* const owned = [] {
    Owned* created = new Owned;
    std::atexit(&RemoveAllOwned);
    return created;
  }();
  return *owned;
}

void RemoveAllOwned() {
  Owned& owned = Registry();
  std::lock_guard<std::mutex> lock(owned.mutex);
  for (const auto& [path, held] : owned.locks) RemoveLocked(path, held);
  owned.locks.clear();
}

// The owner's id from "<prefix><pid>-...".
bool OwnerOf(const std::string& name, const std::string& prefix, pid_t* pid) {
  if (name.size() <= prefix.size() || name.compare(0, prefix.size(), prefix) != 0) return false;
  long long value = 0;
  std::size_t i = prefix.size();
  for (; i < name.size() && name[i] >= '0' && name[i] <= '9'; ++i) {
    value = value * 10 + (name[i] - '0');
    if (value > INT_MAX) return false;
  }
  if (i == prefix.size() || i >= name.size() || name[i] != '-' || value <= 0) return false;
  *pid = static_cast<pid_t>(value);
  return true;
}

bool ProcessExists(pid_t pid) { return kill(pid, 0) == 0 || errno == EPERM; }

bool SameFolder(const std::string& path, int fd) {
  struct stat byPath {}, byFd {};
  return lstat(path.c_str(), &byPath) == 0 && fstat(fd, &byFd) == 0 &&
         byPath.st_dev == byFd.st_dev && byPath.st_ino == byFd.st_ino;
}

}  // namespace

std::string MakeOwnedTempFolder(const std::string& base, const std::string& prefix) {
  const std::string name = prefix + std::to_string(getpid()) + "-XXXXXX";
  // A sweeping copy in another process namespace, to which this id means
  // nothing, may take the folder between its making and its locking: then
  // another is made.
  for (int attempt = 0; attempt < 3; ++attempt) {
    std::string path = (std::filesystem::path(base) / name).string();
    if (!mkdtemp(path.data())) return {};
    const int fd = open(path.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) {
      rmdir(path.c_str());
      return {};
    }
    if (flock(fd, LOCK_EX) == 0 && SameFolder(path, fd)) {
      Owned& owned = Registry();
      std::lock_guard<std::mutex> lock(owned.mutex);
      owned.locks[path] = Lock{fd, getpid()};
      return path;
    }
    close(fd);
  }
  return {};
}

void RemoveOwnedTempFolder(const std::string& path) {
  Owned& owned = Registry();
  std::lock_guard<std::mutex> lock(owned.mutex);
  const auto it = owned.locks.find(path);
  if (it == owned.locks.end()) return;
  RemoveLocked(it->first, it->second);
  owned.locks.erase(it);
}

int RemoveStaleTempFolders(const std::string& base, const std::string& prefix) {
  int removed = 0;
  std::error_code ec;
  std::filesystem::directory_iterator it(base, ec);
  for (; !ec && it != std::filesystem::directory_iterator(); it.increment(ec)) {
    pid_t pid = 0;
    if (!OwnerOf(it->path().filename().string(), prefix, &pid)) continue;
    if (pid == getpid() || ProcessExists(pid)) continue;
    const std::string path = it->path().string();
    const int fd = open(path.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) continue;
    // Only this user's folders, and none whose lock is held: its owner runs
    // in another process namespace, where the id names another process.
    struct stat info {};
    if (fstat(fd, &info) == 0 && info.st_uid == geteuid() && flock(fd, LOCK_EX | LOCK_NB) == 0 &&
        SameFolder(path, fd)) {
      std::error_code failed;
      std::filesystem::remove_all(path, failed);
      if (!failed) ++removed;
    }
    close(fd);
  }
  return removed;
}
