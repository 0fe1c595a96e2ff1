// A key pressed while a screen change runs, the change begun by a click a
// frame before: the page being left takes no more keys than it takes clicks,
// and the keys act again once the change has brought its screen in.
#include <gtest/gtest.h>

#include <string>

#include "game_run.h"
#include "played_run.h"

namespace {

// Frames of 0.1 s, a returning player: the menu is in by 90; Options (90)
// is in by 120, and its Back (130) brings the menu back by 150.
const char kOptions[] = "90 click left 512 500\n";
const char kOptionsBack[] = "130 click left 512 540\n";
const char kToOptionsAndBack[] =
    "g_splash_screens -> g_main_screen\n"
    "g_main_screen -> g_options_screen\n"
    "g_options_screen -> g_main_screen\n";

// Each screen change adds "from -> to" to the user folder's file "screens",
// after the demo's own hook, which the keys ask.
const char kScreenLogAfterTheDemos[] = R"(
local test_demo_hook = OnChangeScreenCallback
function OnChangeScreenCallback(from_id, to_id)
  test_demo_hook(from_id, to_id)
  local file = io.open(hge.get_path_to_user_data() .. "screens", "ab")
  file:write(from_id, " -> ", to_id, "\n")
  file:close()
end
)";

// Whether the menu's "Leave the game?" dialog shows: its wood where the menu
// has its sky.
bool QuitDialogShown(const Picture& picture) {
  return picture.width == 1024 && NearColor(picture.At(330, 300), 0x321E0F, 20);
}

TEST(GameKeysDuringAChange, AKeyRightAfterAClickActsNotOnThePageBeingLeft) {
  const struct {
    const char* form;
    std::string input;
    int frames;
    const char* screens;
    bool dialog;  // on the last frame
  } cases[] = {
      // Not one step further back (the splash screen, which leads on to the
      // menu again); Escape on the menu, once in, asks whether to leave.
      {"Escape after a page's Back", std::string(kOptions) + kOptionsBack +
                                         "132 key Escape\n170 key Escape\n",
       190, kToOptionsAndBack, true},
      // The menu being left asks nothing: the player comes back to it as it was.
      {"Escape after a menu button", std::string(kOptions) + "92 key Escape\n" + kOptionsBack,
       165, kToOptionsAndBack, false},
      // No credits over the options page, whose Back leads to the menu.
      {"F1 after a menu button", std::string(kOptions) + "92 key F1\n" + kOptionsBack, 165,
       kToOptionsAndBack, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.form);
    GameRun game;
    AppendFile(game.FirstScript(), kScreenLogAfterTheDemos);
    const PlayedRun played = PlayToSnapshot(game, c.frames, c.input);
    EXPECT_EQ(played.status, 0) << played.stderrText;
    EXPECT_EQ(played.screens, c.screens);
    EXPECT_EQ(QuitDialogShown(played.picture), c.dialog);
  }
}

}  // namespace

namespace {

// F1 while the menu asks "Leave the game?": the
// answer comes first; no Credits open over the question, which stays.
TEST(GameKeysDuringAChange, F1DoesNothingWhileTheMenuAsksToLeave) {
  GameRun game;
  AppendFile(game.FirstScript(), kScreenLogAfterTheDemos);
  const PlayedRun played = PlayToSnapshot(game, 130, "90 key Escape\n100 key F1\n");
  EXPECT_EQ(played.status, 0) << played.stderrText;
  EXPECT_EQ(played.screens, "g_splash_screens -> g_main_screen\n");
  EXPECT_TRUE(QuitDialogShown(played.picture));
}

}  // namespace
