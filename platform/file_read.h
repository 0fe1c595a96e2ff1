// Reads a whole file that another program, a player or a failing disk may
// have made anything of: at most a given number of bytes, however large the
// file is or grows while it is read, and every failure with the system's
// reason. A file that is not there is told apart from one that cannot be
// read, for only a missing file may be taken for "nothing saved yet".
#pragma once

#include <cstddef>
#include <string>

enum class FileRead { kRead, kMissing, kTooLarge, kFailed };

// The bytes of the file at path in *bytes when it holds at most maxBytes.
// Otherwise *why says why: the system's reason ("Permission denied",
// "Input/output error", "Is a directory") for kMissing and kFailed, "larger
// than N bytes" for kTooLarge; *bytes is then empty.
FileRead ReadBoundedFile(const std::string& path, std::size_t maxBytes, std::string* bytes,
                       std::string* why);
