// The demo location played as a user would (HARROWMERE_INPUT): reached from
// the selector, every kind of find clicked, the key carried to the box, the
// location completed with a burst over the scene and a dialog that says well
// done and offers the way on or to stay, left, entered again with its finds
// kept, and its door leading on to the mini-game; its list of names turning
// to pictures on request, its hot/cold plate following the mouse, a click on
// the gem still locked in the box answered, and its counters and inventory
// showing what was found.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include "game_run.h"
#include "game_scripts.h"

namespace {

// What the location tells its scripts.
const std::string kDemoLocationRecords = R"(
local function note(text)
  local file = io.open(hge.get_path_to_user_data() .. "location", "ab")
  file:write(text, "\n")
  file:close()
end
)" + std::string(kLocationHandlerNotes) + R"(
function Test_BanditShot() note("bandit shot") end
local fire = FireParticlesForPiece
function FireParticlesForPiece(effect, x, y)
  note("hint " .. effect .. " " .. x .. " " .. y)
  fire(effect, x, y)
end
-- The script runs again when the location is built again.
if not hge.is_event_listener_added("BANDIT_SHOT", "Test_BanditShot") then
  hge.add_event_listener("BANDIT_SHOT", "Test_BanditShot")
end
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
// The last name is struck out, and the location complete, at about frame 233;
// the burst plays for a second and the well-done dialog is in by frame 255.
// Its Stay here lets the player go on searching; Back leads to the selector
// (in by about frame 285).
const char kToLocationInput[] = R"(# Play, then the selector's Location.
90 click left 512 440
120 click left 512 400
# Mark, coin, the cup's and the key's pieces, vase, bonus star, the bandit.
140 click left 172 279
145 click left 182 588
150 click left 580 270
155 click left 732 532
160 click left 795 362
165 click left 82 167
175 click left 364 270
# The key from the inventory to the chest; once open, the gem's piece in it.
190 click left 860 705
195 click left 350 440
215 click left 350 450
# All found: Stay here, then Back; Location again, then the door.
260 click left 602 400
272 click left 162 730
295 click left 512 400
325 click left 940 320
)";

const char kExpectedClicks[] =
    "field true 172 279 \n"
    "field true 182 588 \n"
    "field true 580 270 piece\n"
    "field true 732 532 piece\n"
    "field true 795 362 \n"
    "field true 82 167 \n"
    "bandit shot\n"
    "inventory true\n"
    "field true 350 440 \n"
    "field true 350 450 piece\n"
    "all found search_item\n";

// The screen changes (kScreenLog) of a run from the start into the location,
// and on through its door to the mini-game, then back by the selector.
const std::string kIntoTheLocation =
    "g_splash_screens -> g_main_screen\n"
    "g_main_screen -> g_selector_screen\n"
    "g_selector_screen -> loc_demo\n";
const std::string kThroughTheMiniGameAndBack =
    "loc_demo -> g_minigame_screen\n"
    "g_minigame_screen -> g_selector_screen\n"
    "g_selector_screen -> loc_demo\n";

// The list's lines of names: their tops, from x 240, 22 pixels high; a found
// name is struck through its middle.
const int kNameLine[] = {678, 700, 722};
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
    AppendFile(game.GameFolder() + "assets/data/scripts/loc_demo.lua", kDemoLocationRecords);
    WriteFile(input, kToLocationInput);
  }

  // Runs from a returning player's start (or, when asked, from the save of
  // the run before); the user folder's records are those of this run.
  void Play(int frames, const std::string& shot, bool fresh = true) {
    for (const char* name : {"screens", "location", "temperature"})
      std::remove((game.UserFolder() + name).c_str());
    if (fresh) WriteFile(game.UserFolder() + "save.tbl", GameRun::kReturningSave);
    ASSERT_EQ(game.Run(frames, {{"HARROWMERE_INPUT", input}, {"HARROWMERE_SNAPSHOT", shot}}), 0)
        << game.Stderr();
  }

  // This run's screen changes.
  std::string Screens() const { return ReadFile(game.UserFolder() + "screens"); }

  // The lines the plate showed in this run, each once, in order.
  std::vector<std::string> PlateLines() const {
    std::vector<std::string> lines;
    std::istringstream records(ReadFile(game.UserFolder() + "temperature"));
    std::string line;
    while (std::getline(records, line)) {
      const std::string text = line.substr(line.find(' ') + 1);
      if (lines.empty() || lines.back() != text) lines.push_back(text);
    }
    return lines;
  }

  GameRun game;
  const std::string input = game.Home() + "/input.txt";
};

