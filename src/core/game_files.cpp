/*
 * Opens and reads game files by path through the platform open and read helpers, and turns their
 * results into a bool or a stdio stream with the failure reason as text. A separate entry point
 * sends standard output into an appended file.
 */
#include "core/game_files.h"

#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstring>

#include "file_open.h"
#include "file_read.h"

namespace {

std::FILE* OpenBounded(const std::string& path, std::uint64_t maxBytes, std::string* why,
                       bool* missing) {
  FileOpen opened = FileOpen::kFailed;
  std::uint64_t size = 0;
  const int fd = OpenFileToRead(path, &opened, why, &size);
  // Set before the fd check, so a caller learns that nothing was at the path even though the open
  // failed.
  if (missing) *missing = opened == FileOpen::kMissing;
  if (fd < 0) return nullptr;
  if (size > maxBytes) {
    *why = "larger than " + std::to_string(maxBytes) + " bytes";
    // No FILE owns the descriptor yet, so it is closed here.
    close(fd);
    return nullptr;
  }
  std::FILE* file = fdopen(fd, "rb");
  // On success the returned FILE owns fd, and fclose closes it.
  if (!file) {
    *why = std::strerror(errno);
    close(fd);
  }
  return file;
}

}  // namespace

bool ReadGameFile(const std::string& path, std::string* bytes, std::string* failure,
                  bool* missing) {
  const FileRead result = ReadFileOfKind(path, FileKindOfName(path), bytes, failure);
  if (missing) *missing = result == FileRead::kMissing;
  return result == FileRead::kRead;
}

std::FILE* OpenGameFile(const std::string& path, std::string* why, bool* missing) {
  // No size can exceed UINT64_MAX, so this opens without a bound.
  return OpenBounded(path, UINT64_MAX, why, missing);
}

std::FILE* OpenStreamedVideo(const std::string& path, std::string* why, bool* missing) {
  return OpenBounded(path, MaxFileBytes(FileKind::kStreamedVideo), why, missing);
}

bool AppendStandardOutputTo(const std::string& path) {
  std::string why;
  const int fd = OpenFileToAppend(path, false, &why);
  if (fd < 0) return false;
  // Flushing first keeps text already buffered for the old target out of the file.
  std::fflush(stdout);
  const bool moved = dup2(fd, STDOUT_FILENO) >= 0;
  // After dup2, STDOUT_FILENO refers to the file on its own, so the opened descriptor is no longer
  // needed.
  close(fd);
  return moved;
}
