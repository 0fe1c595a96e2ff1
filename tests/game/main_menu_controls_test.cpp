// The real program on the demo game: the main menu builds its title plate as
// image controls from its table, with the game's name on it in the title font
// and a dark shadow under it, and greets the player in its welcome panel.
#include <gtest/gtest.h>

#include <string>

#include "game_run.h"

TEST(GameMainMenu, TitleIsImageControls) {
  GameRun game;
  const std::string shot = game.Home() + "/menu.png";
  // Splash picture, video and loading, then the change to the menu.
  ASSERT_EQ(game.Run(83, {{"HARROWMERE_SNAPSHOT", shot}}), 0) << game.Stderr();
  const Picture picture = LoadPicture(shot);
  ASSERT_EQ(picture.width, 1024);
  // The plate's red above the name, its gold frame, and the coin nested at
  // its left end.
  EXPECT_TRUE(NearColor(picture.At(512, 45), 0xB42828)) << std::hex << picture.At(512, 45);
  EXPECT_TRUE(NearColor(picture.At(385, 41), 0xE6B428)) << std::hex << picture.At(385, 41);
  EXPECT_FALSE(NearColor(picture.At(408, 64), 0xB42828, 30)) << std::hex << picture.At(408, 64);
  const std::string log = ReadFile(game.UserFolder() + "game.log");
  EXPECT_EQ(log.find("skipped"), std::string::npos) << log;
}

// Text is drawn over a shadow of the same glyphs in dark brown, two pixels
// down and right (not in the text's own colour, which doubled it): the name
// on the plate in cream, the welcome in white.
TEST(GameMainMenu, TheNameAndTheWelcomeAreShadowedText) {
  GameRun game;
  const std::string shot = game.Home() + "/menu.png";
  ASSERT_EQ(game.Run(83, {{"HARROWMERE_SNAPSHOT", shot}}), 0) << game.Stderr();
  const Picture picture = LoadPicture(shot);
  ASSERT_EQ(picture.width, 1024);
  EXPECT_GT(CountNear(picture, 428, 48, 600, 82, 0xF5E6C8, 30), 300);
  EXPECT_GT(CountNear(picture, 428, 48, 600, 82, 0x140C06, 12), 150);
  EXPECT_GT(CountNear(picture, 322, 130, 702, 206, 0xFFFFFF, 40), 500);
  EXPECT_GT(CountNear(picture, 322, 130, 702, 206, 0x140C06, 12), 500);
}

namespace {

// Each time the menu greets the player, the text of the Lua expression goes
// to the user folder's file "menu".
void NoteOnTheMenu(const GameRun& game, const std::string& expression) {
  AppendFile(game.GameFolder() + "assets/data/scripts/screen_main.lua", R"(
local show = MainScreen_ShowWelcome
function MainScreen_ShowWelcome()
  show()
  local file = io.open(hge.get_path_to_user_data() .. "menu", "wb")
  file:write()" + expression + R"()
  file:close()
end
)");
}

}  // namespace

// A named player is greeted by name; once the location is done, the panel
// says what is left.
TEST(GameMainMenu, TheWelcomePanelGreetsThePlayerAndTellsWhatIsLeft) {
  GameRun game;
  NoteOnTheMenu(game, R"(hge.label_get_string("main_welcome") .. "|" ..
                         hge.label_get_string("main_progress"))");
  ASSERT_EQ(game.Run(80), 0) << game.Stderr();
  EXPECT_EQ(ReadFile(game.UserFolder() + "menu"),
            "Welcome to Harrowmere!|Something was lost here. Find it!");
  WriteFile(game.UserFolder() + "save.tbl",
            "g_user_data = { intro_seen = true, player_name = \"Ann\", loc_demo_done = true }\n");
  ASSERT_EQ(game.Run(80), 0) << game.Stderr();
  EXPECT_EQ(ReadFile(game.UserFolder() + "menu"),
            "Welcome, Ann!|The mini-game waits for you.");
}

// The menu's buttons stand one under the other in the order players expect:
// Player, Play, Options, Story, and Quit last, 20 pixels apart; the coin tray
// follows as far below.
TEST(GameMainMenu, TheButtonsRunDownwardWithQuitLast) {
  GameRun game;
  AppendFile(game.GameFolder() + "assets/data/scripts/screen_main.lua", R"(
function Test_ButtonsTopDown()
  local buttons, ids, gaps = {}, {}, {}
  for _, id in ipairs({"play", "player", "options", "quit", "story", "main_coin_tray"}) do
    local _, y, _, h = hge.control_get_rect(id)
    table.insert(buttons, { id = id, y = y, h = h })
  end
  table.sort(buttons, function(a, b) return a.y < b.y end)
  for n, button in ipairs(buttons) do
    table.insert(ids, button.id)
    if n > 1 then
      local above = buttons[n - 1]
      table.insert(gaps, string.format("%d", button.y - above.y - above.h))
    end
  end
  return table.concat(ids, " ") .. " | " .. table.concat(gaps, " ")
end
)");
  NoteOnTheMenu(game, "Test_ButtonsTopDown()");
  ASSERT_EQ(game.Run(80), 0) << game.Stderr();
  EXPECT_EQ(ReadFile(game.UserFolder() + "menu"),
            "player play options story quit main_coin_tray | 20 20 20 20 4");
}
