// Reads the strings a test script gathered in a global Lua list (a `calls`
// or `reports` table its hooks append to), so a test compares them as a
// vector.
#pragma once

#include <lua.hpp>

#include <string>
#include <vector>

// The list's entries in order; none when the global is not a table.
inline std::vector<std::string> LuaStrings(lua_State* L, const char* list) {
  std::vector<std::string> result;
  lua_getglobal(L, list);
  if (lua_istable(L, -1)) {
    const int count = static_cast<int>(lua_objlen(L, -1));
    for (int i = 1; i <= count; ++i) {
      lua_rawgeti(L, -1, i);
      const char* text = lua_tostring(L, -1);
      result.push_back(text ? text : luaL_typename(L, -1));
      lua_pop(L, 1);
    }
  }
  lua_pop(L, 1);
  return result;
}

// The same, then the list emptied: each look sees what came since the last.
inline std::vector<std::string> TakeLuaStrings(lua_State* L, const char* list) {
  std::vector<std::string> result = LuaStrings(L, list);
  lua_newtable(L);
  lua_setglobal(L, list);
  return result;
}
