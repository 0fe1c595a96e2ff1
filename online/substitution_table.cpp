/*
 * Turns a configured text of hexadecimal digits into the 96-entry substitution table and checks
 * that it is a full arrangement of the bytes 32 to 127. Padding is trimmed from both ends, the
 * length must be two digits per entry, and each decoded pair is marked in a bitset so that a
 * repeated byte fails. Entries before a failing one are already written into table.
 */
#include "substitution_table.h"

#include <bitset>

namespace {

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

bool IsPadding(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

}  // namespace

bool ParseSubstitutionTable(const std::string& hexDigits, SubstitutionTable& table,
                            std::string& why) {
  std::size_t begin = 0, end = hexDigits.size();
  while (begin < end && IsPadding(hexDigits[begin])) ++begin;
  while (end > begin && IsPadding(hexDigits[end - 1])) --end;
  if (begin == end) {
    why = "the substitution table is not set";
    return false;
  }
  if (end - begin != 2 * table.size()) {
    why = "the substitution table needs 192 hexadecimal digits";
    return false;
  }
  std::bitset<96> seen;
  for (std::size_t i = 0; i < table.size(); ++i) {
    const int high = HexValue(hexDigits[begin + 2 * i]);
    const int low = HexValue(hexDigits[begin + 2 * i + 1]);
    if (high < 0 || low < 0) {
      why = "the substitution table holds a character that is not a hexadecimal digit";
      return false;
    }
    const int value = high * 16 + low;
    // Example: "7f" gives 7*16+15 = 127, the last value allowed, marked at bit 95; a second "7f"
    // finds that bit set and fails.
    if (value < 32 || value > 127 || seen[value - 32]) {
      why = "the substitution table is not an arrangement of the bytes 32 to 127";
      return false;
    }
    seen[value - 32] = true;
    table[i] = static_cast<unsigned char>(value);
  }
  return true;
}
