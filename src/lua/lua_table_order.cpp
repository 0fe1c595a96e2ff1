#include "lua/lua_table_order.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace {

struct Key {
  int rank = 0;  // 0 integer, 1 other number, 2 string, 3 anything else
  double number = 0.0;
  std::string text;
  int slot = 0;  // position in the scratch table of keys
};

bool Before(const Key& a, const Key& b) {
  if (a.rank != b.rank) return a.rank < b.rank;
  if (a.rank < 2) return a.number < b.number;
  if (a.rank == 2) return a.text < b.text;
  return a.slot < b.slot;
}

}  // namespace

void lua_for_each_value_in_order(lua_State* L, int table, const std::function<void()>& visit) {
  if (table < 0 && table > LUA_REGISTRYINDEX) table = lua_gettop(L) + table + 1;
  // The keys themselves stay in a scratch table: any key type can be pushed
  // back from there.
  lua_newtable(L);
  const int keys = lua_gettop(L);
  std::vector<Key> order;
  lua_pushnil(L);
  while (lua_next(L, table) != 0) {
    lua_pop(L, 1);
    Key key;
    key.slot = static_cast<int>(order.size()) + 1;
    if (lua_type(L, -1) == LUA_TNUMBER) {
      key.number = lua_tonumber(L, -1);
      key.rank = std::floor(key.number) == key.number ? 0 : 1;
    } else if (lua_type(L, -1) == LUA_TSTRING) {
      std::size_t length = 0;
      const char* text = lua_tolstring(L, -1, &length);
      key.text.assign(text, length);
      key.rank = 2;
    } else {
      key.rank = 3;
    }
    lua_pushvalue(L, -1);
    lua_rawseti(L, keys, key.slot);
    order.push_back(std::move(key));
  }
  std::stable_sort(order.begin(), order.end(), Before);
  for (const Key& key : order) {
    lua_rawgeti(L, keys, key.slot);
    lua_rawget(L, table);
    visit();
    lua_pop(L, 1);
  }
  lua_pop(L, 1);
}
