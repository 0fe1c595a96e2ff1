// Script functions of the family "mouse": the desktop's mouse settings.
#pragma once

#include <lua.hpp>

int lua_mouse_is_left_hand(lua_State* L);
int lua_get_user_default_mouse_speed(lua_State* L);
int lua_get_mouse_speed(lua_State* L);
int lua_set_mouse_speed(lua_State* L);
