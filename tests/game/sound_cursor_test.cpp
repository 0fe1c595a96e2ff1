// The real program on the demo game: the main menu starts its music through
// the sound functions, and the default cursor comes from sys_cursor.lua.
#include <gtest/gtest.h>

#include "game_run.h"

TEST(GameSound, TheMainMenuPlaysItsMusic) {
  GameRun game;
  // After the menu's own fade-in handler, note the music it left playing.
  AppendFile(game.GameFolder() + "assets/data/scripts/screen_main.lua", R"(
local on_fade_in = g_main_screen.on_fade_in
g_main_screen.on_fade_in = function()
  if type(on_fade_in) == "string" then _G[on_fade_in]() else on_fade_in() end
  local file = io.open(hge.get_path_to_user_data() .. "music_name", "wb")
  file:write(hge.music_get_name())
  file:close()
end
)");
  ASSERT_EQ(game.Run(83), 0) << game.Stderr();  // splash picture, video, loading, change
  EXPECT_EQ(ReadFile(game.UserFolder() + "music_name"), "theme");
  const std::string log = ReadFile(game.UserFolder() + "game.log");
  EXPECT_EQ(log.find("can't play music"), std::string::npos) << log;
  EXPECT_EQ(log.find("Warning: not found sound"), std::string::npos) << log;
}

TEST(GameCursor, ABrokenCursorScriptStopsStartUpWithItsMessage) {
  GameRun game;
  WriteFile(game.GameFolder() + "assets/data/scripts/system/sys_cursor.lua", "x = 1\n");
  EXPECT_NE(game.Run(3), 0);
  EXPECT_NE(game.Stderr().find(
                "Can't find global function for loading system cursor: 'LoadSystemCursor'."),
            std::string::npos)
      << game.Stderr();
}
