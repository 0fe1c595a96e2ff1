#include "move_aside.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <system_error>
#include <vector>

#include "file_open.h"
#include "folder_sync.h"

namespace fs = std::filesystem;

namespace {

// As much as one read gives, after interruptions; -1 on a failure.
ssize_t ReadSome(int fd, char* buffer, std::size_t size) {
  for (;;) {
    const ssize_t got = read(fd, buffer, size);
    if (got >= 0 || errno != EINTR) return got;
  }
}

bool Fail(std::string* reason, const std::string& file, const std::error_code& ec) {
  if (reason) *reason = file + ": " + ec.message();
  return false;
}

// Compared only when both are regular files of one size, so a big file is
// read only against a copy of itself; opened as every file is, so that
// nothing in either place holds the move.
bool SameBytes(const std::string& a, const std::string& b) {
  FileOpen opened = FileOpen::kFailed;
  std::string why;
  std::uint64_t sizeA = 0, sizeB = 0;
  const int first = OpenFileToRead(a, &opened, &why, &sizeA);
  if (first < 0) return false;
  const int second = OpenFileToRead(b, &opened, &why, &sizeB);
  bool same = second >= 0 && sizeA == sizeB;
  std::vector<char> x(1 << 16), y(1 << 16);
  while (same) {
    const ssize_t gotA = ReadSome(first, x.data(), x.size());
    const ssize_t gotB = ReadSome(second, y.data(), static_cast<std::size_t>(gotA > 0 ? gotA : 1));
    same = gotA >= 0 && gotA == gotB && std::equal(x.begin(), x.begin() + gotA, y.begin());
    if (gotA == 0) break;
  }
  close(first);
  if (second >= 0) close(second);
  return same;
}

}  // namespace

std::string MoveFileAside(const std::string& path, const std::string& suffix, int kept,
                          std::string* reason) {
  const std::string newest = path + suffix;
  const auto name = [&](int n) { return n == 0 ? newest : newest + "." + std::to_string(n); };
  std::error_code ec;
  // A link is moved as it is, whether or not it leads to a file.
  if (!fs::exists(fs::symlink_status(path, ec))) {
    Fail(reason, path, ec ? ec : std::make_error_code(std::errc::no_such_file_or_directory));
    return "";
  }
  if (!SameBytes(path, newest)) {
    for (int n = kept - 1; n >= 1; --n) {
      if (!fs::exists(fs::symlink_status(name(n - 1), ec))) continue;
      fs::rename(name(n - 1), name(n), ec);
      if (ec) {
        Fail(reason, name(n - 1), ec);
        return "";
      }
    }
  }
  fs::rename(path, newest, ec);
  if (ec) {
    Fail(reason, path, ec);
    return "";
  }
  SyncFolderOf(newest);
  return newest;
}