TEST_F(DemoLocationGame, EveryFindIsClickedAndKeptWhenTheLocationIsEnteredAgain) {
  const std::string shot = game.Home() + "/again.png";
  Play(320, shot);
  EXPECT_EQ(Screens(), kIntoTheLocation +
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

  // Entered again: the finds stay gone, the chest stays open (its velvet
  // lining shows), the mark sits on its counter and every name of the list is
  // struck out.
  const Picture picture = LoadPicture(shot);
  ASSERT_EQ(picture.width, 1024);
  EXPECT_FALSE(NearColor(picture.At(580, 270), 0xDCDCEB, 40)) << Pixel(picture, 580, 270);
  EXPECT_FALSE(NearColor(picture.At(795, 362), 0x3C64C8, 60)) << Pixel(picture, 795, 362);
  for (int line = 0; line < 3; ++line)
    EXPECT_TRUE(NearColor(picture.At(250, kNameLine[line] + 10), kStrike))
        << Pixel(picture, 250, kNameLine[line] + 10);
  EXPECT_FALSE(NearColor(picture.At(82, 167), 0xFFE650, 60)) << Pixel(picture, 82, 167);
  EXPECT_TRUE(NearColor(picture.At(32, 692), 0xF0503C, 40)) << Pixel(picture, 32, 692);
  EXPECT_TRUE(NearColor(picture.At(330, 418), 0x78182C, 30)) << Pixel(picture, 330, 418);
}

TEST_F(DemoLocationGame, TheOpenedDoorLeadsOnToTheMiniGame) {
  Play(360, game.Home() + "/door.png");
  const std::string screens = Screens();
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
  EXPECT_TRUE(records == "hint hint_glow 580 280\n" || records == "hint hint_glow 732 532\n")
      << records;
}

// The list names what is left to find; found names are struck out. The
// Pictures button turns the list to pictures a moment later: found items
// leave it and the gem's picture takes the first place. The same button,
// then named Names, turns it back: the location fades to black and comes
// back with names, no other page showing between.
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

  AppendFile(input, "200 click left 959 35\n");
  // The location has faded out by about frame 206; it is back by 218.
  const std::string black = game.Home() + "/black.png";
  Play(210, black);
  const Picture between = LoadPicture(black);
  ASSERT_EQ(between.width, 1024);
  // Black but for the pointer.
  EXPECT_GT(CountNear(between, 0, 0, 1024, 768, 0x000000, 4), 1024 * 768 - 2000);
  const std::string again = game.Home() + "/names_again.png";
  Play(270, again);
  const Picture back = LoadPicture(again);
  ASSERT_EQ(back.width, 1024);
  EXPECT_EQ(Screens(), kIntoTheLocation +
                           "loc_demo -> g_build_again_screen\n"
                           "g_build_again_screen -> loc_demo\n");
  for (int line : {0, 1})
    EXPECT_TRUE(NearColor(back.At(250, kNameLine[line] + 10), kStrike))
        << Pixel(back, 250, kNameLine[line] + 10);
  EXPECT_GT(WhiteTextPixels(back, 2), 20);
  EXPECT_FALSE(NearColor(back.At(262, 722), 0x3CC878, 40)) << Pixel(back, 262, 722);
}

