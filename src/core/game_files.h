// The game's own reads of files by path, for the layers that reach the
// platform only through here: every file opened the one way (non-blocking, a
// regular file only, closed on exec; platform/file_open.h), read within the
// bound of the kind its name says (platform/file_kinds.h), and every failure
// told with the path and the system's reason.
#pragma once

#include <cstdio>
#include <string>

// The file's bytes; false with "<path>: can't be read: <reason>" (or
// "<path>: larger than N bytes") in *failure, and *missing (when asked)
// true when nothing is at the path.
bool ReadGameFile(const std::string& path, std::string* bytes, std::string* failure,
                  bool* missing = nullptr);

// The file opened for a streamed read, or null with the system's reason
// alone in *why ("Permission denied", "not a regular file").
std::FILE* OpenGameFile(const std::string& path, std::string* why, bool* missing = nullptr);

// OpenGameFile for a video streamed from the disk: one larger than such a
// video can sensibly be is refused with "larger than N bytes" in *why.
std::FILE* OpenStreamedVideo(const std::string& path, std::string* why, bool* missing = nullptr);

// Standard output appended to the file at path from now on; false (standard
// output as it was) when the file cannot be opened so.
bool AppendStandardOutputTo(const std::string& path);
