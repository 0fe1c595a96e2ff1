/*
 * Reads whole files under a byte limit. ReadBoundedFile opens through OpenFileToRead and hands the
 * descriptor to ReadOpenedFile. That checks the size fstat reports, then reads in 64 KiB chunks up
 * to one byte past the limit. ReadFileOfKind takes the limit from MaxFileBytes and words any
 * failure with FileReadFailure.
 */
#include "file_read.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstring>

#include "file_open.h"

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
  FileOpen opened = FileOpen::kFailed;
  std::string reason;
  const int fd = OpenFileToRead(path, &opened, &reason);
  // Only kMissing passes through as itself; kNotRegular and kFailed both become kFailed.
  if (fd < 0)
    return Failed(opened == FileOpen::kMissing ? FileRead::kMissing : FileRead::kFailed, reason,
                  bytes, why);
  const FileRead result = ReadOpenedFile(fd, maxBytes, bytes, why);
  close(fd);
  return result;
}

FileRead ReadOpenedFile(int fd, std::size_t maxBytes, std::string* bytes, std::string* why) {
  bytes->clear();
  why->clear();
  const std::string tooLarge = "larger than " + std::to_string(maxBytes) + " bytes";
  struct stat info;
  // A size fstat cannot give, or a negative one, only skips the early check and the reserve; the
  // read loop still holds the limit.
  const bool sized = fstat(fd, &info) == 0 && info.st_size >= 0;
  if (sized && static_cast<std::uint64_t>(info.st_size) > maxBytes)
    return Failed(FileRead::kTooLarge, tooLarge, bytes, why);
  if (sized) bytes->reserve(static_cast<std::size_t>(info.st_size));
  // One byte past the limit tells a file that grew beyond it.
  char buffer[65536];
  for (;;) {
    // room is never zero, since the loop returns once the size passes maxBytes. With maxBytes 100
    // and 100 bytes read, room is 1; one more byte makes 101 and kTooLarge.
    const std::size_t room = maxBytes + 1 - bytes->size();
    const ssize_t got = read(fd, buffer, room < sizeof buffer ? room : sizeof buffer);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) return Failed(FileRead::kFailed, std::strerror(errno), bytes, why);
    if (got == 0) return FileRead::kRead;
    bytes->append(buffer, static_cast<std::size_t>(got));
    if (bytes->size() > maxBytes) return Failed(FileRead::kTooLarge, tooLarge, bytes, why);
  }
}

std::string FileReadFailure(const std::string& path, FileRead result, const std::string& why) {
  if (result == FileRead::kTooLarge) return path + ": " + why;
  return path + ": can't be read: " + why;
}

FileRead ReadFileOfKind(const std::string& path, FileKind kind, std::string* bytes,
                        std::string* failure) {
  std::string why;
  const FileRead result = ReadBoundedFile(path, MaxFileBytes(kind), bytes, &why);
  failure->clear();
  if (result != FileRead::kRead) *failure = FileReadFailure(path, result, why);
  return result;
}
