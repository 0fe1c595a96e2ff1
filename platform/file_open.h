// The one way the program opens a file it reads or writes, whatever is in
// its place: a named pipe or a device with no one at its other end would
// hold an ordinary open for good (before any window, deaf to a close), and a
// folder or a pipe read as a file gives nothing or never ends. The open does
// not wait, the descriptor is closed on exec, and only a regular file, as
// the descriptor itself shows it, is taken.
#pragma once

#include <cstdint>
#include <string>

// What is at a path for an open. kNotRegular: something opened there (a
// pipe, a device, a folder), as an ordinary open would have, but refused.
enum class FileOpen { kOpened, kMissing, kFailed, kNotRegular };

// A descriptor of the regular file at path opened for reading, or -1 with
// kMissing (nothing there, or a file where a folder should be), kNotRegular
// or kFailed, and the system's reason ("Permission denied", "Is a
// directory", "not a regular file") in *why. *size is the file's size when
// it opened.
int OpenFileToRead(const std::string& path, FileOpen* result, std::string* why,
                   std::uint64_t* size = nullptr);

// A descriptor of the regular file at path opened for appending (made when
// missing, emptied first when `fresh`), or -1 and the reason in *why.
int OpenFileToAppend(const std::string& path, bool fresh, std::string* why);

// A descriptor of the regular file at path opened for writing, as it stands
// (made when missing, with the owner's read and write; when `mustBeNew`,
// anything already there is refused: "File exists"), or -1 and the reason
// in *why.
int OpenFileToWrite(const std::string& path, bool mustBeNew, std::string* why);

// A descriptor of the regular file at path opened for reading and writing
// (made when missing, with the owner's read and write), or -1 and the
// reason in *why.
int OpenFileToUpdate(const std::string& path, std::string* why);
