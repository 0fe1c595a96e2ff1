// Script functions of the widget family for images and interactive areas of
// the current screen. All find their control with find_control.
#pragma once

#include <lua.hpp>

// Images.
int image_get_sprite(lua_State* L);
int image_set_sprite(lua_State* L);
int image_set_frame(lua_State* L);
int image_set_blink(lua_State* L);
int image_is_playing(lua_State* L);
int image_play(lua_State* L);
int image_stop(lua_State* L);
int image_set_on_finish_anim(lua_State* L);
// Interactive areas.
int area_set_sprite(lua_State* L);
int area_get_sprite(lua_State* L);
int area_set_state(lua_State* L);
int area_get_state(lua_State* L);
