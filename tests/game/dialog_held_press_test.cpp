// A dialog that opens while the player holds the mouse button down takes
// nothing from that press: its release, wherever the mouse has slid, clicks
// no button of the dialog (nor the one first pressed). A click on the dialog
// is a press and a release on one of its buttons. Played with scripted input
// on the demo: the main menu's quit dialog opened by Escape, and the
// location's well-done dialog that comes up by itself once all is found.
#include <gtest/gtest.h>

#include <string>

#include "game_run.h"
#include "game_scripts.h"

namespace {

// Each button hook's call, "ID down" or "ID up", in the user folder's file
// "buttons".
std::string NoteButtons(const std::string& hook) {
  return R"(
local noted_hook = )" + hook + R"(
function )" + hook + R"((id, down)
  local file = io.open(hge.get_path_to_user_data() .. "buttons", "ab")
  file:write(id, down and " down" or " up", "\n")
  file:close()
  noted_hook(id, down)
end
)";
}

// Frames of 0.1 s; the main menu takes input from frame 83.
TEST(GameDialogHeldPress, TheQuitDialogOpenedUnderAHeldPressIsNotClickedByItsRelease) {
  GameRun game;
  AppendFile(game.FirstScript(), kScreenLog);
  AppendFile(game.GameFolder() + "assets/data/scripts/screen_main.lua",
             NoteButtons("MainScreen_OnButton") + NoteButtons("MainScreen_OnQuitDialog"));
  const std::string input = game.Home() + "/input.txt";
  WriteFile(input,
            "# Held on Play; Escape opens the quit dialog (faded in by frame 98).\n"
            "90 press left 512 440\n"
            "92 key Escape\n"
            "# Slid onto Yes and let go there: nothing.\n"
            "100 move 422 396\n"
            "105 release left 422 396\n"
            "# A click on Yes leaves.\n"
            "115 click left 422 396\n");
  ASSERT_EQ(game.Run(200, {{"HARROWMERE_INPUT", input}}), 0) << game.Stderr();
  EXPECT_EQ(ReadFile(game.UserFolder() + "buttons"),
            "play down\n"
            "quit_yes down\n"
            "quit_yes up\n");
  EXPECT_EQ(ReadFile(game.UserFolder() + "screens"), "g_splash_screens -> g_main_screen\n");
}

// The location is complete once the gem's piece lands, at about frame 228;
// the well-done dialog comes up 2.5 s later and is faded in by frame 248.
TEST(GameDialogHeldPress, TheTimedWellDoneDialogIsNotClickedByTheReleaseOfAPressHeldAsItCame) {
  GameRun game;
  AppendFile(game.FirstScript(), kScreenLog);
  AppendFile(game.GameFolder() + "assets/data/scripts/loc_demo.lua",
             NoteButtons("Loc_OnWellDone"));
  const std::string input = game.Home() + "/input.txt";
  WriteFile(input,
            "# Play, then the selector's Location.\n"
            "90 click left 512 440\n"
            "120 click left 512 400\n"
            "# The three listed items: the cup's and the key's pieces, the vase;\n"
            "# the key from the inventory to the box, then the gem's piece.\n"
            "150 click left 580 270\n"
            "155 click left 732 532\n"
            "160 click left 795 362\n"
            "190 click left 860 705\n"
            "195 click left 350 440\n"
            "215 click left 350 450\n"
            "# Pressed on the scene and held while the dialog comes up; slid onto\n"
            "# Go on and let go there: nothing.\n"
            "225 press left 700 250\n"
            "258 move 422 400\n"
            "260 release left 422 400\n"
            "# A click on Stay here keeps the player on the location.\n"
            "270 click left 602 400\n");
  ASSERT_EQ(game.Run(290, {{"HARROWMERE_INPUT", input}}), 0) << game.Stderr();
  EXPECT_EQ(ReadFile(game.UserFolder() + "buttons"),
            "well_done_stay down\n"
            "well_done_stay up\n");
  EXPECT_EQ(ReadFile(game.UserFolder() + "screens"),
            "g_splash_screens -> g_main_screen\n"
            "g_main_screen -> g_selector_screen\n"
            "g_selector_screen -> loc_demo\n");
}

}  // namespace
