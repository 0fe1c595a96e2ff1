/*
 * Puts an fsync ahead of the C library's for this test program. While a FolderSyncWatch lives, its
 * callback, held in one global, is given the full path of each directory synced, read back through
 * /proc/self/fd, before the next fsync in lookup order runs.
 */
#include "folder_sync_watch.h"

#include <dlfcn.h>
#include <limits.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <utility>

namespace {

FolderSyncWatch::Seen* g_seen = nullptr;

}  // namespace

FolderSyncWatch::FolderSyncWatch(Seen seen) { g_seen = new Seen(std::move(seen)); }

FolderSyncWatch::~FolderSyncWatch() {
  delete g_seen;
  g_seen = nullptr;
}

// Found before the C library's by every caller in this program.
extern "C" int fsync(int fd) {
  using Sync = int (*)(int);
  static const Sync next = reinterpret_cast<Sync>(dlsym(RTLD_NEXT, "fsync"));
  struct stat info;
  if (g_seen && fstat(fd, &info) == 0 && S_ISDIR(info.st_mode)) {
    char folder[PATH_MAX];
    const std::string link = "/proc/self/fd/" + std::to_string(fd);
    const ssize_t length = readlink(link.c_str(), folder, sizeof folder);
    if (length > 0) (*g_seen)(std::string(folder, static_cast<std::size_t>(length)));
  }
  return next(fd);
}
