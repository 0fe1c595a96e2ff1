/*
 * Checks that DecodeUtf8 turns a byte string into code points, for well-formed and malformed
 * input. Each case decodes into the same output string, and the final step decodes a null pointer.
 */
#include <gtest/gtest.h>

#include <string>

#include "hgefont_utf8.h"

namespace {

TEST(Utf8Test, DecodesAsTheFontsRead) {
  struct Case {
    const char* name;
    const char* text;
    std::u32string codes;
  };
  // Beyond valid sequences, the table fixes how malformed input is handled. A surrogate becomes
  // '?'. A stray continuation byte is kept as its own value. A lead byte's follower is not
  // checked. A sequence cut off at the end is dropped.
  const Case cases[] = {
      {"ascii", "Ab 1", U"Ab 1"},
      {"two bytes", "\xC3\xA9", {0xE9}},
      {"cyrillic", "\xD0\xAF\xD1\x8F", {0x42F, 0x44F}},
      {"three bytes", "\xE2\x82\xAC", {0x20AC}},
      {"four bytes pass through", "\xF0\x9F\x98\x80", {0x1F600}},
      {"five bytes", "\xF8\x88\x80\x80\x80", {0x200000}},
      {"surrogate becomes ?", "\xED\xA0\x80x", U"?x"},
      {"stray continuation is its own value", "a\x80" "b", {'a', 0x80, 'b'}},
      {"unchecked continuation", "\xC3" "A", {0x81}},
      {"cut three-byte sequence dropped", "ok\xE2\x82", U"ok"},
      {"cut lead byte dropped", "ok\xF0", U"ok"},
      {"empty", "", U""},
  };
  // The output starts out non-empty, so every decode must replace its contents rather than append
  // to them.
  std::u32string out = U"stale";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    DecodeUtf8(c.text, out);
    EXPECT_EQ(out, c.codes);
  }
  // A null text gives an empty result, as the empty string does.
  DecodeUtf8(nullptr, out);
  EXPECT_TRUE(out.empty());
}

}  // namespace
