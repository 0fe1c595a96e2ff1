// Script functions of the family "scheduled calls".
#pragma once

#include <lua.hpp>

// schedule(ms, function, ...) -> id
int lua_schedule(lua_State* L);
// cancel(function name or id)
int lua_cancel(lua_State* L);
int lua_cancel_all(lua_State* L);
