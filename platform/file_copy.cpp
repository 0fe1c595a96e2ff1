/*
 * Copies a regular file through descriptors from file_open.h. The target is checked not to be the
 * source, emptied, given the source's mode, and filled in 64 KiB chunks up to the size the source
 * had when opened. Each failure becomes a "can't be read" or "can't be written" message in *why.
 */
#include "file_copy.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstring>

#include "file_open.h"
#include "file_read.h"

namespace {

bool Refused(std::string* why, const std::string& reason) {
  if (why) *why = reason;
  return false;
}

std::string Unwritten(const std::string& to, const std::string& reason) {
  return to + ": can't be written: " + reason;
}

// write may take only part of the bytes, so this loops. EINTR retries, and a write of zero bytes
// counts as failure so the loop cannot spin.
bool WriteEvery(int fd, const char* bytes, std::size_t size) {
  while (size > 0) {
    const ssize_t written = write(fd, bytes, size);
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) return false;
    bytes += written;
    size -= static_cast<std::size_t>(written);
  }
  return true;
}

// Copies at most size bytes from in to out; false with the failure told.
bool CopyBytes(int in, int out, std::uint64_t size, const std::string& from,
               const std::string& to, std::string* why) {
  char buffer[65536];
  while (size > 0) {
    const std::size_t room = size < sizeof buffer ? static_cast<std::size_t>(size) : sizeof buffer;
    const ssize_t got = read(in, buffer, room);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0)
      return Refused(why, FileReadFailure(from, FileRead::kFailed, std::strerror(errno)));
    // The source shrank since it was opened: what was read so far is the copy, and this counts as
    // success.
    if (got == 0) return true;
    if (!WriteEvery(out, buffer, static_cast<std::size_t>(got)))
      return Refused(why, Unwritten(to, std::strerror(errno)));
    size -= static_cast<std::uint64_t>(got);
  }
  return true;
}

}  // namespace

bool CopyRegularFile(const std::string& from, const std::string& to, bool overwrite,
                     std::string* why) {
  FileOpen opened = FileOpen::kFailed;
  std::string reason;
  std::uint64_t size = 0;
  const int in = OpenFileToRead(from, &opened, &reason, &size);
  if (in < 0) {
    const FileRead result = opened == FileOpen::kMissing ? FileRead::kMissing : FileRead::kFailed;
    return Refused(why, FileReadFailure(from, result, reason));
  }
  struct stat source;
  if (fstat(in, &source) != 0) {
    const std::string failure = FileReadFailure(from, FileRead::kFailed, std::strerror(errno));
    close(in);
    return Refused(why, failure);
  }
  // With !overwrite the open uses O_EXCL, so an existing target fails here with "File exists"
  // before anything is touched.
  const int out = OpenFileToWrite(to, !overwrite, &reason);
  if (out < 0) {
    close(in);
    return Refused(why, Unwritten(to, reason));
  }
  std::string failure;
  struct stat target;
  if (fstat(out, &target) != 0) {
    failure = Unwritten(to, std::strerror(errno));
  } else if (target.st_dev == source.st_dev && target.st_ino == source.st_ino) {
    // Emptied, it would be lost with nothing copied.
    failure = Unwritten(to, "it is the file copied");
  } else if ((target.st_size > 0 && ftruncate(out, 0) != 0) ||
             fchmod(out, source.st_mode & 07777) != 0) {
    failure = Unwritten(to, std::strerror(errno));
  } else {
    // CopyBytes records its failure in failure, which is what decides the result below, so its
    // return value is not needed.
    CopyBytes(in, out, size, from, to, &failure);
  }
  close(in);
  // close can report a delayed write error. It counts as the failure only when no earlier one was
  // recorded.
  if (close(out) != 0 && failure.empty()) failure = Unwritten(to, std::strerror(errno));
  if (failure.empty()) return true;
  // With !overwrite the target was made by this call (O_EXCL), so removing it takes nothing that
  // was there before.
  if (!overwrite) unlink(to.c_str());
  return Refused(why, failure);
}
