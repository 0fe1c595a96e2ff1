/*
 * Walks the array under a key in the table on top of the Lua stack. It checks that each entry is a
 * table of the expected kind and calls load with that entry on top of the stack, so load can read
 * the entry's fields. The guard restores the stack top when the walk ends or throws.
 */
#include "controls/comics_tables.h"

#include "core/debug.h"
#include "lua/lua_stack_guard.h"
#include "lua/lua_table_readers.h"

void ForEachComicsPart(lua_State* L, const char* key, const std::string& kind,
                       const std::string& screenId, const char* file, int notTableLine,
                       int kindLine, const std::function<void()>& load) {
  LuaStackTopGuard guard(L);
  lua_getfield(L, -1, key);
  // A missing or non-table key means there are no parts, not an error.
  if (!lua_istable(L, -1)) return;
  const int count = static_cast<int>(lua_objlen(L, -1));
  for (int i = 1; i <= count; ++i) {
    // The entry stays on the stack while load runs and is popped only afterwards.
    lua_rawgeti(L, -1, i);
    if (!lua_istable(L, -1))
      throw crush_exception(file, notTableLine,
                            "control not table. Index of control: " + std::to_string(i) +
                                "on screen with id:" + screenId);
    const std::string partKind = lua_get_string(L, "kind", "");
    // A kind other than the expected one throws, using the file and line numbers the caller
    // passed.
    if (partKind != kind)
      throw crush_exception(file, kindLine,
                            "unknown kind of control - '" + partKind + "' on screen: " + screenId +
                                ".");
    load();
    lua_pop(L, 1);
  }
}
