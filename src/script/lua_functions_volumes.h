// Script functions of the family "volumes": the engine's volume states and
// the voice-line volume.
#pragma once

#include <lua.hpp>

int lua_set_music_volume(lua_State* L);
int lua_get_music_volume(lua_State* L);
int lua_set_sound_volume(lua_State* L);
int lua_get_sound_volume(lua_State* L);
int lua_set_stream_volume(lua_State* L);
int lua_get_stream_volume(lua_State* L);
int lua_set_charecters_volume(lua_State* L);
