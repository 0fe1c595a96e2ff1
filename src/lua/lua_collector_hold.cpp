#include "lua/lua_collector_hold.h"

#include <algorithm>
#include <vector>

namespace {

// The states held now, each known by its registry, which all its threads
// share.
std::vector<const void*>& Held() {
  thread_local std::vector<const void*> held;
  return held;
}

const void* StateOf(lua_State* L) { return lua_topointer(L, LUA_REGISTRYINDEX); }

}  // namespace

LuaCollectorHold::LuaCollectorHold(lua_State* L) : m_L(L) {
  std::vector<const void*>& held = Held();
  m_outer = std::find(held.begin(), held.end(), StateOf(L)) == held.end();
  if (!m_outer) return;
  lua_gc(L, LUA_GCSTOP, 0);
  held.push_back(StateOf(L));
}

LuaCollectorHold::~LuaCollectorHold() {
  if (!m_outer) return;
  std::vector<const void*>& held = Held();
  held.erase(std::find(held.begin(), held.end(), StateOf(m_L)));
  lua_gc(m_L, LUA_GCRESTART, 0);
}