// Names passes through black only briefly: the location's fade-out, a few
// frames of black while it is built again, and its fade-in.
TEST_F(DemoLocationGame, NamesPassesThroughBlackBriefly) {
  AppendFile(game.GameFolder() + "assets/data/scripts/loc_demo.lua", R"(
local function record(text)
  local file = io.open(hge.get_path_to_user_data() .. "black", "ab")
  file:write(text, " ", string.format("%.2f", hge.clock()), "\n")
  file:close()
end
loc_demo.on_fade_out = "Test_LocationOut"
function Test_LocationOut() record("out") end
local fade_in = Loc_OnFadeIn
function Loc_OnFadeIn()
  record("in")
  fade_in()
end
)");
  // Pictures, then Names: the location has faded out by frame 178 and is
  // coming back in from 186.
  WriteFile(input, "90 click left 512 440\n120 click left 512 400\n"
                   "150 click left 959 35\n170 click left 959 35\n");
  const std::string shot = game.Home() + "/names.png";
  Play(200, shot);
  // Faded out, then built again: five frames of 0.1 s (the page it passes
  // through neither fades in nor out).
  std::istringstream records(ReadFile(game.UserFolder() + "black"));
  std::string what;
  double at = 0.0, out = -1.0, in = -1.0;
  while (records >> what >> at) {
    if (what == "out") out = at;
    if (what == "in" && out >= 0.0 && in < 0.0) in = at;
  }
  ASSERT_GE(out, 0.0) << ReadFile(game.UserFolder() + "black");
  ASSERT_GE(in, 0.0) << ReadFile(game.UserFolder() + "black");
  EXPECT_LE(in - out, 0.55) << ReadFile(game.UserFolder() + "black");

  // Black between; a few frames later the location is well on its way in.
  const auto black = [](const Picture& picture) {
    return CountNear(picture, 0, 0, 1024, 768, 0x000000, 4);
  };
  Play(181, shot);
  const Picture between = LoadPicture(shot);
  ASSERT_EQ(between.width, 1024);
  EXPECT_GT(black(between), 1024 * 768 - 2000);
  Play(187, shot);
  const Picture coming = LoadPicture(shot);
  ASSERT_EQ(coming.width, 1024);
  EXPECT_LT(black(coming), 1024 * 768 / 10);
}

// The plate over the scene tells in words how near the mouse is to a piece
// that can be found: hot on the key's piece, warm 100 pixels away, cool at
// 150 (halfway, where the value is 0), cold far off.
TEST_F(DemoLocationGame, ThePlateTellsHowHotTheMouseIs) {
  WriteFile(input,
            "90 click left 512 440\n120 click left 512 400\n"
            "140 move 732 532\n143 move 732 432\n146 move 732 382\n149 move 20 40\n");
  const std::string shot = game.Home() + "/cold.png";
  Play(153, shot);
  const std::string records = ReadFile(game.UserFolder() + "temperature");
  ASSERT_GT(records.size(), 2u);
  for (const char* record :
       {"1.00 Hot! It is right here.\n", "0.33 Warm\n", "0.00 Cool\n", "-1.00 Cold\n"})
    EXPECT_NE(records.find(record), std::string::npos) << record << "\n" << records;
  EXPECT_EQ(records.substr(records.rfind('\n', records.size() - 2) + 1), "-1.00 Cold\n");
  // Never an empty plate.
  EXPECT_EQ(records.find(" \n"), std::string::npos) << records;

  // "Cold" in the middle of the plate at the top.
  const Picture picture = LoadPicture(shot);
  ASSERT_EQ(picture.width, 1024);
  int text = 0;
  for (int y = 18; y < 54; ++y)
    for (int x = 412; x < 612; ++x) text += NearColor(picture.At(x, y), 0xFFFFFF, 40);
  EXPECT_GT(text, 40);
}

// The last find ends in a burst over the middle of the scene, played once.
TEST_F(DemoLocationGame, TheCompletedLocationCelebratesWithABurst) {
  const std::string shot = game.Home() + "/burst.png";
  Play(236, shot);
  EXPECT_EQ(ReadFile(game.UserFolder() + "location"), kExpectedClicks);
  const Picture picture = LoadPicture(shot);
  ASSERT_EQ(picture.width, 1024);
  EXPECT_TRUE(NearColor(picture.At(512, 400), 0xFF6ED2)) << Pixel(picture, 512, 400);
}

