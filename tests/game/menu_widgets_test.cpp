// The demo's main menu buttons and the options page they lead to, run as the
// real program. Clicks are the buttons' own hooks called from a scheduled
// script, since a headless run has no mouse.
#include <gtest/gtest.h>

#include <string>

#include "game_run.h"
#include "game_scripts.h"

namespace {

void AppendToMenu(const GameRun& game, const std::string& code) {
  AppendFile(game.GameFolder() + "assets/data/scripts/screen_main.lua", code);
}

TEST(DemoMenu, MainMenuShowsItsThreeButtons) {
  GameRun game;
  const std::string shot = game.Home() + "/menu.png";
  ASSERT_EQ(game.Run(85, {{"HARROWMERE_SNAPSHOT", shot}}), 0) << game.Stderr();
  const Picture picture = LoadPicture(shot);
  ASSERT_EQ(picture.width, 1024);
  // The buttons' brown face at the left end of each, beside the caption.
  for (int y : {440, 500, 560})
    EXPECT_TRUE(NearColor(picture.At(440, y), 0x4B2F17, 30)) << y << " " << std::hex
                                                               << picture.At(440, y);
}

TEST(DemoMenu, PlayLeadsToTheSelectorScreen) {
  GameRun game;
  AppendFile(game.FirstScript(), kScreenMarkers);
  AppendToMenu(game, ClickOnTheMenu("play"));
  ASSERT_EQ(game.Run(113), 0) << game.Stderr();
  EXPECT_TRUE(Exists(game.UserFolder() + "screen_g_selector_screen"));
}

TEST(DemoMenu, OptionsSlidersSetTheVolumesAndTheCheckBoxFullScreen) {
  GameRun game;
  AppendFile(game.FirstScript(), kScreenMarkers);
  const std::string shot = game.Home() + "/options.png";
  AppendToMenu(game, ClickOnTheMenu("options"));
  // Once the page is in, its controls' hooks run as a drag and a click would.
  AppendFile(game.GameFolder() + "assets/data/scripts/screen_options.lua", R"(
local options_fade_in = OptionsScreen_OnFadeIn
function OptionsScreen_OnFadeIn()
  options_fade_in()
  hge.schedule(200, "Test_OnOptions")
end
function Test_OnOptions()
  hge.slider_set_value("music_volume", 0.25)
  OptionsScreen_OnMusic(hge.slider_get_value("music_volume"))
  OptionsScreen_OnSoundButton(0.5, false)
  local file = io.open(hge.get_path_to_user_data() .. "volumes", "wb")
  file:write(hge.get_stream_volume(), " ", hge.get_sound_volume(), " ",
             tostring(hge.check_get_value("full_screen")))
  file:close()
end
)");
  ASSERT_EQ(game.Run(123, {{"HARROWMERE_SNAPSHOT", shot}}), 0) << game.Stderr();
  EXPECT_TRUE(Exists(game.UserFolder() + "screen_g_options_screen"));
  EXPECT_EQ(ReadFile(game.UserFolder() + "volumes"), "25 50 false");
  const Picture picture = LoadPicture(shot);
  ASSERT_EQ(picture.width, 1024);
  // The music knob a quarter along its track, the empty check box.
  EXPECT_TRUE(NearColor(picture.At(565, 312), 0xE6B428, 30)) << std::hex << picture.At(565, 312);
  EXPECT_TRUE(NearColor(picture.At(524, 432), 0xEBE1C8, 20)) << std::hex << picture.At(524, 432);
}

TEST(DemoMenu, QuitLeavesThroughTheExitHandler) {
  GameRun game;
  AppendFile(game.FirstScript(), R"(
local exit_handler = CommonInterface_OnGameWindowClose
function CommonInterface_OnGameWindowClose()
  io.open(hge.get_path_to_user_data() .. "exit_handler", "wb"):close()
  exit_handler()
end
)");
  // Quit asks first; once its dialog is in, Yes is clicked.
  AppendToMenu(game, ClickOnTheMenu("quit") + R"(
local click = Test_Click
function Test_Click()
  click()
  hge.schedule(1000, "Test_Yes")
end
function Test_Yes()
  local file = io.open(hge.get_path_to_user_data() .. "dialog", "wb")
  file:write(hge.dialog_get_state("quit_dialog"), " ", hge.get_top_dialog_on_screen())
  file:close()
  MainScreen_OnQuitDialog("quit_yes", true)
  MainScreen_OnQuitDialog("quit_yes", false)
end
)");
  // Far more frames than it takes: the run ends at the click.
  ASSERT_EQ(game.Run(400), 0) << game.Stderr();
  EXPECT_EQ(ReadFile(game.UserFolder() + "dialog"), "visible quit_dialog");
  EXPECT_TRUE(Exists(game.UserFolder() + "exit_handler"));
  // Written by the game, keeping what it loaded.
  const std::string save = ReadFile(game.UserFolder() + "save.tbl");
  EXPECT_NE(save.find("[\"intro_seen\"] = true"), std::string::npos) << save;
}

TEST(DemoMenu, QuitDialogDarkensTheMenuAndNoClosesIt) {
  GameRun game;
  const std::string shot = game.Home() + "/dialog.png";
  AppendToMenu(game, ClickOnTheMenu("quit") + R"(
local click = Test_Click
function Test_Click()
  click()
  hge.schedule(1000, "Test_No")
end
function Test_No()
  MainScreen_OnQuitDialog("quit_no", false)
  hge.schedule(1000, "Test_Closed")
end
function Test_Closed()
  local file = io.open(hge.get_path_to_user_data() .. "dialog", "wb")
  file:write(hge.dialog_get_state("quit_dialog"), " ", tostring(hge.is_any_dialog_on_screen()))
  file:close()
  MainScreen_OnButton("quit", false)
end
)");
  // The run ends with the dialog open again.
  ASSERT_EQ(game.Run(140, {{"HARROWMERE_SNAPSHOT", shot}}), 0) << game.Stderr();
  EXPECT_EQ(ReadFile(game.UserFolder() + "dialog"), "hidden false");
  const Picture picture = LoadPicture(shot);
  ASSERT_EQ(picture.width, 1024);
  // The play button's brown face darkened; the panel's wood inside its frame.
  EXPECT_TRUE(NearColor(picture.At(440, 440), 0x23160B, 20)) << std::hex << picture.At(440, 440);
  EXPECT_TRUE(NearColor(picture.At(330, 400), 0x321E0F, 20)) << std::hex << picture.At(330, 400);
  // The coin tray under the buttons is darkened too: no coin of it shows its
  // full gold.
  EXPECT_EQ(CountNear(picture, 250, 644, 780, 708, 0xE6B428, 40), 0);
}

}  // namespace
