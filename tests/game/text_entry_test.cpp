// Typing as a player does, in the real program: accented and Cyrillic
// letters (which come as text without keys of their own), one character a
// frame or many in one frame, into the Player page's name field and into the
// console.
#include <gtest/gtest.h>

#include <string>

#include "game_run.h"

namespace {

// "Zoë Ünal Женя" in UTF-8.
const std::string kName = "Zo\xC3\xAB \xC3\x9Cnal \xD0\x96\xD0\xB5\xD0\xBD\xD1\x8F";

// What the page holds once typing is done: the field, the player's name and
// the list's selected entry.
const char kReport[] = R"(
function Test_Report()
  local index, name = hge.list_get_sel_item("saved_names")
  local file = io.open(hge.get_path_to_user_data() .. "player", "wb")
  file:write(hge.input_get_string("player_name"), "|", tostring(g_user_data.player_name), "|",
             tostring(name))
  file:close()
end
local player_fade_in = PlayerScreen_OnFadeIn
function PlayerScreen_OnFadeIn()
  player_fade_in()
  hge.schedule(4000, "Test_Report")
end
)";

}  // namespace

// The Player button at 8 s, the page shown at 9.1 s with the name field
// focused; the name is typed at 10.5 s and Enter saves it.
TEST(GameTextEntry, AccentedAndCyrillicNamesReachThePlayerFieldWhole) {
  struct Case {
    const char* name;
    std::string input;                        // HARROWMERE_INPUT
    std::map<std::string, std::string> env;   // more environment
  } const cases[] = {
      {"one character a frame", "10.5s type " + kName + "\\n\n", {}},
      {"all in one frame", "10.5s text " + kName + "\\n\n", {}},
      {"HARROWMERE_TYPE", "", {{"HARROWMERE_TYPE", "105:" + kName + "\n"}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    GameRun game;
    AppendFile(game.GameFolder() + "assets/data/scripts/screen_player.lua", kReport);
    const std::string input = game.Home() + "/input.txt";
    WriteFile(input, "8s click left 512 380\n" + c.input);
    std::map<std::string, std::string> env = c.env;
    env["HARROWMERE_INPUT"] = input;
    ASSERT_EQ(game.Run(140, env), 0) << game.Stderr();
    EXPECT_EQ(ReadFile(game.UserFolder() + "player"), kName + "|" + kName + "|" + kName);
    EXPECT_NE(ReadFile(game.UserFolder() + "save.tbl").find("\"" + kName + "\""),
              std::string::npos);
  }
}

// A whole command in one frame (an input method, or a frame slowed by a
// load): every character reaches the console's line, in order.
TEST(GameTextEntry, TheConsoleTakesAWholeFrameOfText) {
  GameRun game;
  const std::string input = game.Home() + "/input.txt";
  WriteFile(input, "5 key `\n7 text print('at once: ' .. '" + kName + "')\\n\n");
  ASSERT_EQ(game.Run(10, {{"HARROWMERE_INPUT", input}}), 0) << game.Stderr();
  const std::string log = ReadFile(game.UserFolder() + "game.log");
  EXPECT_NE(log.find("print('at once: ' .. '" + kName + "')\nat once: " + kName + "\n"),
            std::string::npos)
      << log;
}

namespace {

// What the Player page holds a moment after it has come in (at about 11.5 s):
// the field, the line right under it and the note at the bottom.
const char kFieldAndNote[] = R"(
function Test_FieldAndNote()
  local file = io.open(hge.get_path_to_user_data() .. "field", "wb")
  file:write(hge.input_get_string("player_name"), "|",
             hge.label_get_string("player_name_left_out"), "|",
             hge.label_get_string("player_name_note"))
  file:close()
end
local player_fade_in = PlayerScreen_OnFadeIn
function PlayerScreen_OnFadeIn()
  player_fade_in()
  hge.schedule(1500, "Test_FieldAndNote")
end
)";

const char kHallOfFameNote[] =
    "The hall of fame takes names in plain letters (A to Z) only:\n"
    "it cannot take scores under this name.";

}  // namespace

// The Player button at 8 s (its release at 8.1 s starts the change; the page
// comes in at about 9.1 s). What the player types from the release on,
// while the menu goes and the page comes, reaches the page's field whole;
// letters the font has no picture for are left out, and the page says so.
TEST(GameTextEntry, WhatIsTypedFromTheClickOnPlayerReachesItsField) {
  const struct {
    const char* form;
    std::string input;
    std::string field;
    std::string leftOut;
    std::string note;
  } cases[] = {
      {"one a frame, from the frame after the click", "8.2s type Ann\n", "Ann", "", ""},
      {"all in one frame, as the menu goes", "8.2s text Ann\n", "Ann", "", ""},
      {"in the frame of the release, after it", "8.1s text Ann\n", "Ann", "", ""},
      {"all through the change, up to a full field", "8.2s type Annika Lindqvist\n",
       "Annika Lindqvist", "", "The field is full: a name takes 16 letters at most."},
      // "Łucja Zoë": the font has Ë, not Ł.
      {"a letter the font lacks", "10s type \xC5\x81ucja Zo\xC3\xAB\n", "ucja Zo\xC3\xAB",
       "A letter the font cannot show was left out.", kHallOfFameNote},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.form);
    GameRun game;
    AppendFile(game.GameFolder() + "assets/data/scripts/screen_player.lua", kFieldAndNote);
    const std::string input = game.Home() + "/input.txt";
    WriteFile(input, "8s click left 512 380\n" + c.input);
    ASSERT_EQ(game.Run(125, {{"HARROWMERE_INPUT", input}}), 0) << game.Stderr();
    EXPECT_EQ(ReadFile(game.UserFolder() + "field"), c.field + "|" + c.leftOut + "|" + c.note);
  }
}
