#include "linked_file.h"

#include <limits.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <vector>

namespace {

// The links the system follows in a row before it gives up (Linux's).
const int kMaxLinks = 40;

bool IsLink(const std::string& path) {
  struct stat info;
  return lstat(path.c_str(), &info) == 0 && S_ISLNK(info.st_mode);
}

bool ReadLink(const std::string& path, std::string* target) {
  std::vector<char> buffer(PATH_MAX + 1);
  const ssize_t size = readlink(path.c_str(), buffer.data(), buffer.size());
  if (size <= 0 || static_cast<std::size_t>(size) >= buffer.size()) return false;
  target->assign(buffer.data(), static_cast<std::size_t>(size));
  return true;
}

// The path's folder and last name, as text.
void Split(const std::string& path, std::string* folder, std::string* name) {
  const std::size_t slash = path.find_last_of('/');
  if (slash == std::string::npos) {
    *folder = ".";
    *name = path;
    return;
  }
  *folder = slash == 0 ? "/" : path.substr(0, slash);
  *name = path.substr(slash + 1);
}

// The folder the system reaches at this path; "" when there is none.
std::string RealFolder(const std::string& folder) {
  char* real = realpath(folder.c_str(), nullptr);
  if (!real) return "";
  std::string result = real;
  free(real);
  return result;
}

// The path's last name in the real folder of the path; the path itself when
// the folder is not there or the name is no file's name.
std::string InRealFolder(const std::string& path) {
  std::string folder, name;
  Split(path, &folder, &name);
  if (name.empty() || name == "." || name == "..") return path;
  const std::string real = RealFolder(folder);
  if (real.empty()) return path;
  return (real == "/" ? "" : real) + "/" + name;
}

}  // namespace

std::string LinkedFile(const std::string& path) {
  if (!IsLink(path)) return path;
  std::string at = InRealFolder(path);
  for (int links = 0; links < kMaxLinks && IsLink(at); ++links) {
    std::string target;
    if (!ReadLink(at, &target)) break;
    std::string folder, name;
    Split(at, &folder, &name);
    at = InRealFolder(target[0] == '/' ? target : folder + "/" + target);
  }
  return at;
}
