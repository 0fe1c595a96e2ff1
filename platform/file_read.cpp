#include "file_read.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace {

FileRead Failed(FileRead result, const std::string& reason, std::string* bytes,
                std::string* why) {
  bytes->clear();
  *why = reason;
  return result;
}

}  // namespace

FileRead ReadBoundedFile(const std::string& path, std::size_t maxBytes, std::string* bytes,
                       std::string* why) {
  bytes->clear();
  why->clear();
  const std::string tooLarge = "larger than " + std::to_string(maxBytes) + " bytes";
  const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
  // A folder that is a file holds no file either.
  if (fd < 0)
    return Failed(errno == ENOENT || errno == ENOTDIR ? FileRead::kMissing : FileRead::kFailed,
                  std::strerror(errno), bytes, why);
  struct stat info;
  FileRead result = FileRead::kRead;
  std::string reason;
  if (fstat(fd, &info) != 0) {
    result = FileRead::kFailed;
    reason = std::strerror(errno);
  } else if (S_ISDIR(info.st_mode)) {
    result = FileRead::kFailed;
    reason = std::strerror(EISDIR);
  } else if (!S_ISREG(info.st_mode)) {
    // A pipe or a device would be read for as long as it gives bytes.
    result = FileRead::kFailed;
    reason = "not a regular file";
  } else if (static_cast<unsigned long long>(info.st_size) > maxBytes) {
    result = FileRead::kTooLarge;
    reason = tooLarge;
  } else {
    bytes->reserve(static_cast<std::size_t>(info.st_size));
    // One byte past the limit tells a file that grew beyond it.
    char buffer[65536];
    for (;;) {
      const std::size_t room = maxBytes + 1 - bytes->size();
      const ssize_t got = read(fd, buffer, room < sizeof buffer ? room : sizeof buffer);
      if (got < 0 && errno == EINTR) continue;
      if (got < 0) {
        result = FileRead::kFailed;
        reason = std::strerror(errno);
        break;
      }
      if (got == 0) break;
      bytes->append(buffer, static_cast<std::size_t>(got));
      if (bytes->size() > maxBytes) {
        result = FileRead::kTooLarge;
        reason = tooLarge;
        break;
      }
    }
  }
  close(fd);
  if (result != FileRead::kRead) return Failed(result, reason, bytes, why);
  return result;
}
