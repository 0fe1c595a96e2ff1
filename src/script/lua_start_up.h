// The program's Lua state as the game runs it: the bridge's state with the
// script interface registered.
#pragma once

#include "lua/lua_state.h"

// Opens the state with the script interface as the "hge" table (see
// lua_open_state). The caller installs it, then runs the first script.
LuaStatePtr OpenScriptState();
// Resets what the script interface keeps (script listeners call into the
// state; the Player that holds them stays). Called before the state closes.
void ResetScriptInterface();
