// Reads a whole file that another program, a player or a failing disk may
// have made anything of: at most a given number of bytes, however large the
// file is or grows while it is read, and every failure with the system's
// reason. A file that is not there is told apart from one that cannot be
// read, for only a missing file may be taken for "nothing saved yet". The
// file is opened the one way (file_open.h): a pipe or a folder in its place
// is refused at once.
#pragma once

#include <cstddef>
#include <string>

#include "file_kinds.h"

enum class FileRead { kRead, kMissing, kTooLarge, kFailed };

// The bytes of the file at path in *bytes when it holds at most maxBytes.
// Otherwise *why says why: the system's reason ("Permission denied",
// "Input/output error", "Is a directory") for kMissing and kFailed, "larger
// than N bytes" for kTooLarge; *bytes is then empty.
FileRead ReadBoundedFile(const std::string& path, std::size_t maxBytes, std::string* bytes,
                       std::string* why);

// The same for a file opened already (file_open.h), read from where it
// stands to its end; the descriptor stays open.
FileRead ReadOpenedFile(int fd, std::size_t maxBytes, std::string* bytes, std::string* why);

// The failure as the program tells it, naming the file: "<path>: can't be
// read: <why>", or "<path>: larger than N bytes" for kTooLarge.
std::string FileReadFailure(const std::string& path, FileRead result, const std::string& why);

// ReadBoundedFile within the bound of the kind, the failure told as
// FileReadFailure in *failure.
FileRead ReadFileOfKind(const std::string& path, FileKind kind, std::string* bytes,
                        std::string* failure);
