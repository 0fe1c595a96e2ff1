// The script table "hge": one array of (name, native function) pairs in
// lua_hge_table.cpp, closed by a pair of nulls. A family of script functions
// adds its entries there; each entry is wrapped in lua_guarded.
#pragma once

#include <lua.hpp>

const luaL_Reg* hge_registration_table();
