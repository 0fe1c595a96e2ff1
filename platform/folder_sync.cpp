/*
 * Opens the path's parent folder (the current one for a bare name) and fsyncs it, ignoring any
 * failure.
 */
#include "folder_sync.h"

#include <fcntl.h>
#include <unistd.h>

#include <filesystem>

void SyncFolderOf(const std::string& path) {
  const std::filesystem::path folder = std::filesystem::path(path).parent_path();
  const int fd = open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  fsync(fd);
  close(fd);
}
