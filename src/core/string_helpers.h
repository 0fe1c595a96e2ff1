// Small text and file helpers used by the Lua bridge and its callers.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Case changes through the "C" locale: bytes of UTF-8 text pass unchanged.
void StringToUpper(std::string& text);
void StringToLower(std::string& text);
// "%ld" text of the number (a fresh string, not a shared buffer).
std::string IntToStaticString(long value);
// The pieces between separators; every character of `separators` separates,
// empty pieces are dropped.
std::vector<std::string> SplitString(const std::string& text, const std::string& separators);
// True when the file can be opened for reading (as every file is: a
// regular file only, the open never waiting).
bool FileExists(const std::string& path);
// A number as bad-number messages show it: std::to_string's form, and "nan"
// for every NaN whatever its sign.
std::string NumberText(float value);
// Collate hash: for each byte taken as a signed char, rotate left by 8 and add.
std::uint32_t StringHash(const std::string& text);
