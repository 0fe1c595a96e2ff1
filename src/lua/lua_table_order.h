// Walks every value of a Lua table, not only its array part, in an order that
// does not depend on the table's hashing: integer keys ascending first, then
// other number keys ascending, then string keys in byte order, then keys of
// any other type in traversal order.
#pragma once

#include <lua.hpp>

#include <functional>

// Calls visit once a value with that value on top of the stack; visit leaves
// the stack as it found it. The table is at stack index `table`.
void lua_for_each_value_in_order(lua_State* L, int table, const std::function<void()>& visit);
