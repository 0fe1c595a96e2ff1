// Character classes of the service's texts, independent of the C locale.
#pragma once

inline bool IsAsciiSpace(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}
inline bool IsAsciiDigit(char c) { return c >= '0' && c <= '9'; }