// The bandit, out a moment after the location comes in, looks in at the
// window, clear of the plate at the top; the mouse on him is a gun sight.
TEST_F(DemoLocationGame, TheBanditAtTheWindowIsAimedAtWithAGunSight) {
  WriteFile(input, "90 click left 512 440\n120 click left 512 400\n160 move 364 270\n");
  const std::string shot = game.Home() + "/bandit.png";
  Play(165, shot);
  const Picture picture = LoadPicture(shot);
  ASSERT_EQ(picture.width, 1024);
  EXPECT_TRUE(NearColor(picture.At(346, 294), 0x961E1E, 30)) << Pixel(picture, 346, 294);
  EXPECT_TRUE(NearColor(picture.At(364, 56), 0xE6B428, 30)) << Pixel(picture, 364, 56);
  EXPECT_FALSE(NearColor(picture.At(364, 40), 0x961E1E, 60)) << Pixel(picture, 364, 40);
  // The sight's red ring and cross around the mouse, and no coin there.
  EXPECT_GT(CountNear(picture, 340, 246, 389, 295, 0xE62828, 40), 40);
  EXPECT_EQ(CountNear(picture, 340, 246, 389, 295, 0xEBBE32, 30), 0);
}

// Completing the location does not end it: the coin, the mark, the bonus,
// the bandit and the door are still there. The dialog says well done; Go on
// takes the player through to the mini-game.
TEST_F(DemoLocationGame, AllFoundTheLocationStaysAndItsDialogLeadsOn) {
  std::string played = kToLocationInput;
  played.resize(played.find("# All found"));
  // Only the three listed items: the coin, the mark, the bonus, the vase and
  // the bandit stay on the scene.
  for (const char* extra : {"140 click", "145 click", "160 click", "165 click", "175 click"}) {
    const std::size_t at = played.find(extra);
    ASSERT_NE(at, std::string::npos) << extra;
    played.erase(at, played.find('\n', at) + 1 - at);
  }
  WriteFile(input, played);
  const std::string shot = game.Home() + "/well_done.png";
  Play(300, shot);
  EXPECT_EQ(Screens(), kIntoTheLocation);
  EXPECT_NE(ReadFile(game.UserFolder() + "location").find("all found search_item\n"),
            std::string::npos);
  const Picture picture = LoadPicture(shot);
  ASSERT_EQ(picture.width, 1024);
  // The dialog's wooden face and its gold rim, its text; the coin on the
  // scene outside it, darkened.
  EXPECT_TRUE(NearColor(picture.At(330, 300), 0x321E0F, 20)) << Pixel(picture, 330, 300);
  EXPECT_TRUE(NearColor(picture.At(314, 360), 0xE6B428, 40)) << Pixel(picture, 314, 360);
  EXPECT_GT(CountNear(picture, 332, 292, 692, 368, 0xFFFFFF, 40), 200);
  EXPECT_FALSE(NearColor(picture.At(182, 588), 0xEBBE32, 60)) << Pixel(picture, 182, 588);
  EXPECT_GT((picture.At(182, 588) >> 16) & 0xFF, 60u) << Pixel(picture, 182, 588);

  AppendFile(input, "300 click left 422 400\n");
  Play(320, game.Home() + "/go_on.png");
  EXPECT_NE(Screens().find("loc_demo -> g_minigame_screen\n"), std::string::npos);

  // The mini-game's Back, then the selector's Location: the answered dialog
  // went with the location it led away from; the scene shows undimmed and
  // takes clicks (the coin flies to its counter).
  AppendFile(input, "345 click left 116 710\n380 click left 512 400\n410 click left 182 588\n");
  const std::string back = game.Home() + "/back.png";
  Play(408, back);
  EXPECT_EQ(Screens(), kIntoTheLocation + kThroughTheMiniGameAndBack);
  const Picture entered = LoadPicture(back);
  ASSERT_EQ(entered.width, 1024);
  EXPECT_FALSE(NearColor(entered.At(314, 360), 0xE6B428, 40)) << Pixel(entered, 314, 360);
  EXPECT_LT(CountNear(entered, 332, 292, 692, 368, 0xFFFFFF, 40), 20);
  EXPECT_TRUE(NearColor(entered.At(182, 588), 0xEBBE32, 30)) << Pixel(entered, 182, 588);
  Play(430, back);
  EXPECT_NE(ReadFile(game.UserFolder() + "location").find("field true 182 588 \n"),
            std::string::npos)
      << ReadFile(game.UserFolder() + "location");
}

