#include "move_aside.h"

#include "folder_sync.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <system_error>
#include <vector>

namespace fs = std::filesystem;

namespace {

bool Fail(std::string* reason, const std::string& file, const std::error_code& ec) {
  if (reason) *reason = file + ": " + ec.message();
  return false;
}

// Compared only when the sizes agree, so a big file is read only against a
// copy of itself.
bool SameBytes(const std::string& a, const std::string& b) {
  std::error_code ec;
  const std::uintmax_t size = fs::file_size(a, ec);
  if (ec || !fs::is_regular_file(b, ec) || fs::file_size(b, ec) != size || ec) return false;
  std::ifstream first(a, std::ios::binary), second(b, std::ios::binary);
  std::vector<char> x(1 << 16), y(1 << 16);
  while (first && second) {
    first.read(x.data(), static_cast<std::streamsize>(x.size()));
    second.read(y.data(), static_cast<std::streamsize>(y.size()));
    if (first.gcount() != second.gcount() ||
        !std::equal(x.begin(), x.begin() + first.gcount(), y.begin()))
      return false;
  }
  return first.eof() && second.eof();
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
