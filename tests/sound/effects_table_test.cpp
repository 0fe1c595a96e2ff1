/*
 * Tests LoadEffectsTable, which reads an effects file into a table keyed by effect name. Each
 * entry holds a volume, a time and a music volume from the v, t and m fields of a line. Comment
 * lines and short lines are skipped, and a name that appears twice keeps its later values. Bad
 * layouts and missing files throw crush_exception naming the file, and the last test covers a
 * manager given an empty table.
 */
#include "managers/effects_table.h"

#include <gtest/gtest.h>

#include "core/debug.h"
#include "sound_fixture.h"

namespace {

std::string ErrorOf(const std::string& path) {
  try {
    LoadEffectsTable(path);
  } catch (const crush_exception& e) {
    return e.text();
  }
  return "<none>";
}

}  // namespace

TEST(EffectsTable, ReadsEntriesSkipsCommentsAndShortLinesAndKeepsTheLastOfAName) {
  ScratchFolder folder;
  // abc is too short to be an entry, leading spaces are ignored, and both CRLF and LF endings are
  // read.
  const std::string path = folder.Write("effects.ini",
                                        "; door v1 t1 m1 is a comment\r\n"
                                        "abc\r\n"
                                        "  door_open  v80 t1.5 m30\r\n"
                                        "bell v10 t0.5 m5\n"
                                        "bell v60 t2 m40\n"
                                        ";no markers here at all, still a comment\n");
  const EffectsTable table = LoadEffectsTable(path);
  ASSERT_EQ(table.size(), 2u);
  const EffectData& door = table.at("door_open");
  EXPECT_EQ(door.volume, 80);
  EXPECT_FLOAT_EQ(door.time, 1.5f);
  EXPECT_EQ(door.musicVolume, 30);
  // The second bell line replaces the first: 60 and 40, not 10 and 5.
  EXPECT_EQ(table.at("bell").volume, 60);
  EXPECT_EQ(table.at("bell").musicVolume, 40);
}

TEST(EffectsTable, ErrorsNameTheFileAndTheLine) {
  ScratchFolder folder;
  struct Case {
    const char* text;
    const char* message;
  };
  // The v, t and m markers must all appear and in that order; line numbers count comment lines
  // too.
  const Case cases[] = {
      {"door v80 t1.5 m30\nbell v80 t1\n", "' line: 2"},  // no " m"
      {"; c\ndoor v80 m30 t1\n", "' line: 2"},            // " m" before " t"
      {"door t1 v80 m30\n", "' line: 1"},                 // " t" before " v"
  };
  for (const Case& c : cases) {
    const std::string path = folder.Write("bad.ini", c.text);
    const std::string error = ErrorOf(path);
    EXPECT_NE(error.find("can't parse '" + path + c.message), std::string::npos) << error;
  }
  const std::string missing = folder.Path("missing.ini");
  EXPECT_NE(ErrorOf(missing).find("can't open '" + missing + "'."), std::string::npos);
}

TEST(EffectsTable, BadOrOverflowingNumbersReadAsZeroWithoutFailing) {
  ScratchFolder folder;
  // Unreadable numbers and an m value too large for an int all read as 0 without throwing.
  const EffectsTable table = LoadEffectsTable(folder.Write("e.ini", "odd vx tq m99999999999\n"));
  EXPECT_EQ(table.at("odd").volume, 0);
  EXPECT_FLOAT_EQ(table.at("odd").time, 0.0f);
  EXPECT_EQ(table.at("odd").musicVolume, 0);
}

TEST_F(SoundTest, AnEmptyEffectsTableIsLoggedAndTheManagerWorks) {
  // A table with no entries is logged with its path; door then plays as an unlisted effect.
  auto audio = MakeManager("; nothing\n");
  EXPECT_TRUE(engine.LogContains("not found any effects datum in file: '" +
                                 folder.Path("effects.ini") + "'."));
  EXPECT_NE(audio->PlayEffect("door", false), 0u);
}