// The gem lies in the closed chest, out of sight: a click where it lies finds
// nothing, but is answered: the plate says what opens the chest, and a
// padlock shows a moment over the click.
TEST_F(DemoLocationGame, AClickOnTheLockedGemIsAnswered) {
  WriteFile(input, "90 click left 512 440\n120 click left 512 400\n139 click left 350 450\n");
  const std::string shot = game.Home() + "/locked.png";
  Play(141, shot);
  const std::string records = ReadFile(game.UserFolder() + "location");
  EXPECT_EQ(records.rfind("field false 350 450", 0), 0u) << records;
  const std::string plate = ReadFile(game.UserFolder() + "temperature");
  EXPECT_NE(plate.find("Locked in the box. Find its key!\n"), std::string::npos) << plate;
  const Picture picture = LoadPicture(shot);
  ASSERT_EQ(picture.width, 1024);
  EXPECT_TRUE(NearColor(picture.At(338, 431), 0xC83C28, 20)) << Pixel(picture, 338, 431);
  EXPECT_GT(CountNear(picture, 340, 18, 684, 54, 0xFFFFFF, 40), 150);

  // Gone a moment later; the plate goes back to hot and cold.
  Play(170, shot);
  const Picture later = LoadPicture(shot);
  ASSERT_EQ(later.width, 1024);
  EXPECT_FALSE(NearColor(later.At(338, 431), 0xC83C28, 40)) << Pixel(later, 338, 431);
  const std::string plate_later = ReadFile(game.UserFolder() + "temperature");
  EXPECT_EQ(plate_later.substr(plate_later.rfind('\n', plate_later.size() - 2) + 1)
                .find("Locked"),
            std::string::npos)
      << plate_later;
}

// The gem lies in the chest, out of sight while the chest is closed; the key
// opens it, and the gem shows inside.
TEST_F(DemoLocationGame, TheGemLiesHiddenInTheChestUntilTheKeyOpensIt) {
  WriteFile(input,
            "90 click left 512 440\n120 click left 512 400\n155 click left 732 532\n"
            "190 click left 860 705\n195 click left 350 440\n");
  const std::uint32_t gem = 0x28AA64;
  const std::string closed = game.Home() + "/closed.png";
  Play(185, closed);
  const Picture before = LoadPicture(closed);
  ASSERT_EQ(before.width, 1024);
  EXPECT_EQ(CountNear(before, 0, 0, 1024, 660, gem, 30), 0);
  const std::string open = game.Home() + "/open.png";
  Play(212, open);
  const Picture after = LoadPicture(open);
  ASSERT_EQ(after.width, 1024);
  EXPECT_GT(CountNear(after, 286, 400, 414, 496, gem, 30), 60);
}

// The bar's counters: a taken coin flies to its counter, which turns from
// "0/1" to "1/1" as it lands and shows the found coin; the mark's likewise.
// The inventory shows the key only once it is found.
TEST_F(DemoLocationGame, CountersMoveWhenACoinIsTakenAndTheKeyShowsOnceFound) {
  AppendFile(game.GameFolder() + "assets/data/scripts/loc_demo.lua", R"(
local show_counters = Loc_ShowCounters
function Loc_ShowCounters()
  show_counters()
  local file = io.open(hge.get_path_to_user_data() .. "counters", "ab")
  file:write(hge.label_get_string("mark_count"), " ", hge.label_get_string("coin_count"), "\n")
  file:close()
end
)");
  WriteFile(input, "90 click left 512 440\n120 click left 512 400\n145 click left 182 588\n");
  const std::string before = game.Home() + "/before.png";
  Play(144, before);
  std::remove((game.UserFolder() + "counters").c_str());
  const std::string after = game.Home() + "/after.png";
  Play(165, after);
  EXPECT_EQ(ReadFile(game.UserFolder() + "counters"), "0/1 0/1\n0/1 1/1\n");

  const Picture first = LoadPicture(before), second = LoadPicture(after);
  ASSERT_EQ(first.width, 1024);
  ASSERT_EQ(second.width, 1024);
  EXPECT_FALSE(NearColor(first.At(128, 692), 0xEBBE32, 30)) << Pixel(first, 128, 692);
  EXPECT_TRUE(NearColor(second.At(128, 692), 0xEBBE32, 30)) << Pixel(second, 128, 692);

  // The key's slot: empty before the key is found, the key in it after.
  auto key_pixels = [](const Picture& picture) {
    return CountNear(picture, 830, 680, 894, 744, 0xD2AA28, 30);
  };
  EXPECT_EQ(key_pixels(second), 0);
  WriteFile(input, "90 click left 512 440\n120 click left 512 400\n155 click left 732 532\n");
  const std::string found = game.Home() + "/found.png";
  Play(215, found);
  const Picture third = LoadPicture(found);
  ASSERT_EQ(third.width, 1024);
  EXPECT_GT(key_pixels(third), 100);
  // The glow under the found key lies on its slot: between the bar's rule
  // and the slot's frame (rows 670 to 677) the bar stays bare.
  EXPECT_EQ(CountNear(third, 834, 670, 890, 678, 0x201309, 6), 56 * 8);
}

}  // namespace

