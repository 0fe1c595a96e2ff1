// Puts the Lua stack top back where it was when the guard was made, also when
// the code in between throws.
#pragma once

#include <lua.hpp>

class LuaStackTopGuard {
 public:
  explicit LuaStackTopGuard(lua_State* L) : m_L(L), m_top(lua_gettop(L)) {}
  LuaStackTopGuard(const LuaStackTopGuard&) = delete;
  LuaStackTopGuard& operator=(const LuaStackTopGuard&) = delete;
  ~LuaStackTopGuard() { lua_settop(m_L, m_top); }

 private:
  lua_State* m_L;
  int m_top;
};
