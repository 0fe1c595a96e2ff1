// The real program on the demo game: how the main menu follows the mouse
// across a dialog opened by a click and across a screen left and entered
// again.
#include <gtest/gtest.h>

#include <string>

#include "game_run.h"
#include "game_scripts.h"

namespace {

// Pixels of the tooltip plate's dark wood in the tooltip's place beside the
// Play button ((600, 424) to (808, 456)); the hill behind it is close, hence
// the narrow tolerance.
int PlateAt(const Picture& picture, int left, int top) {
  int plate = 0;
  for (int y = top; y < top + 32; ++y)
    for (int x = left; x < left + 208; ++x) plate += NearColor(picture.At(x, y), 0x331E10, 8);
  return plate;
}
int PlateInPlayTooltip(const Picture& picture) { return PlateAt(picture, 600, 424); }

}  // namespace

// Quit opens its dialog on the button's release. A press on "No" that slides
// onto "Yes" and is let go there is no click on "Yes": the game goes on, "No"
// closes the dialog, and Player opens its page.
TEST(GameMenuPointer, APressOnNoThatSlidesOntoYesDoesNotQuit) {
  GameRun game;
  AppendFile(game.FirstScript(), kScreenLog);
  const std::string input = game.Home() + "/input.txt";
  WriteFile(input, R"(90 click left 512 616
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

// The Play button's tooltip shows while the mouse rests on it; after Play and
// Back, with the mouse far away, the menu shows no tooltip.
TEST(GameMenuPointer, TheTooltipIsGoneWhenTheMenuIsEnteredAgain) {
  const char kHover[] = "85 move 512 440\n";
  {
    GameRun game;
    const std::string input = game.Home() + "/input.txt";
    const std::string shot = game.Home() + "/tip.png";
    WriteFile(input, kHover);
    ASSERT_EQ(game.Run(104, {{"HARROWMERE_INPUT", input}, {"HARROWMERE_SNAPSHOT", shot}}), 0)
        << game.Stderr();
    const Picture picture = LoadPicture(shot);
    ASSERT_EQ(picture.width, 1024);
    EXPECT_GT(PlateInPlayTooltip(picture), 2000) << "the tooltip shows";
  }
  GameRun game;
  AppendFile(game.FirstScript(), kScreenLog);
  const std::string input = game.Home() + "/input.txt";
  const std::string shot = game.Home() + "/back.png";
  WriteFile(input, std::string(kHover) + R"(102 click left 512 440
# The selector's Back, then the mouse far from every button.
135 click left 512 540
137 move 900 120
)");
  ASSERT_EQ(game.Run(175, {{"HARROWMERE_INPUT", input}, {"HARROWMERE_SNAPSHOT", shot}}), 0)
      << game.Stderr();
  EXPECT_EQ(ReadFile(game.UserFolder() + "screens"),
            "g_splash_screens -> g_main_screen\n"
            "g_main_screen -> g_selector_screen\n"
            "g_selector_screen -> g_main_screen\n");
  const Picture picture = LoadPicture(shot);
  ASSERT_EQ(picture.width, 1024);
  EXPECT_LT(PlateInPlayTooltip(picture), 50);
}

// Every button of the menu has its tooltip: Player's beside it, and the
// Credits button's (in the lower right corner) on its left.
TEST(GameMenuPointer, PlayerAndCreditsShowTheirTooltips) {
  const struct {
    const char* button;
    int x, y;             // the mouse on the button
    int plateX, plateY;  // the tooltip's top left corner
  } cases[] = {{"Player", 512, 380, 600, 364}, {"Credits", 912, 724, 616, 708}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.button);
    GameRun game;
    const std::string input = game.Home() + "/input.txt";
    const std::string shot = game.Home() + "/tip.png";
    WriteFile(input, "85 move " + std::to_string(c.x) + " " + std::to_string(c.y) + "\n");
    ASSERT_EQ(game.Run(104, {{"HARROWMERE_INPUT", input}, {"HARROWMERE_SNAPSHOT", shot}}), 0)
        << game.Stderr();
    const Picture picture = LoadPicture(shot);
    ASSERT_EQ(picture.width, 1024);
    EXPECT_GT(PlateAt(picture, c.plateX, c.plateY), 2000);
  }
}
