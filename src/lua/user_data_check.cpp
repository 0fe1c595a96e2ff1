#include "lua/user_data_check.h"

#include <cmath>
#include <cstdio>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <unordered_set>
#include <vector>

#include "lua/user_data_cost.h"

namespace {

// A key may be megabytes long, and the same key may stand on every level of
// a path: a message shows its start only.
constexpr std::size_t kShownKeyBytes = 40;

// A path as a message shows it, from the labels of its keys.
std::string PathText(const std::string& labels) {
  if (labels.empty()) return "its globals";
  return labels[0] == '.' ? labels.substr(1) : labels;
}

// The keys of one table as its walk meets them, and the chain walks they
// cost. lua_next finds the key it was given in the chain of its place, so a
// walk over keys that fall in one chain costs the square of their number,
// and so does every later walk (each save's): the walk is stopped once the
// keys met so far would cost more than the data's size allows. How many
// places the table's hash part has the API does not tell: at least as many
// as the keys met outside its array part, and for keys put in one by one at
// most twice as many as it holds. The keys are counted in hash parts of each
// size from the least power of two that holds those met to eight times it
// (a part that large is counted once the keys met reach an eighth of it).
class KeyChainWatch {
 public:
  // The key at the top of the stack, met next; its estimated text in bytes.
  // Returns the steps it adds to the most any size counts.
  long long Meet(lua_State* L, int index) {
    LuaKeyModel key;
    const int type = lua_type(L, index);
    if (type == LUA_TNUMBER) {
      const double number = lua_tonumber(L, index);
      // The array part comes first, its keys 1, 2, 3, ... rising, more than
      // half of them there.
      if (m_inArray && IsLuaArrayIndex(number) && number > m_lastInArray &&
          number <= 2 * (m_arrayKeys + 1)) {
        m_lastInArray = number;
        ++m_arrayKeys;
        return 0;
      }
      key.kind = LuaKeyModel::kNumber;
      key.hash = LuaNumberHashSum(number == 0 ? 0.0 : number);
      const double value = number == 0 ? 0.0 : number;
      std::memcpy(&key.identity, &value, sizeof value);
    } else if (type == LUA_TSTRING) {
      std::size_t size = 0;
      const char* text = lua_tolstring(L, index, &size);
      key.kind = LuaKeyModel::kString;
      key.hash = LuaStringHash(text, size);
      key.identity = 1;
    } else {
      key.kind = LuaKeyModel::kBoolean;
      key.hash = lua_toboolean(L, index) ? 1 : 0;
      key.identity = key.hash;
    }
    m_inArray = false;
    m_keys.push_back(key);
    if (m_keys.size() > m_least) Widen();
    long long most = 0;
    for (Size& size : m_sizes) {
      const std::uint32_t place = LuaKeyPlace(key, static_cast<std::uint32_t>(size.counts.size()));
      size.steps += size.counts[place]++;
      most = std::max(most, size.steps);
    }
    const long long added = most - m_most;
    m_most = most;
    (key.kind == LuaKeyModel::kString ? m_strings : m_numbers) += added;
    return added;
  }

  bool MostlyStrings() const { return m_strings >= m_numbers; }

 private:
  static constexpr std::size_t kSizes = 4;
  struct Size {
    std::vector<std::uint32_t> counts;
    long long steps = 0;
  };

  // The keys met outgrew the least size: the sizes move up by one.
  void Widen() {
    while (m_keys.size() > m_least) m_least *= 2;
    if (m_least < 64) return;  // a few keys cost little whatever their places
    m_sizes.clear();
    for (std::size_t i = 0; i < kSizes; ++i) {
      Size size;
      size.counts.assign(m_least << i, 0);
      for (std::size_t k = 0; k + 1 < m_keys.size(); ++k)
        size.steps += size.counts[LuaKeyPlace(m_keys[k], static_cast<std::uint32_t>(size.counts.size()))]++;
      m_sizes.push_back(std::move(size));
    }
    m_most = 0;
    for (const Size& size : m_sizes) m_most = std::max(m_most, size.steps);
  }

