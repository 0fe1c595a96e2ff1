/*
 * Checks the resource script tokenizer by driving RScriptParser over in-memory text. Tokenize
 * pulls tokens until TTEND and collects each one's type and text, and a parameterized table
 * compares that list against expected sequences covering keywords, numbers, hex-like strings,
 * separators and quoting. Separate tests cover a zero byte ending the script, line counting with
 * put_back, and what tkn_int, tkn_float, tkn_bool and tkn_hex return for one token.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "resource_script_tokenizer.h"

namespace {

using Tokens = std::vector<std::pair<int, std::string>>;

// The closing TTEND token is not recorded, so empty or comment-only text yields an empty list.
Tokens Tokenize(const std::string& text) {
  RScriptParser parser("test.res", text);
  Tokens out;
  while (parser.get_token() != TTEND) out.emplace_back(parser.tokentype(), parser.tkn_string());
  return out;
}

// One table row: the raw script text and every token expected from it, in order, as type and text.
struct TokenCase {
  const char* text;
  Tokens expected;
};

class TokenizerTable : public ::testing::TestWithParam<TokenCase> {};

TEST_P(TokenizerTable, SplitsTextIntoTokens) {
  // Streaming the text names the failing row, since the parameter itself prints as an opaque
  // struct.
  EXPECT_EQ(Tokenize(GetParam().text), GetParam().expected) << GetParam().text;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TokenizerTable,
    ::testing::Values(
        TokenCase{"", {}},
        TokenCase{"  \t\r\n ; only a comment\n", {}},
        TokenCase{"Sprite spr { }",
                  {{TTRES_SPRITE, "Sprite"}, {TTSTRING, "spr"}, {TTOPENBLOCK, "{"},
                   {TTCLOSEBLOCK, "}"}}},
        // Keywords match as prefixes and are case-sensitive.
        TokenCase{"spritebox", {{TTPAR_SPRITE, "sprite"}, {TTSTRING, "box"}}},
        TokenCase{"sprite Sprite", {{TTPAR_SPRITE, "sprite"}, {TTRES_SPRITE, "Sprite"}}},
        TokenCase{"rect RECT", {{TTPAR_RECT, "rect"}, {TTCON_RECT, "RECT"}}},
        TokenCase{"ALPHABLEND ALPHAADD ALPHA",
                  {{TTCON_ALPHABLND, "ALPHABLEND"}, {TTCON_ALPHAADD, "ALPHAADD"},
                   {TTCON_ALPHA, "ALPHA"}}},
        TokenCase{"\"spritebox\"", {{TTSTRING, "spritebox"}}},
        TokenCase{"true false truecolor",
                  {{TTBOOL, "true"}, {TTBOOL, "false"}, {TTBOOL, "true"}, {TTPAR_COLOR, "color"}}},
        // Numbers; hex letters directly after the digits make a string.
        TokenCase{"12 -3.5 .25", {{TTNUMBER, "12"}, {TTNUMBER, "-3.5"}, {TTNUMBER, ".25"}}},
        TokenCase{"80FFFFFF", {{TTSTRING, "80FFFFFF"}}},
        TokenCase{"8040FF20", {{TTSTRING, "8040FF"}, {TTNUMBER, "20"}}},
        TokenCase{"FF00FF00", {{TTSTRING, "FF00FF00"}}},
        // Separators end unquoted strings; a quoted string ends at the line end.
        TokenCase{"a,b=c{d}e:f",
                  {{TTSTRING, "a"}, {TTSEPARATOR, ","}, {TTSTRING, "b"}, {TTEQUALS, "="},
                   {TTSTRING, "c"}, {TTOPENBLOCK, "{"}, {TTSTRING, "d"}, {TTCLOSEBLOCK, "}"},
                   {TTSTRING, "e"}, {TTBASED, ":"}, {TTSTRING, "f"}}},
        TokenCase{"\"open\nnext", {{TTSTRING, "open"}, {TTSTRING, "next"}}},
        TokenCase{"\"with space\" x", {{TTSTRING, "with space"}, {TTSTRING, "x"}}},
        TokenCase{"pics\\a.png;not a comment",
                  {{TTSTRING, "pics\\a.png;not"}, {TTSTRING, "a"}, {TTSTRING, "comment"}}}));

TEST(Tokenizer, ZeroByteEndsTheScript) {
  // The length-taking constructor keeps the embedded zero byte; the expectation shows that "two",
  // which follows it, is never reached.
  EXPECT_EQ(Tokenize(std::string("one\0two", 7)), (Tokens{{TTSTRING, "one"}}));
}

TEST(Tokenizer, CountsLinesAndPutsBack) {
  RScriptParser parser("a.res", "one\n; comment\n\ntwo three");
  parser.get_token();
  EXPECT_EQ(parser.line(), 1);
  parser.get_token();
  EXPECT_EQ(parser.tkn_string(), "two");
  EXPECT_EQ(parser.line(), 4);
  parser.put_back();
  EXPECT_EQ(parser.line(), 1);
  parser.get_token();
  EXPECT_EQ(parser.tkn_string(), "two");
  parser.get_token();
  parser.get_token();
  EXPECT_EQ(parser.tokentype(), TTEND);
  EXPECT_EQ(parser.tkn_string(), "");
}

// One token and what each value reader is expected to return for it.
struct ValueCase {
  const char* token;
  int asInt;
  float asFloat;
  bool asBool;
  std::uint32_t asHex;
};

TEST(Tokenizer, ValueReaders) {
  // Traced: "-7.5" reads as hex digits 0,7,0,5, giving 0x0705; "true" gives t=15, r=15, u=15,
  // e=14, that is 0xFFFE; "80ffffff" reads 80 as int because reading stops at the first letter;
  // "99999999999" clamps to INT_MAX while hex keeps only the last eight digits.
  const ValueCase cases[] = {
      {"42", 42, 42.0f, false, 0x42},
      {"-7.5", -7, -7.5f, false, 0x0705},  // '-' and '.' count as 0 in hex
      {"FF00FF00", 0, 0.0f, false, 0xFF00FF00},
      {"80ffffff", 80, 80.0f, false, 0x80FFFFFF},
      {"true", 0, 0.0f, true, 0xFFFE},
      {"Trouble", 0, 0.0f, true, 0xFFFFBFE},
      {"zz", 0, 0.0f, false, 0xFF},  // letters beyond f count 15
      {"99999999999", 2147483647, 99999999999.0f, false, 0x99999999},
      {"1e999", 1, 0.0f, false, 0x1E999},
  };
  for (const ValueCase& c : cases) {
    // Quoting makes the whole token one TTSTRING, so keyword- or hex-like text such as "true" or
    // "8040FF20" reaches the readers unsplit.
    RScriptParser parser("v.res", std::string("\"") + c.token + "\"");
    parser.get_token();
    EXPECT_EQ(parser.tkn_int(), c.asInt) << c.token;
    EXPECT_FLOAT_EQ(parser.tkn_float(), c.asFloat) << c.token;
    EXPECT_EQ(parser.tkn_bool(), c.asBool) << c.token;
    EXPECT_EQ(parser.tkn_hex(), c.asHex) << c.token;
  }
}

}  // namespace
