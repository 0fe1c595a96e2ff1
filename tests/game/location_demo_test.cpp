// The demo location played as a user would (HARROWMERE_INPUT): reached from
// the selector, every kind of find clicked, the key carried to the box, the
// location completed with a burst over the scene, left, entered again with
// its finds kept, and its door leading on to the mini-game; its list of names
// turning to pictures on request, and its hot/cold plate following the mouse.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <sstream>
#include <string>

#include "game_run.h"

namespace {

// What the location tells its scripts.
const char kLocationRecords[] = R"(
local function note(text)
  local file = io.open(hge.get_path_to_user_data() .. "location", "ab")
  file:write(text, "\n")
  file:close()
end
local field, inventory, all_found = Loc_OnFieldClick, Loc_OnInvClick, Loc_OnAllFound
function Loc_OnFieldClick(screen_id, found, x, y, kind)
  note("field " .. tostring(found) .. " " .. x .. " " .. y .. " " .. kind)
  field(screen_id, found, x, y, kind)
end
function Loc_OnInvClick(screen_id, clicked, x, y, kind)
  note("inventory " .. tostring(clicked))
  inventory(screen_id, clicked, x, y, kind)
end
function Loc_OnAllFound(kind)
  note("all found " .. kind)
  all_found(kind)
end
function Test_BanditShot() note("bandit shot") end
local fire = FireParticlesForPiece
function FireParticlesForPiece(effect, x, y)
  note("hint " .. effect .. " " .. x .. " " .. y)
  fire(effect, x, y)
end
hge.add_event_listener("BANDIT_SHOT", "Test_BanditShot")
local show_temperature = Loc_ShowTemperature
function Loc_ShowTemperature()
  show_temperature()
  local file = io.open(hge.get_path_to_user_data() .. "temperature", "ab")
  file:write(string.format("%.2f", hge.location_get_temperature()), " ",
             hge.label_get_string("temperature"), "\n")
  file:close()
end
)";

// Frames of 0.1 s: the menu is in by frame 83, the selector by 113, the
// location by 125, taking clicks from about frame 138. The bandit is out from
// about frame 142 for three seconds.
// The last name is struck out, and the location complete, at about frame 228;
// the burst plays for a second and the location leaves at about frame 243.
const char kInput[] = R"(# Play, then the selector's Location.
90 click left 512 440
120 click left 512 400
# Mark, coin, the cup's and the key's pieces, vase, bonus star, the bandit.
140 click left 150 230
145 click left 332 452
150 click left 532 332
155 click left 732 532
160 click left 432 592
165 click left 92 112
175 click left 632 182
# The key from the inventory to the box; once open, the gem's piece.
190 click left 860 705
195 click left 212 400
215 click left 250 445
# All found: the location leaves by itself; Location again, then the door.
275 click left 512 400
305 click left 912 182
)";

const char kExpectedClicks[] =
    "field true 150 230 \n"
    "field true 332 452 \n"
    "field true 532 332 piece\n"
    "field true 732 532 piece\n"
    "field true 432 592 \n"
    "field true 92 112 \n"
    "bandit shot\n"
    "inventory true\n"
    "field true 212 400 \n"
    "field true 250 445 piece\n"
    "all found search_item\n";

// The list's lines of names: their tops, from x 240, 22 pixels high; a found
// name is struck through its middle.
const int kNameLine[] = {692, 714, 736};
const std::uint32_t kStrike = 0xE64632;

// Pixels of the white demo font in a line of the list.
int WhiteTextPixels(const Picture& picture, int line) {
  int count = 0;
  for (int y = kNameLine[line]; y < kNameLine[line] + 22; ++y)
    for (int x = 240; x < 300; ++x) count += NearColor(picture.At(x, y), 0xFFFFFF, 40);
  return count;
}

