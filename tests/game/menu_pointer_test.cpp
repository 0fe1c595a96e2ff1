// The real program on the demo game: how the main menu follows the mouse
// across a dialog opened by a click.
#include <gtest/gtest.h>

#include <string>

#include "game_run.h"

// Quit opens its dialog on the button's release. A press on "No" that slides
// onto "Yes" and is let go there is no click on "Yes": the game goes on, "No"
// closes the dialog, and Player opens its page.
TEST(GameMenuPointer, APressOnNoThatSlidesOntoYesDoesNotQuit) {
  GameRun game;
  AppendFile(game.FirstScript(), kScreenLog);
  const std::string input = game.Home() + "/input.txt";
  WriteFile(input, R"(90 click left 512 560
# The dialog has faded in: press on No, slide onto Yes, let go.
100 move 602 396
101 press left 602 396
102 move 500 396
103 move 422 396
104 release left 422 396
108 click left 602 396
116 click left 512 380
)");
  ASSERT_EQ(game.Run(140, {{"HARROWMERE_INPUT", input}}), 0) << game.Stderr();
  EXPECT_EQ(ReadFile(game.UserFolder() + "screens"),
            "g_splash_screens -> g_main_screen\n"
            "g_main_screen -> g_player_screen\n");
}
