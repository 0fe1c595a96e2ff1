#include "script/lua_functions_video.h"

#include "controls/video.h"
#include "lua/lua_arguments.h"
#include "script/find_control.h"

int video_play(lua_State* L) {
  const std::string id = lua_arg_string(L, 1, "video_play", __LINE__);
  const std::string file = lua_arg_string(L, 2, "video_play", __LINE__);
  find_control<Video>(id)->Play(file, nullptr, -1);
  return 0;
}

int video_stop(lua_State* L) {
  const std::string id = lua_arg_string(L, 1, "video_stop", __LINE__);
  find_control<Video>(id)->Close();
  return 0;
}