class DemoLocationGame : public ::testing::Test {
 protected:
  DemoLocationGame() {
    AppendFile(game.FirstScript(), kScreenLog);
    AppendFile(game.GameFolder() + "assets/data/scripts/loc_demo.lua", kLocationRecords);
    WriteFile(input, kInput);
  }

  // Runs from a returning player's start; the user folder's records are
  // those of this run.
  void Play(int frames, const std::string& shot) {
    for (const char* name : {"screens", "location", "temperature"})
      std::remove((game.UserFolder() + name).c_str());
    WriteFile(game.UserFolder() + "save.tbl", GameRun::kReturningSave);
    ASSERT_EQ(game.Run(frames, {{"HARROWMERE_INPUT", input}, {"HARROWMERE_SNAPSHOT", shot}}), 0)
        << game.Stderr();
  }

  GameRun game;
  const std::string input = game.Home() + "/input.txt";
};

TEST_F(DemoLocationGame, EveryFindIsClickedAndKeptWhenTheLocationIsEnteredAgain) {
  const std::string shot = game.Home() + "/again.png";
  Play(300, shot);
  EXPECT_EQ(ReadFile(game.UserFolder() + "screens"),
            "g_splash_screens -> g_main_screen\n"
            "g_main_screen -> g_selector_screen\n"
            "g_selector_screen -> loc_demo\n"
            "loc_demo -> g_selector_screen\n"
            "g_selector_screen -> loc_demo\n");
  // Completion is told once, also after entering the finished location again.
  EXPECT_EQ(ReadFile(game.UserFolder() + "location"), kExpectedClicks);

  // Leaving saved the finds.
  const std::string save = ReadFile(game.UserFolder() + "save.tbl");
  for (const char* record :
       {"[\"si_cup\"] = \"\"", "[\"si_key\"] = \"\"", "[\"si_gem\"] = \"\"",
        "[\"ui_box\"] = \"\"", "[\"coin_1\"] = \"\"", "[\"mark_1\"] = \"\"",
        "[\"casual_vase\"] = \"\"", "[\"bonus_star\"] = \"\"", "[\"loc_demo_done\"] = true"})
    EXPECT_NE(save.find(record), std::string::npos) << record << "\n" << save;

  // Entered again: the finds stay gone, the box stays open, the mark sits in
  // its slot and every name of the list is struck out.
  const Picture picture = LoadPicture(shot);
  ASSERT_EQ(picture.width, 1024);
  EXPECT_FALSE(NearColor(picture.At(532, 332), 0xDCDCEB, 40)) << Pixel(picture, 532, 332);
  EXPECT_FALSE(NearColor(picture.At(432, 600), 0x3C64C8, 60)) << Pixel(picture, 432, 600);
  for (int line = 0; line < 3; ++line)
    EXPECT_TRUE(NearColor(picture.At(250, kNameLine[line] + 10), kStrike))
        << Pixel(picture, 250, kNameLine[line] + 10);
  EXPECT_FALSE(NearColor(picture.At(92, 112), 0xFFE650, 60)) << Pixel(picture, 92, 112);
  EXPECT_TRUE(NearColor(picture.At(72, 722), 0xF0503C, 40)) << Pixel(picture, 72, 722);
  EXPECT_TRUE(NearColor(picture.At(212, 395), 0xA06932, 40)) << Pixel(picture, 212, 395);
}

TEST_F(DemoLocationGame, TheOpenedDoorLeadsOnToTheMiniGame) {
  Play(340, game.Home() + "/door.png");
  const std::string screens = ReadFile(game.UserFolder() + "screens");
  EXPECT_NE(screens.find("g_selector_screen -> loc_demo\nloc_demo -> g_minigame_screen\n"),
            std::string::npos)
      << screens;
}

