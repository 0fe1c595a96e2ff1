// Copies a file that another program or the player may have made anything
// of, even between a look at it and the copy: both ends are opened the one
// way (file_open.h), so that a pipe in either place never holds the
// program, and only what the descriptors show to be regular files is read
// or written.
#pragma once

#include <string>

// Copies the regular file at from to to, which takes from's mode. An
// existing target is kept (the copy fails) unless overwrite; the source is
// never copied onto itself. At most the bytes the source held when it was
// opened are copied. False on failure, with "<from>: can't be read:
// <reason>" or "<to>: can't be written: <reason>" in *why (when given); a
// target this call made is then removed, for a part of a file is no copy.
bool CopyRegularFile(const std::string& from, const std::string& to, bool overwrite,
                     std::string* why = nullptr);
