// The table that scrambles the trophy body byte by byte. It is the body's
// key, so it comes from the configuration, not from the program.
#pragma once

#include <array>
#include <string>

// Entry i replaces byte 32 + i; the entries are the bytes 32 to 127 in some
// order, so the service can invert the table.
using SubstitutionTable = std::array<unsigned char, 96>;

// Reads 192 hexadecimal digits (two per entry, surrounding spaces ignored).
// On failure returns false and says why in `why`.
bool ParseSubstitutionTable(const std::string& hexDigits, SubstitutionTable& table,
                            std::string& why);
