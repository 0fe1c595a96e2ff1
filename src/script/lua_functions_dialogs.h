// Script functions of the family "dialogs and video" that concern dialogs:
// the state of a dialog, whether the current screen shows one, shaking the
// top one; and the screen family's dump of the dialog queue.
#pragma once

#include <lua.hpp>

int lua_dialog_queue_state(lua_State* L);
int lua_dialog_get_state(lua_State* L);
int lua_is_any_dialog_on_screen(lua_State* L);
int lua_is_complex_animation_playing(lua_State* L);
int lua_vibrate_dialog_on_screen(lua_State* L);
int lua_get_top_dialog_on_screen(lua_State* L);
