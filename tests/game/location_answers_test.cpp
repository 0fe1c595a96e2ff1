// The demo location answers what a player does there, run as the real
// program from scripted input: the vase found is told and counted on the
// plate, the open door of a won mini-game says where it led, a way out asked
// right after a click on the door is the one taken, Hint with nothing to
// show says why, the well-done dialog keeps its question on one
// line, and the Pictures button stands clear of the scene's gold frame.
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

// Appended to loc_demo.lua: the plate's line, each time the location
// refreshes it (ten times a second), in the user folder's "plate".
const char kPlateRecords[] = R"(
local show_plate = Loc_ShowTemperature
function Loc_ShowTemperature()
  show_plate()
  local file = io.open(hge.get_path_to_user_data() .. "plate", "ab")
  file:write(hge.label_get_string("temperature"), "\n")
  file:close()
end
)";

// The three listed items found (the box opened with the key) and the
// well-done dialog answered; the door not used yet, the mini-game not won.
std::string FoundSave(const std::string& extra = "") {
  return "g_user_data = { intro_seen = true, loc_demo_done = true, " + extra + R"(
  [""] = { evidence_items = { note = "founded" }, interactive_items = { key = "deleted" },
           key_used_on = { key = "loc_demo/ui_box" } },
  loc_demo = { evidence_items_on_location = { ev_note_loc = "" },
               interactive_items_on_location = { ii_key_loc = "" },
               founded_pieces = { p_cup = "", p_gem = "", p_key = "" },
               founded_search_items = { si_cup = "", si_gem = "", si_key = "" },
               founded_usable_items = { ui_box = "" } } }
)";
}

// A save whose location is complete (the three listed items found, the box
// opened with the key) and whose mini-game is won; `extra` adds fields.
std::string WonSave(const std::string& extra = "") {
  return FoundSave("minigame_done = true, " + extra);
}

// The mini-game won with the gem still locked in the box: the cup and the
// key found, the key in the bag.
const char kLockedGemSave[] = R"(g_user_data = { intro_seen = true, minigame_done = true,
  [""] = { evidence_items = { note = "founded" }, interactive_items = { key = "founded" } },
  loc_demo = { evidence_items_on_location = { ev_note_loc = "" },
               interactive_items_on_location = { ii_key_loc = "" },
               founded_pieces = { p_cup = "", p_key = "" },
               founded_search_items = { si_cup = "", si_key = "" } } }
)";

// Frames of 0.1 s: Play at 90, the selector's Location at 120; the location
// is in by about 125 and takes clicks from about 138. Its Hint button is at
// (55, 730), the open door at (940, 320), the vase at (795, 362).
const char kIntoTheDemoLocation[] = "90 click left 512 440\n120 click left 512 400\n";

// Pixels within `radius` of the point that are nearly white (every channel
// at least 200): the hint's glow, where the scene has few.
int GlowPixelsAround(const Picture& picture, int x, int y, int radius) {
  int count = 0;
  for (int py = y - radius; py <= y + radius; ++py)
    for (int px = x - radius; px <= x + radius; ++px) {
      if ((px - x) * (px - x) + (py - y) * (py - y) > radius * radius) continue;
      const std::uint32_t p = picture.At(px, py);
      count += ((p >> 16) & 0xFF) >= 200 && ((p >> 8) & 0xFF) >= 200 && (p & 0xFF) >= 200;
    }
  return count;
}

