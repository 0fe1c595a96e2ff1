// The demo's player page answers what a player does on it, run as the real
// program from scripted input: letters typed while the page fades in reach
// the field, the names list lights the row under a pointer that rests there
// as the page opens, the widest name the field takes stays inside its frame
// and a full field is told, and a name typed and left with Back is kept.
#include <gtest/gtest.h>

#include <string>

#include "game_run.h"
#include "game_scripts.h"

namespace {

// Frames of 0.1 s: the menu is in by frame 83; its Player button (512, 380)
// clicked at 90 starts the change: the menu fades out, the page loads at
// about 101 (its field takes the keyboard) and fades in until about 112.
const char kOpenThePage[] = "90 click left 512 380\n";

// Appended to screen_player.lua: every character the field's hook sees
// notes the field and the page's note ("value|note").
const char kFieldNotes[] = R"(
local page_on_key = PlayerScreen_OnKey
function PlayerScreen_OnKey(id, value, chr)
  local result = page_on_key(id, value, chr)
  Test_Note(hge.input_get_string("player_name") .. "|" ..
            hge.label_get_string("player_name_note"))
  return result
end
)";

// Appended to screen_main.lua: each time the menu comes in, its welcome.
const char kWelcomeNotes[] = R"(
local show_welcome = MainScreen_ShowWelcome
function MainScreen_ShowWelcome()
  show_welcome()
  Test_Note("menu: " .. hge.label_get_string("main_welcome"))
end
)";

class PlayerPageAnswers : public ::testing::Test {
 protected:
  PlayerPageAnswers() {
    AppendFile(game.FirstScript(), kTestNote);
    AppendFile(game.GameFolder() + "assets/data/scripts/screen_player.lua", kFieldNotes);
    AppendFile(game.GameFolder() + "assets/data/scripts/screen_main.lua", kWelcomeNotes);
  }
  // Runs with the scripted input; the notes of the run.
  std::string Play(int frames, const std::string& steps, const std::string& shot) {
    WriteFile(input, steps);
    EXPECT_EQ(game.Run(frames, {{"HARROWMERE_INPUT", input}, {"HARROWMERE_SNAPSHOT", shot}}), 0)
        << game.Stderr();
    return ReadFile(game.UserFolder() + "notes");
  }
  GameRun game;
  const std::string input = game.Home() + "/input.txt";
};

bool NotesEndWith(const std::string& text, const std::string& end) {
  return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

// A player with five saved names opens the page, the pointer resting on the
// Player button, over the list's fourth row, and types "Ann" as the page
// fades in: the letters are in the field, and the fourth row shows the hover
// band without the pointer having moved.
TEST_F(PlayerPageAnswers, LettersTypedAsThePageFadesInAreKeptAndTheRowUnderThePointerIsLit) {
  WriteFile(game.UserFolder() + "save.tbl",
            "g_user_data = { intro_seen = true, player_names = { \"Davor\", \"Mila\", \"Oskar\","
            " \"Bert\", \"Zeno\" } }\n");
  const std::string shot = game.Home() + "/page.png";
  const std::string notes = Play(120, std::string(kOpenThePage) + "104 type Ann\n", shot);
  EXPECT_EQ(notes, "menu: Welcome to Harrowmere!\nA|\nAn|\nAnn|\n");

  const Picture picture = LoadPicture(shot);
  ASSERT_EQ(picture.width, 1024);
  // Rows 22 high from y 310; the band (0x5A4020) fills the fourth row right
  // of "Bert", and no other.
  EXPECT_GT(CountNear(picture, 560, 378, 630, 396, 0x5A4020, 12), 1000);
  EXPECT_EQ(CountNear(picture, 560, 312, 630, 374, 0x5A4020, 12), 0);
  EXPECT_EQ(CountNear(picture, 560, 400, 630, 418, 0x5A4020, 12), 0);
}

// Seventeen of the font's widest letter (Cyrillic Shcha): the field takes
// sixteen, draws them and the caret inside its gold frame, and the page says
// that the field is full (and, the letters not being A to Z, what the hall
// of fame makes of them). The list of names, which holds such a name saved
// before, shows it whole.
TEST_F(PlayerPageAnswers, TheWidestNameStaysInsideTheFrameAndAFullFieldIsTold) {
  std::string shcha;
  for (int i = 0; i < 17; ++i) shcha += "\xD0\xA9";
  WriteFile(game.UserFolder() + "save.tbl",
            "g_user_data = { intro_seen = true, player_names = { \"Davor\", \"Mila\", \"" +
                shcha.substr(0, 32) + "\" } }\n");
  const std::string shot = game.Home() + "/wide.png";
  const std::string notes = Play(150, std::string(kOpenThePage) + "120 type " + shcha + "\n", shot);
  const std::string sixteen = shcha.substr(0, 32);
  // The sixteenth letter and the refused seventeenth each note the full
  // field.
  const std::string full = "\n" + sixteen +
                           "|The field is full: a name takes 16 letters at most.\n"
                           "The hall of fame takes names in plain letters (A to Z) only:\n"
                           "it cannot take scores under this name.\n";
  EXPECT_TRUE(NotesEndWith(notes, full + full.substr(1))) << notes;
  // Fifteen letters: not full yet.
  EXPECT_NE(notes.find(shcha.substr(0, 30) +
                       "|The hall of fame takes names in plain letters (A to Z) only:\n"),
            std::string::npos)
      << notes;

  const Picture picture = LoadPicture(shot);
  ASSERT_EQ(picture.width, 1024);
  // The frame's gold edge runs down both its sides (x 392 and 739); the
  // name and the caret (white) end well inside it, and nothing white lies
  // outside it on the field's row.
  for (const int x : {393, 738})
    EXPECT_GT(CountNear(picture, x, 222, x + 1, 246, 0xE6B428, 30), 20) << "column " << x;
  int last = 0;
  for (int x = 394; x < 800; ++x)
    if (CountNear(picture, x, 224, x + 1, 246, 0xFFFFFF, 40) > 0) last = x;
  EXPECT_GT(last, 700);
  EXPECT_LT(last, 734);
  // The list's third row (y 354 to 376, names in 0xE0D0B0 on 0x281E14): the
  // name's last letter ends near x 718, the list's back goes on to x 740.
  int lastInList = 0;
  for (int x = 394; x < 800; ++x)
    if (CountNear(picture, x, 356, x + 1, 374, 0xE0D0B0, 40) > 0) lastInList = x;
  EXPECT_GT(lastInList, 700);
  EXPECT_LT(lastInList, 740);
  EXPECT_GT(CountNear(picture, 722, 356, 739, 374, 0x281E14, 8), 200);
}

// A name typed and left with Back is the player's: saved, in the list of
// names, and greeted by the menu.
TEST_F(PlayerPageAnswers, ANameTypedAndLeftWithBackIsKept) {
  const std::string notes =
      Play(170, std::string(kOpenThePage) + "120 type Zed\n130 click left 577 500\n",
           game.Home() + "/back.png");
  EXPECT_EQ(notes,
            "menu: Welcome to Harrowmere!\nZ|\nZe|\nZed|\nmenu: Welcome, Zed!\n");
  const std::string save = ReadFile(game.UserFolder() + "save.tbl");
  EXPECT_NE(save.find("[\"player_name\"] = \"Zed\""), std::string::npos) << save;
  EXPECT_NE(save.find("\"Oskar\",\n    \"Zed\","), std::string::npos) << save;
}

}  // namespace
