// Script functions of the family "events": the program-wide event bus, and
// global Lua functions listening to it.
#pragma once

#include <lua.hpp>

int lua_fire_event(lua_State* L);
int lua_add_event_listener(lua_State* L);
int lua_remove_event_listener(lua_State* L);
int lua_is_event_listener_added(lua_State* L);
