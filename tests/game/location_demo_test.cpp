// The demo location played as a user would (HARROWMERE_INPUT): reached from
// the selector, every kind of find clicked, the key carried to the box, the
// location completed, left, entered again with its finds kept, and its door
// leading on to the mini-game.
#include <gtest/gtest.h>

#include <cstdio>
#include <sstream>
#include <string>

#include "game_run.h"

namespace {

// Screens in order, and what the location tells its scripts.
const char kScreenLog[] = R"(
function OnChangeScreenCallback(from_id, to_id)
  local file = io.open(hge.get_path_to_user_data() .. "screens", "ab")
  file:write(from_id, " -> ", to_id, "\n")
  file:close()
end
)";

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
)";

// Frames of 0.1 s: the menu is in by frame 83, the selector by 113, the
// location by 125. The bandit is out from about frame 142 for three seconds.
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

std::string Pixel(const Picture& picture, int x, int y) {
  std::ostringstream text;
  text << x << "," << y << " " << std::hex << picture.At(x, y);
  return text.str();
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
    for (const char* name : {"screens", "location"})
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
  // its slot and the list is empty.
  const Picture picture = LoadPicture(shot);
  ASSERT_EQ(picture.width, 1024);
  EXPECT_FALSE(NearColor(picture.At(532, 332), 0xDCDCEB, 40)) << Pixel(picture, 532, 332);
  EXPECT_FALSE(NearColor(picture.At(432, 600), 0x3C64C8, 60)) << Pixel(picture, 432, 600);
  EXPECT_FALSE(NearColor(picture.At(262, 722), 0x3CC878, 40)) << Pixel(picture, 262, 722);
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

}  // namespace
