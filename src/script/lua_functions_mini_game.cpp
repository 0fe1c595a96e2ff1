/*
 * Lua functions for mini-games; each one finds the current screen as a mini-game screen through
 * CurrentMiniGame, failing the script on any other screen, and calls one method of it. Properties
 * are float values stored on the screen under string keys.
 */
#include "script/lua_functions_mini_game.h"

#include "screens/minigame/mini_game_screen.h"
#include "script/script_conventions.h"

namespace {
MiniGameScreen& CurrentMiniGame(int line) {
  return CurrentScreenAs<MiniGameScreen>(line, script_errors::kNotMiniGame);
}
}  // namespace

int lua_start_current_subgame(lua_State*) {
  CurrentMiniGame(__LINE__).StartCurrentSubGame();
  return 0;
}

int lua_start_current_subgame_appeare(lua_State*) {
  CurrentMiniGame(__LINE__).StartCurrentSubGameAppear();
  return 0;
}

int lua_reload_mini_game_part(lua_State*) {
  CurrentMiniGame(__LINE__).ReloadCurrentSubGame();
  return 0;
}

int lua_set_current_game_part_index(lua_State* L) {
  // A script index 3 selects sub-game 2 of the 0-based list.
  const int index = ArgInteger(L, 1);
  // 1-based in the scripts; 0 (and any other number below 1) wraps to an
  // index no screen has. Unsigned, so the lowest int does not overflow.
  CurrentMiniGame(__LINE__).SetCurrentSubGameIndex(static_cast<unsigned>(index) - 1u);
  return 0;
}

int lua_complete_mini_game_part(lua_State*) {
  CurrentMiniGame(__LINE__).CompleteCurrentSubGame();
  return 0;
}

int lua_mini_game_set_property(lua_State* L) {
  const std::string key = ArgString(L, 1, "mini_game_set_property", __LINE__);
  // Any property value is stored as a float, under the key from argument 1.
  const float value = ArgFloat(L, 2);
  CurrentMiniGame(__LINE__).SetStateValue(key, value);
  return 0;
}

int lua_mini_game_get_property(lua_State* L) {
  const std::string key = ArgString(L, 1, "mini_game_get_property", __LINE__);
  return PushResults(L, CurrentMiniGame(__LINE__).GetStateValue(key));
}
