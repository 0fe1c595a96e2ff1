// Script functions of the family "system and window": the game clock, the
// window, the log, the clipboard and a few system queries.
#pragma once

#include <lua.hpp>

#include <string>

int lua_string_iequals(lua_State* L);
int lua_get_build_settings(lua_State* L);
int lua_pause(lua_State* L);
int lua_clock(lua_State* L);
int lua_time(lua_State* L);
int lua_is_debug(lua_State* L);
int lua_system_launch(lua_State* L);
int lua_set_title(lua_State* L);
int lua_get_title(lua_State* L);
int lua_get_fps(lua_State* L);
int lua_set_fullscreen(lua_State* L);
int lua_is_fullscreen(lua_State* L);
int lua_log(lua_State* L);
int lua_get_user_local_info(lua_State* L);
int lua_close_window(lua_State* L);
int lua_set_render_interactive_item_over_cursor(lua_State* L);
int lua_set_developer_mode(lua_State* L);
int lua_collect_garbage(lua_State* L);
int lua_get_full_screen_size(lua_State* L);
int lua_gen_uuid(lua_State* L);
int lua_get_text_from_clipboard(lua_State* L);
int lua_put_text_to_clipboard(lua_State* L);

// The text log writes for its arguments: each value's text and one space.
std::string LogLineOf(lua_State* L);
