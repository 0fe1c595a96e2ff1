/*
 * Checks the text helpers the scripts rely on: case changes touch only ASCII letters, splitting on
 * any of several separator bytes drops empty pieces, the string hash is computed byte by byte, and
 * integers and file existence are checked.
 */
#include <gtest/gtest.h>

#include "core/string_helpers.h"

TEST(StringHelpers, CaseChangesLeaveNonAsciiBytesAlone) {
  std::string text = "Abc \xc3\xa9z";
  StringToUpper(text);
  EXPECT_EQ(text, "ABC \xc3\xa9Z");
  StringToLower(text);
  EXPECT_EQ(text, "abc \xc3\xa9z");
}

TEST(StringHelpers, SplitDropsEmptyPieces) {
  EXPECT_EQ(SplitString("a,,b", ","), (std::vector<std::string>{"a", "b"}));
  EXPECT_EQ(SplitString(" a;b c ", "; "), (std::vector<std::string>{"a", "b", "c"}));
  EXPECT_TRUE(SplitString(",,", ",").empty());
  EXPECT_EQ(SplitString("abc", ""), (std::vector<std::string>{"abc"}));
}

// The expected values trace a 32-bit hash that rotates left by 8 and adds each byte as signed.
// After "ABCD" it holds 0x41424344; the fifth step rotates the 0x41 round to the low byte, then
// adds 0x45 for "E".
TEST(StringHelpers, HashRotatesAndAddsSignedBytes) {
  EXPECT_EQ(StringHash(""), 0u);
  EXPECT_EQ(StringHash("A"), 65u);
  EXPECT_EQ(StringHash("AB"), 65u * 256 + 66);
  EXPECT_EQ(StringHash("\xff"), 0xFFFFFFFFu);  // a signed byte: -1
  EXPECT_EQ(StringHash("ABCDE"), (((0x41424344u << 8) | 0x41u) + 0x45u));
  EXPECT_EQ(StringHash("abcde"), StringHash("ebcda"));  // the weak spot scheduling guards against
}

TEST(StringHelpers, NumbersAndFiles) {
  EXPECT_EQ(IntToStaticString(-42), "-42");
  EXPECT_EQ(IntToStaticString(0), "0");
  EXPECT_TRUE(FileExists(std::string(HARROWMERE_TEST_DATA_DIR) + "/lua/first.lua"));
  EXPECT_FALSE(FileExists(std::string(HARROWMERE_TEST_DATA_DIR) + "/lua/none.lua"));
}
