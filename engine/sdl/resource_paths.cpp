/*
 * Turns names written with Windows conventions into forward-slash names, lower-case pack keys and
 * real disk paths, and matches names against Windows-style wildcards without regard to case.
 */
#include "sdl/resource_paths.h"

#include <cctype>
#include <filesystem>
#include <system_error>

namespace fs = std::filesystem;

namespace engine {

std::string NormaliseResourceName(std::string_view name) {
  std::string out;
  out.reserve(name.size());
  for (char c : name) {
    if (c == '\\') c = '/';
    // Runs of slashes collapse: "a\\\\b" and "a//b" both become "a/b".
    if (c == '/' && !out.empty() && out.back() == '/') continue;
    out.push_back(c);
  }
  while (out.compare(0, 2, "./") == 0) out.erase(0, 2);
  return out;
}

std::string ToLowerAscii(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

std::string ResourceKey(std::string_view name) { return ToLowerAscii(NormaliseResourceName(name)); }

std::optional<std::string> ResolveDiskPath(const std::string& normalised) {
  if (normalised.empty()) return std::nullopt;
  std::error_code ec;
  // The name is used as given when it exists, with no directory scan.
  if (fs::exists(normalised, ec)) return normalised;

  const bool absolute = normalised[0] == '/';
  fs::path current = absolute ? fs::path("/") : fs::path(".");
  std::string result = absolute ? "/" : "";
  std::size_t pos = absolute ? 1 : 0;
  // The "<=" lets the last component, after the final slash, be handled; empty parts from a
  // trailing slash are skipped.
  while (pos <= normalised.size()) {
    std::size_t end = normalised.find('/', pos);
    if (end == std::string::npos) end = normalised.size();
    const std::string part = normalised.substr(pos, end - pos);
    pos = end + 1;
    if (part.empty() || part == ".") continue;
    std::string found;
    // ".." is kept as written, and a component in the exact case needs no scan of the directory.
    if (part == ".." || fs::exists(current / part, ec)) {
      found = part;
    } else {
      const std::string want = ToLowerAscii(part);
      // The first case-insensitive match in the directory's iteration order is taken, so which
      // entry wins when several match is not fixed. A directory that cannot be opened sets ec and
      // ends the loop with nothing found.
      for (fs::directory_iterator it(current, ec), stop; !ec && it != stop; it.increment(ec)) {
        const std::string candidate = it->path().filename().string();
        if (ToLowerAscii(candidate) == want) {
          found = candidate;
          break;
        }
      }
      if (found.empty()) return std::nullopt;
    }
    current /= found;
    if (!result.empty() && result.back() != '/') result += '/';
    result += found;
  }
  // Components that were found one by one can still fail as a whole, for example after "..", so
  // the path is checked once more.
  if (!fs::exists(current, ec)) return std::nullopt;
  return result;
}

namespace {

bool Match(std::string_view p, std::string_view n) {
  // Backtracking match: starP remembers the last '*' seen and starN the name position it is trying
  // to stretch over.
  std::size_t pi = 0, ni = 0, starP = std::string_view::npos, starN = 0;
  while (ni < n.size()) {
    if (pi < p.size() && p[pi] == '*') {
      starP = pi++;
      starN = ni;
    } else if (pi < p.size() &&
               (p[pi] == '?' || std::tolower(static_cast<unsigned char>(p[pi])) ==
                                    std::tolower(static_cast<unsigned char>(n[ni])))) {
      ++pi;
      ++ni;
    } else if (starP != std::string_view::npos) {
      // After a mismatch the last '*' takes one more character, and matching resumes just after
      // it.
      pi = starP + 1;
      ni = ++starN;
    } else {
      return false;
    }
  }
  while (pi < p.size() && p[pi] == '*') ++pi;
  return pi == p.size();
}

}  // namespace

bool MatchWildcard(std::string_view pattern, std::string_view name) {
  if (Match(pattern, name)) return true;
  // "readme.*" does not match "readme" by the general rules, so it is matched again as "readme",
  // for names that hold no dot.
  if (pattern.size() >= 2 && pattern.substr(pattern.size() - 2) == ".*" &&
      name.find('.') == std::string_view::npos)
    return Match(pattern.substr(0, pattern.size() - 2), name);
  return false;
}

}  // namespace engine
