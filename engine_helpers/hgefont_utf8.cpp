#include "hgefont_utf8.h"

#include <cstdint>

namespace {

int TrailingBytes(unsigned char lead) {
  if (lead < 0xC0) return 0;
  if (lead < 0xE0) return 1;
  if (lead < 0xF0) return 2;
  if (lead < 0xF8) return 3;
  if (lead < 0xFC) return 4;
  return 5;
}

// What the accumulated lead and continuation bytes carry above the code point.
const std::uint32_t kOffsets[6] = {0x00000000u, 0x00003080u, 0x000E2080u,
                                   0x03C82080u, 0xFA082080u, 0x82082080u};

const char32_t kReplacement = U'?';

}  // namespace

void DecodeUtf8(const char* text, std::u32string& out) {
  out.clear();
  if (!text) return;
  const auto* p = reinterpret_cast<const unsigned char*>(text);
  while (*p) {
    const int trailing = TrailingBytes(*p);
    for (int i = 1; i <= trailing; ++i) {
      if (p[i] == 0) return;  // cut off by the end of the text
    }
    std::uint32_t value = 0;
    for (int i = 0; i <= trailing; ++i) value = (value << 6) + *p++;
    value -= kOffsets[trailing];
    if (value >= 0xD800 && value <= 0xDFFF) value = kReplacement;
    out.push_back(static_cast<char32_t>(value));
  }
}