  bool m_inArray = true;
  double m_lastInArray = 0;
  double m_arrayKeys = 0;
  std::vector<LuaKeyModel> m_keys;
  std::size_t m_least = 1;
  std::vector<Size> m_sizes;
  long long m_most = 0;
  long long m_strings = 0;
  long long m_numbers = 0;
};

// The walk of CheckUserData. The path of the place that fails is made on the
// way back up, one label a level.
struct DataWalk {
  int maxDepth = 0;
  // Every table met so far: a save's data is a tree, each table in one place
  // (the scripts copy and write it back recursively, so a table in two places
  // would be copied twice, one inside itself for ever).
  std::unordered_set<const void*> seen;
  const void* again = nullptr;  // the table met a second time
  std::string path;             // labels from the walk's table to the place
  std::string what;             // what is wrong there
  // The chain walks that the tables' keys cost, against what the data's
  // size allows: each entry counts as its shortest text.
  long long steps = 0;
  std::size_t bytes = 0;
};

// The bytes an entry's text takes at least: its string key and value, and
// "[0] = 0,\n" for the rest.
std::size_t EntryBytes(lua_State* L) {
  std::size_t bytes = 6;
  for (const int at : {-2, -1})
    if (lua_type(L, at) == LUA_TSTRING) bytes += lua_objlen(L, at);
  return bytes;
}

bool IsData(lua_State* L, int index, int depth, DataWalk& walk) {
  if (depth > walk.maxDepth) {
    walk.what = " lies deeper than " + std::to_string(walk.maxDepth) + " tables";
    return false;
  }
  if (!walk.seen.insert(lua_topointer(L, index)).second) {
    walk.again = lua_topointer(L, index);
    return false;
  }
  if (!lua_checkstack(L, 4)) {
    walk.what = " lies too deep";
    return false;
  }
  KeyChainWatch chains;
  lua_pushnil(L);
  while (lua_next(L, index)) {
    const int key = lua_type(L, -2);
    if (key != LUA_TSTRING && key != LUA_TNUMBER && key != LUA_TBOOLEAN) {
      walk.what = std::string(" has a ") + lua_typename(L, key) + " as a key";
      lua_pop(L, 2);
      return false;
    }
    walk.bytes += EntryBytes(L);
    walk.steps += chains.Meet(L, -2);
    if (walk.steps > UserDataCostLimit(walk.bytes)) {
      walk.what = std::string(" has ") + (chains.MostlyStrings() ? "strings" : "numbers") +
                  " that fall together in Lua's hash table";
      lua_pop(L, 2);
      return false;
    }
    const int value = lua_type(L, -1);
    bool ok = value == LUA_TBOOLEAN || value == LUA_TNUMBER || value == LUA_TSTRING;
    if (value == LUA_TTABLE)
      ok = IsData(L, lua_gettop(L), depth + 1, walk);
    else if (!ok)
      walk.what = std::string(" is a ") + lua_typename(L, value);
    if (!ok) {
      walk.path = UserDataKeyLabel(L, -2) + walk.path;
      lua_pop(L, 2);
      return false;
    }
    lua_pop(L, 1);
  }
  return true;
}

// Where the walk met the table first: the same walk again, in the same
// order, up to that table. It meets only the tables the first walk met
// before, each once, so it costs no more than that walk.
bool FindFirstPlace(lua_State* L, int index, const void* table, int depth, std::string* path) {
  if (depth < 0 || !lua_checkstack(L, 3)) return false;
  lua_pushnil(L);
  while (lua_next(L, index)) {
    const bool found = lua_istable(L, -1) &&
                       (lua_topointer(L, -1) == table ||
                        FindFirstPlace(L, lua_gettop(L), table, depth - 1, path));
    if (found) {
      *path = UserDataKeyLabel(L, -2) + *path;
      lua_pop(L, 2);
      return true;
    }
    lua_pop(L, 1);
  }
  return false;
}

// 1 for a number 0, -1 for -0, 0 for anything else.
int ZeroSign(lua_State* L, int index) {
  if (lua_type(L, index) != LUA_TNUMBER || lua_tonumber(L, index) != 0.0) return 0;
  return std::signbit(lua_tonumber(L, index)) ? -1 : 1;
}

// The compare of SameUserData; *differs gets the labels from here to the
// place that differs.
bool SameValue(lua_State* L, int written, int read, std::string* differs);

bool SameTable(lua_State* L, int written, int read, std::string* differs) {
  if (!lua_checkstack(L, 4)) {
    differs->clear();
    return false;
  }
  // Keys 0 and -0 are one key: which sign the table keeps shows only in a walk.
  bool positiveZeroKey = false;
  lua_pushnil(L);
  while (lua_next(L, written)) {
    if (ZeroSign(L, -2) > 0) positiveZeroKey = true;
    lua_pushvalue(L, -2);
    lua_rawget(L, read);
    const int top = lua_gettop(L);
    if (!SameValue(L, top - 1, top, differs)) {
      *differs = UserDataKeyLabel(L, top - 2) + *differs;
      lua_pop(L, 3);
      return false;
    }
    lua_pop(L, 2);
  }
  lua_pushnil(L);
  while (lua_next(L, read)) {
    lua_pop(L, 1);
    lua_pushvalue(L, -1);
    lua_rawget(L, written);
    const bool extra = lua_isnil(L, -1);
    lua_pop(L, 1);
    if (extra || (positiveZeroKey && ZeroSign(L, -1) < 0)) {
      *differs = UserDataKeyLabel(L, -1);
      lua_pop(L, 1);
      return false;
    }
  }
  return true;
}

bool SameValue(lua_State* L, int written, int read, std::string* differs) {
  const int type = lua_type(L, written);
  bool same = type == lua_type(L, read);
  if (same && type == LUA_TTABLE) return SameTable(L, written, read, differs);
  if (same && type == LUA_TNUMBER) {
    const double w = lua_tonumber(L, written), r = lua_tonumber(L, read);
    // A -0 may come back as 0 (it is written so); a 0 never as -0.
    same = std::isnan(w) ? std::isnan(r)
                         : w == r && (std::signbit(w) || !std::signbit(r));
  } else if (same) {
    same = lua_rawequal(L, written, read) != 0;
  }
  if (!same) differs->clear();
  return same;
}

}  // namespace