namespace {

// The key's inventory slot: the entry's picture at (830, 680), 64 x 64.
struct SlotPoint {
  const char* where;
  int x, y;
};
const SlotPoint kKeySlot[] = {
    {"upper left", 836, 686}, {"ring's hole", 846, 712}, {"lower right", 888, 740},
    {"above the shaft", 862, 690}, {"middle", 862, 712}};

}  // namespace

// A found key is taken up by a click anywhere on its slot, not only on its
// thin shaft, and then opens the box.
TEST_F(DemoLocationGame, TheKeyIsTakenUpByAClickAnywhereOnItsSlot) {
  for (const SlotPoint& at : kKeySlot) {
    SCOPED_TRACE(at.where);
    WriteFile(input, std::string(kToTheLocation) + "155 click left 732 532\n195 click left " +
                         std::to_string(at.x) + " " + std::to_string(at.y) +
                         "\n200 click left 350 440\n");
    Play(205, game.Home() + "/slot.png");
    const std::string records = ReadFile(game.UserFolder() + "location");
    EXPECT_NE(records.find("inventory true\nfield true 350 440 \n"), std::string::npos) << records;
  }
}

// Once the key is found, a click on the gem in the closed box, or on the box
// with an empty hand, says how to use the key.
TEST_F(DemoLocationGame, OnceTheKeyIsFoundTheGemAndTheBoxSayHowToUseIt) {
  WriteFile(input, std::string(kToTheLocation) +
                       "140 click left 350 460\n"
                       "155 click left 732 532\n"
                       "200 click left 350 460\n"
                       "240 click left 300 470\n");
  Play(300, game.Home() + "/texts.png");
  const std::string gem_before = "Locked in the box. Find its key!";
  const std::string gem_after = "Locked in the box. Use your key on it!";
  const std::string box_after = "Click the key in your bag, then the box.";
  std::vector<std::string> told;
  for (const std::string& line : PlateLines())
    if (line == gem_before || line == gem_after || line == box_after) told.push_back(line);
  EXPECT_EQ(told, (std::vector<std::string>{gem_before, gem_after, box_after}));
}

// The note the cup gives lands in the bag's second slot and stays in view
// there; the plate says what it is for. After a restart it is still there.
TEST_F(DemoLocationGame, TheNoteFoundInTheLocationShowsInTheBag) {
  const auto note_pixels = [](const Picture& picture) {
    return CountNear(picture, 936, 696, 968, 728, 0xF5EBC8, 20);
  };
  WriteFile(input, std::string(kToTheLocation) + "150 click left 580 270\n");
  const std::string before = game.Home() + "/before.png";
  Play(149, before);
  const std::string after = game.Home() + "/after.png";
  Play(200, after);
  const Picture empty = LoadPicture(before), shown = LoadPicture(after);
  ASSERT_EQ(empty.width, 1024);
  ASSERT_EQ(shown.width, 1024);
  EXPECT_EQ(note_pixels(empty), 0);
  EXPECT_GT(note_pixels(shown), 300);
  const std::vector<std::string> plate = PlateLines();
  EXPECT_NE(std::find(plate.begin(), plate.end(),
                      "A note: it opens the mini-game's safe."),
            plate.end());

  // Back leaves (and saves); a new start finds the note in the bag.
  AppendFile(input, "205 click left 162 730\n");
  Play(240, after);
  WriteFile(input, kToTheLocation);
  Play(140, after, false);
  EXPECT_GT(note_pixels(LoadPicture(after)), 300);
}