class LocationAnswers : public ::testing::Test {
 protected:
  LocationAnswers() {
    AppendFile(game.FirstScript(), kScreenLog);
    AppendFile(game.GameFolder() + "assets/data/scripts/loc_demo.lua", kPlateRecords);
  }
  // Runs from the save with the input's steps after the way into the
  // location.
  void Play(const std::string& save, int frames, const std::string& steps,
            const std::string& shot) {
    WriteFile(game.UserFolder() + "save.tbl", save);
    WriteFile(input, kIntoTheDemoLocation + steps);
    ASSERT_EQ(game.Run(frames, {{"HARROWMERE_INPUT", input}, {"HARROWMERE_SNAPSHOT", shot}}), 0)
        << game.Stderr();
  }
  // The plate's lines in this run, each once, in order.
  std::vector<std::string> Plate() const {
    std::vector<std::string> lines;
    std::istringstream records(ReadFile(game.UserFolder() + "plate"));
    std::string line;
    while (std::getline(records, line))
      if (lines.empty() || lines.back() != line) lines.push_back(line);
    return lines;
  }
  GameRun game;
  const std::string input = game.Home() + "/input.txt";
};

// The vase, clicked, is told on the plate with the count of such finds, and
// kept as found. The Pictures button ends short of the gold frame's inner
// edge (x 1012) by as much as its top is below the frame's (y 12): between
// them only the green wallpaper shows.
TEST_F(LocationAnswers, TheVaseIsToldAndCountedAndThePicturesButtonClearsTheFrame) {
  const std::string shot = game.Home() + "/vase.png";
  // The find reaches the disk about a second later.
  Play(GameRun::kReturningSave, 160, "140 click left 795 362\n", shot);
  const std::vector<std::string> plate = Plate();
  EXPECT_NE(std::find(plate.begin(), plate.end(), "The vase: a find of its own (1 of 1)."),
            plate.end());
  EXPECT_NE(ReadFile(game.UserFolder() + "save.tbl").find("[\"casual_vase\"] = \"\""),
            std::string::npos);

  const Picture picture = LoadPicture(shot);
  ASSERT_EQ(picture.width, 1024);
  int brown = 0;
  for (int y = 20; y < 50; ++y)
    for (int x = 1005; x < 1012; ++x) {
      const std::uint32_t p = picture.At(x, y);
      brown += ((p >> 16) & 0xFF) > ((p >> 8) & 0xFF);  // the button's browns: red over green
    }
  EXPECT_EQ(brown, 0);
  // The button itself, up to x 1003.
  EXPECT_GT(CountNear(picture, 990, 24, 1004, 46, 0x28190A, 40), 0);
}

// The mini-game won: a click on the door standing open says where it led,
// Hint with nothing left to show says so, and neither leaves the location.
TEST_F(LocationAnswers, TheWonDoorAndHintWithNothingLeftAnswer) {
  Play(WonSave(), 185, "140 click left 940 320\n175 click left 55 730\n",
       game.Home() + "/won.png");
  // Each answer for three seconds, then the plate's own line again.
  EXPECT_EQ(Plate(), (std::vector<std::string>{"All found, and the mini-game is won!",
                                               "Mini-game won: the selector replays it.",
                                               "All found, and the mini-game is won!",
                                               "All on the list is found: nothing to hint at."}));
  EXPECT_EQ(ReadFile(game.UserFolder() + "screens"),
            "g_splash_screens -> g_main_screen\n"
            "g_main_screen -> g_selector_screen\n"
            "g_selector_screen -> loc_demo\n");
}

