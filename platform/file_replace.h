// Replaces a file's contents so that a crash or a power cut at any moment
// leaves either the old complete file or the new complete one: the bytes go
// to a temporary file beside it (path + ".tmp"), reach the disk, take the old
// file's permissions (the owner's read and write always added) and then its
// name, and the folder's new entry reaches the disk too. The program's
// saves, its settings and the scripts' files all go through here.
#pragma once

#include <cstddef>
#include <string>

// False on failure, with "<file>: <the system's reason>" in *reason (when
// given), the file being the one that failed (the temporary one or path); the
// old file is then untouched and no temporary file is left.
bool ReplaceFileContents(const std::string& path, const void* data, std::size_t size,
                         std::string* reason = nullptr);
