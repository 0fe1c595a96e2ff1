#include "file_replace.h"

#include "folder_sync.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace {

bool Fail(std::string* reason, const std::string& file, int error) {
  if (reason) *reason = file + ": " + std::strerror(error);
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

}  // namespace

bool ReplaceFileContents(const std::string& path, const void* data, std::size_t size,
                         std::string* reason) {
  const std::string temp = path + ".tmp";
  // A temporary file left by a crash goes first, and a link in its place is
  // never written through: the new file is always a file of its own.
  unlink(temp.c_str());
  const int fd = open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0666);
  if (fd < 0) return Fail(reason, temp, errno);
  bool ok = WriteAll(fd, static_cast<const char*>(data), size);
  // A file the player or the system made private stays so; but a mode that
  // keeps the owner from reading or writing it is not carried over: the
  // program must read and write again what it writes.
  struct stat old;
  if (ok && stat(path.c_str(), &old) == 0)
    ok = fchmod(fd, (old.st_mode & 07777) | S_IRUSR | S_IWUSR) == 0;
  ok = ok && fsync(fd) == 0;
  int error = errno;
  if (close(fd) != 0 && ok) {
    ok = false;
    error = errno;
  }
  if (!ok) {
    unlink(temp.c_str());
    return Fail(reason, temp, error);
  }
  if (std::rename(temp.c_str(), path.c_str()) != 0) {
    error = errno;
    unlink(temp.c_str());
    return Fail(reason, path, error);
  }
  // The rename itself must reach the disk too.
  SyncFolderOf(path);
  return true;
}
