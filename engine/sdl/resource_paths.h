// Names of engine files: data authored on Windows uses backslashes and any
// letter case, so lookups normalise the name and fall back to a
// case-insensitive search on disk.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace engine {

// Backslashes become slashes, repeated slashes collapse, a leading "./" goes.
std::string NormaliseResourceName(std::string_view name);
// The normalised name in lower case: the key of pack entries.
std::string ResourceKey(std::string_view name);
std::string ToLowerAscii(std::string_view text);

// The disk path of a normalised name: the name itself when it exists, else
// the first match found component by component ignoring letter case.
std::optional<std::string> ResolveDiskPath(const std::string& normalised);

// Windows wildcard rules, ignoring letter case: '*' any run, '?' one
// character, and a trailing ".*" also matches names without an extension.
bool MatchWildcard(std::string_view pattern, std::string_view name);

}  // namespace engine
