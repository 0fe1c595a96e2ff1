#include "file_replace.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace {

bool Fail(std::string* reason, const std::string& what, int error) {
  if (reason) *reason = what + ": " + std::strerror(error);
  return false;
}

bool WriteAll(int fd, const char* bytes, std::size_t size) {
  while (size > 0) {
    const ssize_t written = write(fd, bytes, size);
    if (written < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    bytes += written;
    size -= static_cast<std::size_t>(written);
  }
  return true;
}

// The rename itself must reach the disk too; a folder that cannot be synced
// (some file systems refuse) has still been renamed in.
void SyncFolderOf(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  const std::string folder = slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
  const int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  fsync(fd);
  close(fd);
}

}  // namespace

bool ReplaceFileContents(const std::string& path, const void* data, std::size_t size,
                         std::string* reason) {
  const std::string temp = path + ".tmp";
  const int fd = open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) return Fail(reason, "can't create " + temp, errno);
  if (!WriteAll(fd, static_cast<const char*>(data), size) || fsync(fd) != 0) {
    const int error = errno;
    close(fd);
    unlink(temp.c_str());
    return Fail(reason, "can't write " + temp, error);
  }
  if (close(fd) != 0) {
    const int error = errno;
    unlink(temp.c_str());
    return Fail(reason, "can't write " + temp, error);
  }
  if (std::rename(temp.c_str(), path.c_str()) != 0) {
    const int error = errno;
    unlink(temp.c_str());
    return Fail(reason, "can't replace " + path, error);
  }
  SyncFolderOf(path);
  return true;
}
