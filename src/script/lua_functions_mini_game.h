// Script functions of the family "mini-games": they drive the current
// screen's sub-games and fail on any screen that is no mini-game screen.
#pragma once

#include <lua.hpp>

int lua_start_current_subgame(lua_State* L);
int lua_start_current_subgame_appeare(lua_State* L);
int lua_reload_mini_game_part(lua_State* L);
int lua_set_current_game_part_index(lua_State* L);
int lua_complete_mini_game_part(lua_State* L);
int lua_mini_game_set_property(lua_State* L);
int lua_mini_game_get_property(lua_State* L);
