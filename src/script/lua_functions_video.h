// Script functions of the family "video".
#pragma once

#include <lua.hpp>

// video_play(id, file): the video control plays the file without a sound.
int video_play(lua_State* L);
// video_stop(id): closes the file, frees picture, texture and sound.
int video_stop(lua_State* L);
