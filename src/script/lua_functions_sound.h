// Script functions of the family "music and sound": the program-wide
// AudioManager driven from Lua. Channels travel as numbers.
#pragma once

#include <lua.hpp>

int music_play(lua_State* L);
int music_get_name(lua_State* L);
int music_stop(lua_State* L);
int music_fade_out(lua_State* L);
int disable_music_fade_out(lua_State* L);
int music_set_play_data(lua_State* L);
int ambient_load(lua_State* L);
int ambient_play(lua_State* L);
int ambient_unload(lua_State* L);
int effect_play(lua_State* L);
int effect_stop(lua_State* L);
int long_effect_play(lua_State* L);
int long_effect_fadeout(lua_State* L);
int effect_play_get_length(lua_State* L);
int effect_play_replic(lua_State* L);
int effect_fadeout_replic(lua_State* L);
int effect_stop_replic(lua_State* L);
