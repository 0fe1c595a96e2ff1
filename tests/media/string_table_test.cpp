/*
 * Tests how hgeStringTable reads a file served by the fake engine. The file has a [HGESTRINGTABLE]
 * header, then name = "value" lines, with ; comment lines and backslash escapes. A value may run
 * across a line break, where the spaces around the break become one space. A later duplicate name
 * replaces the earlier value. Names keep at most 63 characters and values at most 8191. A format
 * fault logs one message and keeps the entries read before it, and a missing file gives an empty
 * table without logging.
 */
#include <gtest/gtest.h>

#include <string>

#include "hgestrings.h"
#include "support/fake_engine.h"

namespace {

class StringTableTest : public FakeEngineTest {};

TEST_F(StringTableTest, ReadsNamesValuesEscapesAndContinuedLines) {
  engine.AddFile("text/strings.txt",
                 "[HGESTRINGTABLE]\r\n"
                 "; a comment line = \"not a value\"\r\n"
                 "greeting = \"Hello\"\r\n"
                 "quote=\"She said \\\"hi\\\"\\nthen left \\\\ \\q\"\r\n"
                 "joined = \"first part   \r\n"
                 "          second part\"\r\n"
                 "greeting=\"Hello again\"\n"
                 "a_name_that_is_clearly_longer_than_sixty_three_characters_in_total_x = \"long\"\n"
                 "empty = \"\"\n");
  hgeStringTable table("text/strings.txt");

  EXPECT_STREQ(table.GetString("greeting"), "Hello again");
  EXPECT_STREQ(table.GetString("quote"), "She said \"hi\"\nthen left \\ q");
  EXPECT_STREQ(table.GetString("joined"), "first part second part");
  // A name keeps its first 63 characters.
  const std::string longName =
      "a_name_that_is_clearly_longer_than_sixty_three_characters_in_total_x";
  EXPECT_STREQ(table.GetString(longName.substr(0, 63).c_str()), "long");
  // The full 68-character name is not found, because only its truncated form was stored.
  EXPECT_EQ(table.GetString(longName.c_str()), nullptr);
  EXPECT_STREQ(table.GetString("empty"), "");
  EXPECT_EQ(table.GetString("missing"), nullptr);
  EXPECT_EQ(table.GetString(nullptr), nullptr);
  EXPECT_TRUE(engine.log.empty());
  EXPECT_EQ(engine.OpenResources(), 0);
}

TEST_F(StringTableTest, ValuesKeepAtMost8191Characters) {
  engine.AddFile("t.txt", "[HGESTRINGTABLE]\nbig = \"" + std::string(9000, 'v') +
                              "\"\nnext = \"n\"\n");
  hgeStringTable table("t.txt");
  ASSERT_NE(table.GetString("big"), nullptr);
  // The excess of the 9000-character value is skipped rather than spilled, since the next line
  // still parses.
  EXPECT_EQ(std::string(table.GetString("big")), std::string(8191, 'v'));
  EXPECT_STREQ(table.GetString("next"), "n");
}

TEST_F(StringTableTest, FormatFaultsAreLoggedAndKeepEarlierEntries) {
  struct Case {
    const char* text;
    const char* kept;  // name that must still be found, or null
    bool logged;
  };
  // An unterminated last value or a trailing backslash keeps what was read without logging. A bare
  // header gives an empty table without logging, while an empty file logs.
  const Case cases[] = {
      {"[HGESTRINGTABLE]xkept = \"x\"\n", "kept", false},  // one character after the header is skipped
      {"[STRINGS]\nkept = \"x\"\n", nullptr, true},
      {"[HGESTRINGTABLE]\nkept = \"x\"\nbroken \"y\"\nafter = \"z\"\n", "kept", true},
      {"[HGESTRINGTABLE]\nkept = \"x\"\nbroken = y\n", "kept", true},
      {"[HGESTRINGTABLE]\nkept = \"x\"\ntail = \"unterminated", "tail", false},
      {"[HGESTRINGTABLE]\nkept = \"ends with a backslash\\", "kept", false},
      {"[HGESTRINGTABLE]", nullptr, false},
      {"", nullptr, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    engine.ClearRecords();
    engine.AddFile("t.txt", c.text);
    hgeStringTable table("t.txt");
    if (c.kept) {
      EXPECT_NE(table.GetString(c.kept), nullptr);
    }
    // No case may yield "after", which appears only after a fault.
    EXPECT_EQ(table.GetString("after"), nullptr);
    // ClearRecords resets the log for each case, so the message must appear exactly when the case
    // expects it.
    EXPECT_EQ(engine.LogContains("String table t.txt has incorrect format."), c.logged);
  }
}

TEST_F(StringTableTest, MissingFileGivesAnEmptyTableSilently) {
  hgeStringTable table("no/such/file.txt");
  EXPECT_EQ(table.GetString("anything"), nullptr);
  EXPECT_TRUE(engine.log.empty());
}

}  // namespace
