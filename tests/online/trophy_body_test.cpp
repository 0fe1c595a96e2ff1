/*
 * Tests the pieces that build the trophy request body. XmlEscape and BuildXml turn HallOfFameData
 * into the XML text, escaping only some fields. CryptData passes that text through a substitution
 * table and fails on any byte the table cannot take. ParseSubstitutionTable reads such a table
 * from hexadecimal text and refuses anything that is not an arrangement of the printable bytes.
 */
#include <gtest/gtest.h>

#include "support/substitution_test_table.h"
#include "trophy_body.h"

namespace {

// Builds the shared test table, and marks the test failed with the parser's reason if the support
// hex is ever refused.
SubstitutionTable TestTable() {
  SubstitutionTable table;
  std::string why;
  EXPECT_TRUE(ParseSubstitutionTable(TestTableHex(), table, why)) << why;
  return table;
}

// Bytes above 0x7F pass through unchanged, so UTF-8 text keeps its form.
TEST(TrophyBody, XmlEscapesOnlyTheFiveSpecialCharacters) {
  EXPECT_EQ(XmlEscape("a\"b&c'd<e>f\xC3\xA9 g"), "a&quot;b&amp;c&apos;d&lt;e&gt;f\xC3\xA9 g");
}

// The login is escaped but the game id is not, and the extra field never appears in the body.
TEST(TrophyBody, XmlEscapesLoginAndPassButNotGameIdOrTrophies) {
  HallOfFameData data;
  data.SetLogin("a&b", "1f2e", "g&h", "never sent");
  EXPECT_EQ(BuildXml(data), "<DATA><GAME id=\"g&h\"/><USER login=\"a&amp;b\" pass=\"1f2e\" /></DATA>");

  // A trophy writes only its non-empty fields as paramN attributes: the all-empty trophy becomes a
  // bare TROPHY element, and the cost lands in param4.
  data.AddTrophy("x", "", "", "", "", "");
  data.AddTrophy("<y>", "", "", "", "10", "");
  data.AddTrophy("", "", "", "", "", "");
  EXPECT_EQ(BuildXml(data),
            "<DATA><GAME id=\"g&h\"/><USER login=\"a&amp;b\" pass=\"1f2e\" />"
            "<TROPHY param0=\"x\"/><TROPHY param0=\"<y>\" param4=\"10\"/><TROPHY/></DATA>");
}

TEST(TrophyBody, LongValuesAreKeptWhole) {
  HallOfFameData data;
  const std::string login(10000, 'l');
  data.SetLogin(login, "p", "g", "");
  EXPECT_NE(BuildXml(data).find("login=\"" + login + "\""), std::string::npos);
}

// Line feed and tab come out as a backslash and a letter that skip the table, while the other
// bytes go through it.
TEST(TrophyBody, ScramblesThroughTheTableAndEscapesLineFeedAndTab) {
  std::string text = "a\nb\t ~\x7F";
  ASSERT_TRUE(CryptData(text, TestTable()));
  EXPECT_EQ(text, "b\\nc\\t!\x7F ");
}

// On failure the text is emptied rather than left half scrambled.
TEST(TrophyBody, AnyOtherByteFailsAndEmptiesTheText) {
  for (const std::string& bad : {std::string("a\rb"), std::string("caf\xC3\xA9"),
                                std::string("a\0b", 3), std::string("\x1F")}) {
    std::string text = bad;
    EXPECT_FALSE(CryptData(text, TestTable()));
    EXPECT_EQ(text, "");
  }
}

TEST(SubstitutionTable, AcceptsOnlyAnArrangementOfThePrintableBytes) {
  const std::string good = TestTableHex();
  std::string duplicate = good;
  // The first entry is made equal to the second, so one byte appears twice.
  duplicate.replace(0, 2, good.substr(2, 2));
  std::string outOfRange = good;
  // 1f lies below the printable range the table must cover.
  outOfRange.replace(0, 2, "1f");
  std::string notHex = good;
  // Puts a non-hex character into the third entry.
  notHex[5] = 'g';

  const struct {
    std::string text;
    bool valid;
  } cases[] = {
      {good, true},
      {"  " + good + "\r\n", true},
      {"", false},
      {good.substr(2), false},
      {good + "20", false},
      {duplicate, false},
      {outOfRange, false},
      {notHex, false},
  };
  for (const auto& c : cases) {
    // Each parse gets a fresh table, and a refusal must come with a reason while an acceptance
    // leaves the reason empty.
    SubstitutionTable table{};
    std::string why;
    EXPECT_EQ(ParseSubstitutionTable(c.text, table, why), c.valid) << c.text;
    EXPECT_EQ(why.empty(), c.valid) << why;
  }
  SubstitutionTable table{};
  std::string why;
  ASSERT_TRUE(ParseSubstitutionTable(good, table, why));
  EXPECT_EQ(table[0], '!');
  EXPECT_EQ(table[95], ' ');
}

}  // namespace
