// A substitution table for tests that is easy to invert: each byte moves one
// place up within 32..127.
#pragma once

#include <cstdio>
#include <string>

inline unsigned char TestTableEntry(int byte) { return static_cast<unsigned char>(32 + (byte - 32 + 1) % 96); }

inline std::string TestTableHex() {
  std::string hex;
  char digits[3];
  for (int byte = 32; byte < 128; ++byte) {
    std::snprintf(digits, sizeof digits, "%02x", TestTableEntry(byte));
    hex += digits;
  }
  return hex;
}

// Undoes the scrambling: the escapes first, then the table.
inline std::string Unscramble(const std::string& body) {
  std::string text;
  for (std::size_t i = 0; i < body.size(); ++i) {
    if (body[i] == '\\' && i + 1 < body.size() && (body[i + 1] == 'n' || body[i + 1] == 't')) {
      text += body[i + 1] == 'n' ? '\n' : '\t';
      ++i;
      continue;
    }
    const int scrambled = static_cast<unsigned char>(body[i]);
    text += static_cast<char>(32 + (scrambled - 32 + 95) % 96);
  }
  return text;
}
