// Replaces a file's contents so that a crash or a power cut at any moment
// leaves either the old complete file or the new complete one: the bytes go
// to a temporary file beside it, reach the disk, and take its name by rename.
#pragma once

#include <cstddef>
#include <string>

// False on failure, with the system's reason in *reason (when given); the old
// file is then untouched and no temporary file is left.
bool ReplaceFileContents(const std::string& path, const void* data, std::size_t size,
                         std::string* reason = nullptr);
