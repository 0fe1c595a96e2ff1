/*
 * Finds the running executable's folder by reading the /proc/self/exe link and keeping its path up
 * to the last '/'.
 */
#include "executable_path.h"

#include <unistd.h>

#include <vector>

std::string ExecutableDirectory() {
  std::vector<char> buffer(4096);
  for (;;) {
    const ssize_t n = readlink("/proc/self/exe", buffer.data(), buffer.size());
    if (n < 0) return {};
    // readlink neither terminates nor reports cutting: a result that fills the buffer may be cut,
    // so the buffer doubles and the read repeats.
    if (static_cast<std::size_t>(n) < buffer.size()) {
      std::string path(buffer.data(), static_cast<std::size_t>(n));
      const std::size_t slash = path.rfind('/');
      return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
    }
    buffer.resize(buffer.size() * 2);
  }
}