// The door leads on to the mini-game on every visit: used, the mini-game
// left by its Back, the location entered again and the door used again; and
// so after a restart. Once the mini-game is won, the open door stands inert.
TEST_F(DemoLocationGame, TheDoorLeadsOnEveryTimeUntilTheMiniGameIsWon) {
  const char kDoorTwice[] = R"(90 click left 512 440
120 click left 512 400
140 click left 940 320
# The mini-game's Back, then the selector's Location and the door again.
185 click left 116 710
220 click left 512 400
255 click left 940 320
)";
  const std::string shot = game.Home() + "/door.png";
  WriteFile(input, kDoorTwice);
  Play(300, shot);
  const std::string twice =
      kIntoTheLocation + kThroughTheMiniGameAndBack + "loc_demo -> g_minigame_screen\n";
  EXPECT_EQ(Screens(), twice);
  EXPECT_NE(ReadFile(game.UserFolder() + "save.tbl").find("[\"door_exit\"] = \"\""),
            std::string::npos);

  // Started again: the door, found open, still leads on.
  WriteFile(input, std::string(kToTheLocation) + "140 click left 940 320\n");
  Play(185, shot, false);
  EXPECT_EQ(Screens(), kIntoTheLocation + "loc_demo -> g_minigame_screen\n");

  // The mini-game won: the door stands open and leads nowhere.
  std::string save = ReadFile(game.UserFolder() + "save.tbl");
  save.insert(save.find('{') + 1, " minigame_done = true,");
  WriteFile(game.UserFolder() + "save.tbl", save);
  Play(185, shot, false);
  EXPECT_EQ(Screens(), kIntoTheLocation);
}

// A door the player never used agrees with one that was used: a player who
// went on through the well-done dialog's Go on and won the mini-game finds
// the door standing open and inert, on entering the location again in the
// same run (the location kept from before) and after a restart.
TEST_F(DemoLocationGame, ADoorNeverUsedStandsOpenOnceTheMiniGameIsWon) {
  AppendFile(game.GameFolder() + "assets/data/scripts/screen_minigame.lua", kPredictableGallery);
  // Frames of 0.1 s: the three listed items as in the location's other
  // tests, the dialog in by 255: Go on; the mini-game in by about 275. The
  // note onto the safe, five bandits shot, the selector back by about 470;
  // Location, then the door.
  const std::string to_the_mini_game = std::string(kToTheLocation) +
                                       "150 click left 580 270\n"
                                       "155 click left 732 532\n"
                                       "190 click left 860 705\n"
                                       "195 click left 350 440\n"
                                       "215 click left 350 450\n"
                                       "260 click left 422 400\n"
                                       "300 click left 876 716\n"
                                       "305 click left 800 490\n" +
                                       ShootingTheGalleryBandit(335, 435);
  const char kDoorAfter[] = "500 click left 512 400\n530 click left 940 320\n";
  WriteFile(input, to_the_mini_game + kDoorAfter);
  const std::string shot = game.Home() + "/door.png";
  Play(560, shot);
  EXPECT_EQ(Screens(), kIntoTheLocation + kThroughTheMiniGameAndBack);
  const std::string save = ReadFile(game.UserFolder() + "save.tbl");
  EXPECT_NE(save.find("[\"minigame_done\"] = true"), std::string::npos) << save;
  EXPECT_EQ(save.find("door_exit"), std::string::npos) << save;
  // The path in the garden beyond the open door, where the closed door's
  // wood stands.
  const auto open_door = [](const Picture& picture) {
    return CountNear(picture, 876, 344, 1004, 450, 0x786C5C, 12);
  };
  const Picture same_run = LoadPicture(shot);
  ASSERT_EQ(same_run.width, 1024);
  EXPECT_GT(open_door(same_run), 5000);

  // Started again: the same.
  WriteFile(input, std::string(kToTheLocation) + "140 click left 940 320\n");
  Play(185, shot, false);
  EXPECT_EQ(Screens(), kIntoTheLocation);
  const Picture restarted = LoadPicture(shot);
  ASSERT_EQ(restarted.width, 1024);
  EXPECT_GT(open_door(restarted), 5000);
}

