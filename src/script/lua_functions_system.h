// Script functions of the family "system and window".
#pragma once

#include <lua.hpp>

// close_window(close [, free]): with free (read only when exactly two
// arguments are given) the current screen first frees its resources; then
// the frame returns close to the engine.
int lua_close_window(lua_State* L);
