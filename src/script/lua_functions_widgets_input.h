// Script functions of the widget family for the text input, the progress
// bar, the animated number and the list. The input, progress and number
// functions use the inline control lookup; the list functions find_control.
#pragma once

#include <lua.hpp>

int input_get_string(lua_State* L);
int input_set_string(lua_State* L);
int progress_get_value(lua_State* L);
int progress_set_value(lua_State* L);
int number_set_value(lua_State* L);
int list_add_item(lua_State* L);
int list_del_sel_item(lua_State* L);
int list_get_top(lua_State* L);
int list_set_top(lua_State* L);
int list_get_row_count(lua_State* L);
int list_get_item_count(lua_State* L);
int list_get_sel_item(lua_State* L);
int list_set_sel_item(lua_State* L);
