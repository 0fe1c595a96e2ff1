// The parser and checker of our ".ptc" text format (PTC_FORMAT.md).
#pragma once

#include <string>
#include <string_view>

#include "particles/magic/runtime/ptc_definition.h"

namespace magic_runtime {

// Parses the text of the file at `path` (picture paths are resolved against its
// folder). On failure returns false and sets `error` to "path:line: reason".
bool ParsePtc(std::string_view text, const std::string& path, PtcFile* out, std::string* error);

// Joins a picture path given in a file to the file's folder, with backslashes
// turned into slashes and "." and ".." segments folded.
std::string ResolvePicturePath(const std::string& ptc_path, const std::string& picture);

}  // namespace magic_runtime
