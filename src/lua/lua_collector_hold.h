// Lua's collector held while the program reads or writes save data: a
// collection that ended there would run the scripts' finalizers inside,
// where they could change the data being written, or run with the read's
// state around them. A hold inside another leaves the restart to the outer
// one. Lua 5.1 does not tell whether the collector was running before (the
// scripts may have stopped it), so the outer hold leaves it running.
#pragma once

#include <lua.hpp>

class LuaCollectorHold {
 public:
  explicit LuaCollectorHold(lua_State* L);
  ~LuaCollectorHold();
  LuaCollectorHold(const LuaCollectorHold&) = delete;
  LuaCollectorHold& operator=(const LuaCollectorHold&) = delete;

 private:
  lua_State* m_L;
  bool m_outer;
};
