// Script functions of the family "cursor": the cursor manager and the mouse
// position.
#pragma once

#include <lua.hpp>

// Attaches the inventory entry of that id to the cursor; nothing when unknown.
int lua_cursor_attach_interactive_item(lua_State* L);
int lua_cursor_hide(lua_State* L);
int lua_cursor_add(lua_State* L);
int lua_cursor_select(lua_State* L);
int lua_cursor_show_system(lua_State* L);
int lua_cursor_disable_buttons(lua_State* L);
int lua_cursor_disable_right_button(lua_State* L);
int lua_cursor_get_pos(lua_State* L);
int lua_cursor_set_pos(lua_State* L);
int lua_cursor_detach_ge(lua_State* L);
int lua_cursor_get_ge_id(lua_State* L);
int lua_cursor_is_over_screen(lua_State* L);
