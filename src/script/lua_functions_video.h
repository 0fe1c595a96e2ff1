// Script functions of the family "dialogs and video": the video part.
#pragma once

#include <lua.hpp>

// video_play(id, file): the video control plays the file without a sound.
int lua_video_play(lua_State* L);
// video_stop(id): closes the file, frees picture, texture and sound.
int lua_video_stop(lua_State* L);
