// Reading the arguments of a script function from the Lua stack.
#pragma once

#include <lua.hpp>

#include <string>

// The string (or number, as Lua formats it) at `position`. Anything else
// throws crush_exception with the function's error name in the file place:
// errorName + "(" + line + "):Nil value occure".
std::string lua_arg_string(lua_State* L, int position, const char* errorName, int line);

// The number at `position` truncated toward zero; NaN, values beyond the int
// range and non-numbers give 0.
int lua_arg_truncated_int(lua_State* L, int position);
