#include "lua/user_data_text.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <unordered_map>
#include <vector>

namespace {

std::string KeyLabel(lua_State* L, int index) {
  if (lua_type(L, index) == LUA_TSTRING) return std::string(".") + lua_tostring(L, index);
  lua_pushvalue(L, index);  // lua_tostring would turn a number key into a string
  const std::string text = std::string("[") + (lua_isnumber(L, -1) ? lua_tostring(L, -1)
                                               : lua_toboolean(L, -1) ? "true" : "false") + "]";
  lua_pop(L, 1);
  return text;
}

// Where a path goes on from a key ("g_user_data" + ".b").
std::string PathAt(lua_State* L, const std::string& where, int key) {
  const std::string label = KeyLabel(L, key);
  return where.empty() ? label.substr(label[0] == '.' ? 1 : 0) : where + label;
}

// Every table met so far, with where: a save's data is a tree, each table in
// one place (the scripts copy and write it back recursively, so a table in
// two places would be copied twice, one inside itself for ever).
using Seen = std::unordered_map<const void*, std::string>;

bool IsData(lua_State* L, int index, const std::string& where, int depth, int maxDepth,
            Seen& seen, std::string* problem) {
  const std::string here = where.empty() ? "its globals" : where;
  if (depth > maxDepth) {
    *problem = here + " lies deeper than " + std::to_string(maxDepth) + " tables";
    return false;
  }
  const auto [met, first] = seen.emplace(lua_topointer(L, index), where);
  if (!first) {
    *problem = here + " is " + (met->second.empty() ? "its globals" : met->second) + " again";
    return false;
  }
  if (!lua_checkstack(L, 4)) {
    *problem = here + " lies too deep";
    return false;
  }
  lua_pushnil(L);
  while (lua_next(L, index)) {
    const int key = lua_type(L, -2);
    if (key != LUA_TSTRING && key != LUA_TNUMBER && key != LUA_TBOOLEAN) {
      *problem = here + " has a " + lua_typename(L, key) + " as a key";
      lua_pop(L, 2);
      return false;
    }
    const std::string at = PathAt(L, where, -2);
    const int value = lua_type(L, -1);
    const bool ok = value == LUA_TTABLE
                        ? IsData(L, lua_gettop(L), at, depth + 1, maxDepth, seen, problem)
                        : value == LUA_TBOOLEAN || value == LUA_TNUMBER || value == LUA_TSTRING;
    if (!ok) {
      if (value != LUA_TTABLE) *problem = at + " is a " + lua_typename(L, value);
      lua_pop(L, 2);
      return false;
    }
    lua_pop(L, 1);
  }
  return true;
}

// A key of a checked table, for the fixed order: numbers, then strings, then
// booleans, each in their own order.
struct SavedKey {
  int type = LUA_TNIL;
  double number = 0.0;
  std::string text;
  bool boolean = false;

  bool operator<(const SavedKey& other) const {
    static const auto rank = [](int t) { return t == LUA_TNUMBER ? 0 : t == LUA_TSTRING ? 1 : 2; };
    if (type != other.type) return rank(type) < rank(other.type);
    if (type == LUA_TNUMBER) return number < other.number;
    if (type == LUA_TSTRING) return text < other.text;
    return boolean < other.boolean;
  }

