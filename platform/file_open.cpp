#include "file_open.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace {

const char kNotRegular[] = "not a regular file";

// The descriptor when it is a regular file's, else closed, with the reason;
// *notRegular (when asked) tells a file of another type from a failed look.
bool KeepRegular(int fd, std::string* why, std::uint64_t* size, bool* notRegular = nullptr) {
  struct stat info;
  const bool looked = fstat(fd, &info) == 0;
  if (notRegular) *notRegular = looked && !S_ISREG(info.st_mode);
  if (!looked) {
    *why = std::strerror(errno);
  } else if (S_ISDIR(info.st_mode)) {
    *why = std::strerror(EISDIR);
  } else if (!S_ISREG(info.st_mode)) {
    *why = kNotRegular;
  } else {
    // Reads of a regular file never wait: blocking or not is the same to
    // them, and the flag goes so that no later reader meets EAGAIN.
    const int flags = fcntl(fd, F_GETFL);
    if (flags != -1) fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
    if (size) *size = static_cast<std::uint64_t>(info.st_size);
    return true;
  }
  close(fd);
  return false;
}

// Opened to write without waiting: emptied or written only once it is
// known regular.
int OpenRegularToWrite(const std::string& path, int flags, mode_t mode, std::string* why) {
  why->clear();
  const int fd = open(path.c_str(), flags | O_CLOEXEC | O_NOCTTY | O_NONBLOCK, mode);
  if (fd < 0) {
    // A pipe with no reader refuses a writer that does not wait so.
    *why = errno == ENXIO ? kNotRegular : std::strerror(errno);
    return -1;
  }
  return KeepRegular(fd, why, nullptr) ? fd : -1;
}

}  // namespace

int OpenFileToRead(const std::string& path, FileOpen* result, std::string* why,
                   std::uint64_t* size) {
  why->clear();
  if (size) *size = 0;
  const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
  if (fd < 0) {
    // A folder that is a file holds no file either.
    *result = errno == ENOENT || errno == ENOTDIR ? FileOpen::kMissing : FileOpen::kFailed;
    *why = std::strerror(errno);
    return -1;
  }
  bool notRegular = false;
  if (!KeepRegular(fd, why, size, &notRegular)) {
    *result = notRegular ? FileOpen::kNotRegular : FileOpen::kFailed;
    return -1;
  }
  *result = FileOpen::kOpened;
  return fd;
}

int OpenFileToAppend(const std::string& path, bool fresh, std::string* why) {
  const int fd = OpenRegularToWrite(path, O_WRONLY | O_CREAT | O_APPEND, 0666, why);
  if (fd < 0) return -1;
  if (fresh && ftruncate(fd, 0) != 0) {
    *why = std::strerror(errno);
    close(fd);
    return -1;
  }
  return fd;
}

int OpenFileToWrite(const std::string& path, bool mustBeNew, std::string* why) {
  return OpenRegularToWrite(path, O_WRONLY | O_CREAT | (mustBeNew ? O_EXCL : 0), 0600, why);
}

int OpenFileToUpdate(const std::string& path, std::string* why) {
  return OpenRegularToWrite(path, O_RDWR | O_CREAT, 0600, why);
}
