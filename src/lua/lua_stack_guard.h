// Puts the Lua stack top back where it was when the guard was made, also when
// the code in between throws one of our exceptions.
//
// A Lua error unwinding through the guard is left alone: the Lua build of this
// program throws it as a foreign C++ exception, its message is the value on
// top of the stack, and the protected call that catches it reads it from there
// (and resets the stack itself). Lowering the top would hand the catcher some
// other value in place of the message.
#pragma once

#include <lua.hpp>

#include <exception>

#include "core/debug.h"

// Taken when a guard is made; tells later whether a Lua error is unwinding.
class LuaUnwindMark {
 public:
  LuaUnwindMark()
      : m_uncaught(std::uncaught_exceptions()), m_crushes(crush_exception::Alive()) {}

  // An exception is unwinding past this point and no crush_exception was made
  // since the mark: a foreign exception, that is a Lua error.
  bool ForeignErrorUnwinding() const {
    return std::uncaught_exceptions() > m_uncaught && crush_exception::Alive() <= m_crushes;
  }

 private:
  int m_uncaught;
  int m_crushes;
};

// lua_settop(L, top) unless a Lua error is unwinding past the mark.
inline void lua_restore_top(lua_State* L, int top, const LuaUnwindMark& mark) {
  if (!mark.ForeignErrorUnwinding()) lua_settop(L, top);
}

class LuaStackTopGuard {
 public:
  explicit LuaStackTopGuard(lua_State* L) : m_L(L), m_top(lua_gettop(L)) {}
  LuaStackTopGuard(const LuaStackTopGuard&) = delete;
  LuaStackTopGuard& operator=(const LuaStackTopGuard&) = delete;
  ~LuaStackTopGuard() { lua_restore_top(m_L, m_top, m_mark); }

 private:
  lua_State* m_L;
  int m_top;
  LuaUnwindMark m_mark;
};
