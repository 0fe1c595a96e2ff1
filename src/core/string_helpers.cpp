/*
 * Byte-wise text helpers: ASCII-only case changes, number formatting, splitting on a set of
 * separator characters, a rotating hash, and a file check that goes through the game's file
 * opener.
 */
#include "core/string_helpers.h"

#include <cmath>
#include <cstdio>

#include "core/game_files.h"

namespace {

char ToUpperC(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }
char ToLowerC(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

}  // namespace

void StringToUpper(std::string& text) {
  for (char& c : text) c = ToUpperC(c);
}

void StringToLower(std::string& text) {
  for (char& c : text) c = ToLowerC(c);
}

std::string IntToStaticString(long value) {
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%ld", value);
  return buffer;
}

std::vector<std::string> SplitString(const std::string& text, const std::string& separators) {
  std::vector<std::string> pieces;
  std::size_t start = 0;
  // Each pass takes the text up to the next separator. For "a,,b" with "," the empty piece between
  // the commas is skipped, giving "a" and "b".
  while (start < text.size()) {
    const std::size_t end = text.find_first_of(separators, start);
    const std::size_t stop = end == std::string::npos ? text.size() : end;
    if (stop > start) pieces.push_back(text.substr(start, stop - start));
    start = stop + 1;
  }
  return pieces;
}

bool FileExists(const std::string& path) {
  std::string why;
  bool missing = false;
  std::FILE* file = OpenGameFile(path, &why, &missing);
  if (!file) return false;
  std::fclose(file);
  return true;
}

std::uint32_t StringHash(const std::string& text) {
  std::uint32_t hash = 0;
  for (const char c : text) {
    // Example: "AB" gives 65, then 65 rotated by 8 is 16640, plus 66 is 16706. A byte above 0x7F
    // adds a negative value, which wraps modulo 2^32.
    hash = (hash << 8) | (hash >> 24);
    hash += static_cast<std::uint32_t>(static_cast<std::int32_t>(static_cast<std::int8_t>(c)));
  }
  return hash;
}

std::string NumberText(float value) { return std::isnan(value) ? "nan" : std::to_string(value); }
