/*
 * Lets scripts play a file on a Video control, or close it, with the control found by its text id
 * through find_control. Play gets a null second argument and -1 as its third.
 */
#include "script/lua_functions_video.h"

#include "controls/video.h"
#include "script/find_control.h"
#include "script/script_conventions.h"

int lua_video_play(lua_State* L) {
  const std::string id = ArgString(L, 1, "video_play", __LINE__);
  const std::string file = ArgString(L, 2, "video_play", __LINE__);
  find_control<Video>(id, "video_play")->Play(file, nullptr, -1);
  return 0;
}

int lua_video_stop(lua_State* L) {
  const std::string id = ArgString(L, 1, "video_stop", __LINE__);
  find_control<Video>(id, "video_stop")->Close();
  return 0;
}
