/*
 * Reads point lists and key-frame time lines from a field of the table on top of the Lua stack.
 * Both go through ReadPairs, which checks the shape and hands each {a, b} pair to a callback that
 * applies the finite check and stores the pair.
 */
#include "script/lua_transform_tables.h"

#include <string>

#include "lua/lua_stack_guard.h"
#include "script/script_conventions.h"

namespace {

const char kBadElement[] = "error insize points table. separate x, y in tables.";

// Calls read(first, second) for each element of field key; the list must
// not be empty.
template <class Read>
void ReadPairs(lua_State* L, const char* key, Read read) {
  LuaStackTopGuard guard(L);
  lua_getfield(L, -1, key);
  if (!lua_istable(L, -1)) Fail(__LINE__, std::string("no table '") + key + "'");
  const int count = static_cast<int>(lua_objlen(L, -1));
  // Transforms start from the first entry.
  if (count == 0) Fail(__LINE__, std::string("empty table '") + key + "'.");
  for (int i = 1; i <= count; ++i) {
    lua_rawgeti(L, -1, i);
    if (!lua_istable(L, -1)) Fail(__LINE__, kBadElement);
    // The element is at -1 before this push, so after the first member is pushed the second
    // rawgeti reaches the element at -2.
    lua_rawgeti(L, -1, 1);
    lua_rawgeti(L, -2, 2);
    // A missing or non-numeric member reads as 0, so {5} gives the pair (5, 0).
    read(static_cast<float>(lua_tonumber(L, -2)), static_cast<float>(lua_tonumber(L, -1)));
    // Pops the second member, the first member and the element, leaving the list on top.
    lua_pop(L, 3);
  }
  // Pops the field itself, so the table the caller had on top is back at -1.
  lua_pop(L, 1);
}

}  // namespace

void lua_read_points(lua_State* L, const char* key, std::vector<hgeVector>& points) {
  ReadPairs(L, key, [&](float x, float y) {
    points.emplace_back(Finite(x, "transform point"), Finite(y, "transform point"));
  });
}

void lua_read_time_line(lua_State* L, const char* key, FloatKeyFrames& keyFrames, float scale) {
  ReadPairs(L, key, [&](float t, float v) {
    // Only the value is scaled and checked; the time t is stored as read.
    keyFrames.push_back({t, Finite(v * scale, "transform key frame value")});
  });
}