// A click on the door (940, 330), then another way out 0.3 s later, while
// the door still opens: Back (162, 730), Escape, or Names (949, 35; the list
// shows pictures). The way asked first is taken; the door's own change,
// asked as its opening ends, does nothing on this visit. The door stands open
// and leads on at the next visit, from a click on it, not at once.
TEST_F(LocationAnswers, BackEscapeOrNamesRightAfterTheDoorLeaveAndTheDoorDoesNot) {
  const std::string into = "g_splash_screens -> g_main_screen\n"
                           "g_main_screen -> g_selector_screen\n"
                           "g_selector_screen -> loc_demo\n";
  const struct {
    const char* way;
    std::string save;
    std::string steps;
    int frames;
    std::string screens;
  } cases[] = {
      {"Back", FoundSave(),
       "140 click left 940 330\n143 click left 162 730\n"
       "170 click left 512 400\n200 click left 940 330\n",
       215,
       into + "loc_demo -> g_selector_screen\n"
              "g_selector_screen -> loc_demo\n"
              "loc_demo -> g_minigame_screen\n"},
      {"Escape", FoundSave(), "140 click left 940 330\n143 key Escape\n", 175,
       into + "loc_demo -> g_selector_screen\n"},
      // Built again, the location keeps the door open, leading on.
      {"Names", FoundSave("list_pictures = true,"),
       "140 click left 940 330\n143 click left 949 35\n170 click left 940 330\n", 185,
       into + "loc_demo -> g_build_again_screen\n"
              "g_build_again_screen -> loc_demo\n"
              "loc_demo -> g_minigame_screen\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.way);
    std::remove((game.UserFolder() + "screens").c_str());
    Play(c.save, c.frames, c.steps, game.Home() + "/left.png");
    EXPECT_EQ(ReadFile(game.UserFolder() + "screens"), c.screens);
  }
}

// Hint (clicked at 14.5 s) shows where to look at once: 0.3 s later a glow
// lies on the item it picks, whatever that is: one of the pieces that can be
// found now (the cup's at (580, 280), the key's at (732, 532); the gem's
// waits for the box), or, with the three listed items found and the
// mini-game not yet won, the door (940, 322), which leads on. Without the
// hint the scene has some 800 such pixels there (the white cup), or none.
TEST_F(LocationAnswers, HintShowsAGlowOnTheItemItPicks) {
  const std::string shot = game.Home() + "/hint.png";
  Play(GameRun::kReturningSave, 149, "145 click left 55 730\n", shot);
  const Picture pieces = LoadPicture(shot);
  ASSERT_EQ(pieces.width, 1024);
  EXPECT_GT(std::max(GlowPixelsAround(pieces, 580, 280, 60),
                     GlowPixelsAround(pieces, 732, 532, 60)),
            2000);

  std::remove((game.UserFolder() + "plate").c_str());
  Play(FoundSave(), 149, "145 click left 55 730\n", shot);
  const Picture door = LoadPicture(shot);
  ASSERT_EQ(door.width, 1024);
  EXPECT_GT(GlowPixelsAround(door, 940, 322, 60), 2000);
  // Hint had something to show: the plate keeps its line.
  EXPECT_EQ(Plate(), std::vector<std::string>{"All found! The door leads on."});
}

// Hint while the only item left is the gem locked in the box: the plate says
// what it waits for.
TEST_F(LocationAnswers, HintWithTheGemLockedSaysWhatItWaitsFor) {
  Play(kLockedGemSave, 150, "140 click left 55 730\n", game.Home() + "/locked.png");
  const std::vector<std::string> plate = Plate();
  EXPECT_NE(std::find(plate.begin(), plate.end(), "The gem is locked in the box: use your key!"),
            plate.end());
}

// The well-done dialog of a location completed again after the mini-game
// was won asks to play it again on its second line: its text takes two lines
// of the font (22 pixels each), not three.
TEST_F(LocationAnswers, TheWellDoneQuestionStaysOnItsLine) {
  const std::string shot = game.Home() + "/dialog.png";
  Play(WonSave("loc_demo_well_done_due = true,"), 165, "", shot);
  const Picture picture = LoadPicture(shot);
  ASSERT_EQ(picture.width, 1024);
  // The dialog's text, white, in its label (x 332 to 692, y 292 to 368).
  int top = 0, bottom = 0;
  for (int y = 292; y < 368; ++y)
    if (CountNear(picture, 332, y, 692, y + 1, 0xFFFFFF, 40) > 0) {
      if (top == 0) top = y;
      bottom = y;
    }
  ASSERT_GT(top, 0);
  EXPECT_LT(bottom - top, 44) << top << " to " << bottom;
  // Both lines are there.
  EXPECT_GT(bottom - top, 22) << top << " to " << bottom;
}

}  // namespace
