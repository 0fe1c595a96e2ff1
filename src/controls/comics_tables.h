// The walk over a comics table's array of part tables (the strips of a
// container, the bubbles of a strip), with the loader's own error texts.
#pragma once

#include <lua.hpp>

#include <functional>
#include <string>

// Calls `load` with each element of the array in field `key` on top of the
// stack (no array: no calls). An element that is not a table, or whose kind
// is not `kind`, fails at notTableLine or kindLine of `file`. The stack is
// kept.
void ForEachComicsPart(lua_State* L, const char* key, const std::string& kind,
                       const std::string& screenId, const char* file, int notTableLine,
                       int kindLine, const std::function<void()>& load);