std::string UserDataStringKeyLabel(const char* text, std::size_t size) {
  if (size <= kShownKeyBytes) return "." + std::string(text, size);
  // Not within a UTF-8 character.
  std::size_t cut = kShownKeyBytes;
  while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) --cut;
  return "." + std::string(text, cut) + "...";
}

// As lua_tostring writes a number.
std::string UserDataNumberKeyLabel(double number) {
  char text[64];
  std::snprintf(text, sizeof text, LUA_NUMBER_FMT, number);
  return std::string("[") + text + "]";
}

std::string UserDataKeyLabel(lua_State* L, int index) {
  if (lua_type(L, index) == LUA_TSTRING) {
    std::size_t size = 0;
    const char* text = lua_tolstring(L, index, &size);
    return UserDataStringKeyLabel(text, size);
  }
  if (lua_type(L, index) == LUA_TNUMBER) return UserDataNumberKeyLabel(lua_tonumber(L, index));
  return lua_toboolean(L, index) ? "[true]" : "[false]";
}

bool CheckUserData(lua_State* L, int index, int maxDepth, std::string* problem) {
  index = index < 0 ? lua_gettop(L) + index + 1 : index;
  DataWalk walk;
  walk.maxDepth = maxDepth;
  if (IsData(L, index, 0, walk)) return true;
  if (!walk.again) {
    *problem = PathText(walk.path) + walk.what;
    return false;
  }
  std::string first;
  if (walk.again != lua_topointer(L, index)) FindFirstPlace(L, index, walk.again, maxDepth, &first);
  *problem = PathText(walk.path) + " is " + PathText(first) + " again";
  return false;
}

bool SameUserData(lua_State* L, int written, int read, std::string* differs) {
  written = written < 0 ? lua_gettop(L) + written + 1 : written;
  read = read < 0 ? lua_gettop(L) + read + 1 : read;
  differs->clear();
  if (SameValue(L, written, read, differs)) return true;
  *differs = PathText(*differs);
  return false;
}