  void Push(lua_State* L) const {
    if (type == LUA_TNUMBER)
      lua_pushnumber(L, number);
    else if (type == LUA_TSTRING)
      lua_pushlstring(L, text.data(), text.size());
    else
      lua_pushboolean(L, boolean);
  }
};

std::vector<SavedKey> SortedKeys(lua_State* L, int index) {
  std::vector<SavedKey> keys;
  lua_pushnil(L);
  while (lua_next(L, index)) {
    SavedKey key;
    key.type = lua_type(L, -2);
    if (key.type == LUA_TNUMBER) {
      key.number = lua_tonumber(L, -2);
    } else if (key.type == LUA_TSTRING) {
      std::size_t size = 0;
      const char* text = lua_tolstring(L, -2, &size);
      key.text.assign(text, size);
    } else {
      key.boolean = lua_toboolean(L, -2) != 0;
    }
    keys.push_back(std::move(key));
    lua_pop(L, 1);
  }
  std::sort(keys.begin(), keys.end());
  return keys;
}

// Every byte the lexer could take for something else is escaped; bytes of
// UTF-8 text stay as they are.
void AppendQuoted(std::string& out, const std::string& text) {
  out += '"';
  for (const char c : text) {
    const unsigned char byte = static_cast<unsigned char>(c);
    if (c == '"' || c == '\\') {
      out += '\\';
      out += c;
    } else if (c == '\n') {
      out += "\\n";
    } else if (c == '\r') {
      out += "\\r";
    } else if (byte < 32 || byte == 127) {
      char escaped[8];
      std::snprintf(escaped, sizeof escaped, "\\%03u", byte);
      out += escaped;
    } else {
      out += c;
    }
  }
  out += '"';
}

// The shortest digits that give the same double back, whatever the locale;
// the values without a numeral as the expressions that give them. A chunk
// keeps 0 and -0 as one constant, the first one met: a -0 would turn the 0
// of every later 1/0 into -0, and every later 0 too. So -0 is written as 0.
void AppendNumber(std::string& out, double value) {
  if (std::isnan(value)) {
    out += "0/0";
  } else if (std::isinf(value)) {
    out += value > 0 ? "1/0" : "-1/0";
  } else if (value == 0.0) {
    out += '0';
  } else {
    char digits[32];
    const std::to_chars_result end = std::to_chars(digits, digits + sizeof digits, value);
    out.append(digits, end.ptr);
  }
}

void AppendValue(lua_State* L, int index, const std::string& indent, std::string& out);

void AppendTable(lua_State* L, int index, const std::string& indent, std::string& out) {
  const std::vector<SavedKey> keys = SortedKeys(L, index);
  if (keys.empty()) {
    out += "{}";
    return;
  }
  lua_checkstack(L, 2);  // within the checked depth, so there is room
  const std::string inner = indent + "  ";
  out += "{\n";
  for (const SavedKey& key : keys) {
    out += inner;
    out += '[';
    if (key.type == LUA_TNUMBER)
      AppendNumber(out, key.number);
    else if (key.type == LUA_TSTRING)
      AppendQuoted(out, key.text);
    else
      out += key.boolean ? "true" : "false";
    out += "] = ";
    key.Push(L);
    lua_rawget(L, index);
    AppendValue(L, lua_gettop(L), inner, out);
    lua_pop(L, 1);
    out += ",\n";
  }
  out += indent;
  out += '}';
}

void AppendValue(lua_State* L, int index, const std::string& indent, std::string& out) {
  switch (lua_type(L, index)) {
    case LUA_TBOOLEAN:
      out += lua_toboolean(L, index) ? "true" : "false";
      break;
    case LUA_TNUMBER:
      AppendNumber(out, lua_tonumber(L, index));
      break;
    case LUA_TSTRING: {
      std::size_t size = 0;
      const char* text = lua_tolstring(L, index, &size);
      AppendQuoted(out, std::string(text, size));
      break;
    }
    default:
      AppendTable(L, index, indent, out);
  }
}

bool IsLuaName(const std::string& name) {
  static const char* const kReserved[] = {
      "and",  "break", "do",  "else", "elseif", "end",    "false", "for",   "function", "if",
      "in",   "local", "nil", "not",  "or",     "repeat", "return", "then", "true",    "until",
      "while"};
  if (name.empty() || std::isdigit(static_cast<unsigned char>(name[0]))) return false;
  for (const char c : name)
    if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_') return false;
  return std::none_of(std::begin(kReserved), std::end(kReserved),
                      [&](const char* word) { return name == word; });
}

// 1 for a number 0, -1 for -0, 0 for anything else.
int ZeroSign(lua_State* L, int index) {
  if (lua_type(L, index) != LUA_TNUMBER || lua_tonumber(L, index) != 0.0) return 0;
  return std::signbit(lua_tonumber(L, index)) ? -1 : 1;
}

bool SameValue(lua_State* L, int written, int read, const std::string& where,
               std::string* differs);

bool SameTable(lua_State* L, int written, int read, const std::string& where,
               std::string* differs) {
  if (!lua_checkstack(L, 4)) {
    *differs = where.empty() ? "its globals" : where;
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
    const bool same = SameValue(L, top - 1, top, PathAt(L, where, top - 2), differs);
    lua_pop(L, 2);
    if (!same) {
      lua_pop(L, 1);
      return false;
    }
  }
  lua_pushnil(L);
  while (lua_next(L, read)) {
    lua_pop(L, 1);
    lua_pushvalue(L, -1);
    lua_rawget(L, written);
    const bool extra = lua_isnil(L, -1);
    lua_pop(L, 1);
    if (extra || (positiveZeroKey && ZeroSign(L, -1) < 0)) {
      *differs = PathAt(L, where, lua_gettop(L));
      lua_pop(L, 1);
      return false;
    }
  }
  return true;
}

bool SameValue(lua_State* L, int written, int read, const std::string& where,
               std::string* differs) {
  const int type = lua_type(L, written);
  bool same = type == lua_type(L, read);
  if (same && type == LUA_TTABLE) return SameTable(L, written, read, where, differs);
  if (same && type == LUA_TNUMBER) {
    const double w = lua_tonumber(L, written), r = lua_tonumber(L, read);
    // A -0 may come back as 0 (it is written so); a 0 never as -0.
    same = std::isnan(w) ? std::isnan(r)
                         : w == r && (std::signbit(w) || !std::signbit(r));
  } else if (same) {
    same = lua_rawequal(L, written, read) != 0;
  }
  if (!same) *differs = where.empty() ? "its globals" : where;
  return same;
}

}  // namespace

bool CheckUserData(lua_State* L, int index, int maxDepth, std::string* problem) {
  index = index < 0 ? lua_gettop(L) + index + 1 : index;
  Seen seen;
  return IsData(L, index, "", 0, maxDepth, seen, problem);
}

bool UserDataText(lua_State* L, int index, std::string* text, std::string* problem) {
  index = index < 0 ? lua_gettop(L) + index + 1 : index;
  text->clear();
  for (const SavedKey& key : SortedKeys(L, index)) {
    if (key.type != LUA_TSTRING || !IsLuaName(key.text)) {
      if (key.type == LUA_TSTRING) {
        *problem = "\"" + key.text + "\" is no name a save can set";
      } else {
        lua_checkstack(L, 1);
        key.Push(L);
        *problem = KeyLabel(L, -1) + " is no name a save can set";
        lua_pop(L, 1);
      }
      return false;
    }
    *text += key.text;
    *text += " = ";
    key.Push(L);
    lua_rawget(L, index);
    AppendValue(L, lua_gettop(L), "", *text);
    lua_pop(L, 1);
    *text += '\n';
  }
  return true;
}

bool SameUserData(lua_State* L, int written, int read, std::string* differs) {
  written = written < 0 ? lua_gettop(L) + written + 1 : written;
  read = read < 0 ? lua_gettop(L) + read + 1 : read;
  return SameValue(L, written, read, "", differs);
}