// The Hint button marks one of the pieces that can be found now (the gem's
// waits for the box) with the location's hint effect.
TEST_F(DemoLocationGame, TheHintButtonMarksAFindablePiece) {
  WriteFile(input, "90 click left 512 440\n120 click left 512 400\n145 click left 55 745\n");
  Play(150, game.Home() + "/hint.png");
  const std::string records = ReadFile(game.UserFolder() + "location");
  EXPECT_TRUE(records == "hint spark_found 532 332\n" || records == "hint spark_found 732 532\n")
      << records;
}

// The list names what is left to find; found names are struck out. The
// Pictures button turns the list to pictures a moment later: found items
// leave it and the gem's picture takes the first place.
TEST_F(DemoLocationGame, TheListNamesTheItemsUntilPicturesAreAskedFor) {
  const std::string names = game.Home() + "/names.png";
  Play(185, names);
  const Picture list = LoadPicture(names);
  ASSERT_EQ(list.width, 1024);
  for (int line : {0, 1})
    EXPECT_TRUE(NearColor(list.At(250, kNameLine[line] + 10), kStrike))
        << Pixel(list, 250, kNameLine[line] + 10);
  EXPECT_GT(WhiteTextPixels(list, 2), 20);
  EXPECT_FALSE(NearColor(list.At(250, kNameLine[2] + 10), kStrike))
      << Pixel(list, 250, kNameLine[2] + 10);
  EXPECT_FALSE(NearColor(list.At(262, 722), 0x3CC878, 40)) << Pixel(list, 262, 722);

  AppendFile(input, "186 click left 959 35\n");
  const std::string pictures = game.Home() + "/pictures.png";
  Play(195, pictures);
  const Picture shown = LoadPicture(pictures);
  ASSERT_EQ(shown.width, 1024);
  EXPECT_TRUE(NearColor(shown.At(262, 722), 0x3CC878, 40)) << Pixel(shown, 262, 722);
  for (int line : {0, 1})
    EXPECT_FALSE(NearColor(shown.At(250, kNameLine[line] + 10), kStrike))
        << Pixel(shown, 250, kNameLine[line] + 10);
  EXPECT_EQ(WhiteTextPixels(shown, 2), 0);
}

// The plate over the scene tells how near the mouse is to a piece that can
// be found: hot on the key's piece, warm 100 pixels away, cold far off.
TEST_F(DemoLocationGame, ThePlateTellsHowHotTheMouseIs) {
  WriteFile(input,
            "90 click left 512 440\n120 click left 512 400\n"
            "140 move 732 532\n143 move 732 432\n146 move 20 40\n");
  const std::string shot = game.Home() + "/cold.png";
  Play(150, shot);
  const std::string records = ReadFile(game.UserFolder() + "temperature");
  ASSERT_GT(records.size(), 2u);
  for (const char* record : {"1.00 Hot +1.00\n", "0.33 Warm +0.33\n", "-1.00 Cold -1.00\n"})
    EXPECT_NE(records.find(record), std::string::npos) << record << "\n" << records;
  EXPECT_EQ(records.substr(records.rfind('\n', records.size() - 2) + 1), "-1.00 Cold -1.00\n");

  // "Cold -1.00" in the middle of the plate.
  const Picture picture = LoadPicture(shot);
  ASSERT_EQ(picture.width, 1024);
  int text = 0;
  for (int y = 150; y < 190; ++y)
    for (int x = 412; x < 612; ++x) text += NearColor(picture.At(x, y), 0xFFFFFF, 40);
  EXPECT_GT(text, 40);
}

// The last find ends in a burst over the middle of the scene, played once
// before the location leaves.
TEST_F(DemoLocationGame, TheCompletedLocationCelebratesWithABurst) {
  const std::string shot = game.Home() + "/burst.png";
  Play(232, shot);
  EXPECT_EQ(ReadFile(game.UserFolder() + "location"), kExpectedClicks);
  const Picture picture = LoadPicture(shot);
  ASSERT_EQ(picture.width, 1024);
  EXPECT_TRUE(NearColor(picture.At(512, 400), 0xFF6ED2)) << Pixel(picture, 512, 400);
}

}  // namespace
