// The program's Lua state as the game runs it: the bridge's state with the
// script interface registered, and the schedule manager beside it.
#pragma once

// Opens the state with the "hge" table and runs the first script (see
// lua_open_state), then creates the schedule manager if there is none.
void lua_init();
// Resets what the script interface keeps (script listeners call into the
// state; the Player that holds them stays), then closes the state. The
// schedule manager stays.
void lua_shutdown();
