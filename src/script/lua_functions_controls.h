// Script functions of the family "controls": what every GUI control of the
// current screen has (focus, position, rectangle, visibility, the hidden
// state, colour, the enabled flag, param). Positions are read and written as
// seen on screen, also for a control hidden by the off-screen shift.
#pragma once

#include <lua.hpp>

int lua_control_set_focus(lua_State* L);
int lua_control_set_position(lua_State* L);
int lua_control_get_position(lua_State* L);
int lua_control_get_rect(lua_State* L);
int lua_control_set_rect(lua_State* L);
int lua_control_set_visible(lua_State* L);
int lua_control_get_visible(lua_State* L);
int lua_control_get_color(lua_State* L);
int lua_control_set_color(lua_State* L);
int lua_control_set_hide(lua_State* L);
int lua_control_get_hide(lua_State* L);
int lua_control_set_enable(lua_State* L);
int lua_control_get_enable(lua_State* L);
int lua_control_get_param(lua_State* L);
int lua_control_set_param(lua_State* L);