// The mini-game read its stars' settings between two visits of the location:
// the location's coin, taken on the second visit, still flies to its counter,
// lands as a coin and is counted, and stays counted after a restart.
TEST_F(DemoLocationGame, ACoinTakenAfterAVisitToTheMiniGameIsCounted) {
  AppendFile(game.GameFolder() + "assets/data/scripts/loc_demo.lua", R"(
local function record(text)
  local file = io.open(hge.get_path_to_user_data() .. "counters", "ab")
  file:write(text, "\n")
  file:close()
end
local show_counters, on_landed = Loc_ShowCounters, Loc_OnLanded
function Loc_ShowCounters()
  show_counters()
  record(hge.label_get_string("coin_count"))
end
function Loc_OnLanded(event, sender)
  record("landed " .. event .. " " .. sender)
  on_landed(event, sender)
end
)");
  WriteFile(input, std::string(kToTheLocation) +
                       "# The location's Back, the selector's Mini-game, the mini-game's Back.\n"
                       "140 click left 162 730\n"
                       "165 click left 512 460\n"
                       "200 click left 116 710\n"
                       "# The selector's Location again; the coin on the floor.\n"
                       "225 click left 512 400\n"
                       "260 click left 182 588\n");
  const std::string shot = game.Home() + "/coin.png";
  std::remove((game.UserFolder() + "counters").c_str());
  Play(285, shot);
  EXPECT_EQ(Screens(), kIntoTheLocation +
                           "loc_demo -> g_selector_screen\n"
                           "g_selector_screen -> g_minigame_screen\n"
                           "g_minigame_screen -> g_selector_screen\n"
                           "g_selector_screen -> loc_demo\n");
  EXPECT_EQ(ReadFile(game.UserFolder() + "counters"),
            "0/1\n0/1\nlanded COIN_LANDED coin_1\n1/1\n");
  // The counter shows the found coin.
  const Picture picture = LoadPicture(shot);
  ASSERT_EQ(picture.width, 1024);
  EXPECT_TRUE(NearColor(picture.At(128, 692), 0xEBBE32, 30)) << Pixel(picture, 128, 692);

  // Started again: the coin is still counted.
  std::remove((game.UserFolder() + "counters").c_str());
  WriteFile(input, kToTheLocation);
  Play(140, shot, false);
  EXPECT_EQ(ReadFile(game.UserFolder() + "counters"), "1/1\n");
  const Picture again = LoadPicture(shot);
  ASSERT_EQ(again.width, 1024);
  EXPECT_TRUE(NearColor(again.At(128, 692), 0xEBBE32, 30)) << Pixel(again, 128, 692);
}

// The location's effects that the particle manager runs (the hint's, the
// finds' sparks) are updated and drawn over the scene: here sparks fired at
// a bare spot of the carpet every fifth of a second from the location's
// entry.
TEST_F(DemoLocationGame, SparksFiredOnTheLocationAreDrawn) {
  AppendFile(game.GameFolder() + "assets/data/scripts/loc_demo.lua", R"(
local fade_in = Loc_OnFadeIn
function Loc_OnFadeIn(...)
  Test_Sparks()
  return fade_in(...)
end
function Test_Sparks()
  hge.fire_particles_magic("spark_found", 430, 600)
  hge.schedule(200, "Test_Sparks")
end
)");
  WriteFile(input, "90 click left 512 440\n120 click left 512 400\n");
  const std::string shot = game.Home() + "/sparks.png";
  Play(150, shot);
  const Picture picture = LoadPicture(shot);
  ASSERT_EQ(picture.width, 1024);
  // White turning pale yellow, on the dark red carpet.
  const int sparks = CountNear(picture, 350, 520, 510, 680, 0xFFFFFF, 60) +
                     CountNear(picture, 350, 520, 510, 680, 0xFFE070, 50);
  EXPECT_GT(sparks, 100);
}
