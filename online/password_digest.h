// The hall-of-fame password digest: the record keeps this text, never the
// password itself.
#pragma once

#include <string>

// Replaces out with the digest of the zero-terminated password: 4 to 28
// lowercase hexadecimal digits. Only the first 64 bytes count.
void DigestPassword(const char* password, std::string& out);
