#include "lua/user_data_text.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <vector>

#include "lua/user_data_check.h"

namespace {

// A key of a checked table, for the fixed order: numbers, then strings, then
// booleans, each in their own order (a boolean as the number 0 or 1). A
// string key's bytes stay in the Lua string, which the table keeps alive
// while it is written.
struct SavedKey {
  int type = LUA_TNIL;
  double number = 0.0;
  const char* text = nullptr;
  std::size_t size = 0;

  bool operator<(const SavedKey& other) const {
    static const auto rank = [](int t) { return t == LUA_TNUMBER ? 0 : t == LUA_TSTRING ? 1 : 2; };
    if (type != other.type) return rank(type) < rank(other.type);
    if (type != LUA_TSTRING) return number < other.number;
    const int order = std::memcmp(text, other.text, std::min(size, other.size));
    return order != 0 ? order < 0 : size < other.size;
  }

  void Push(lua_State* L) const {
    if (type == LUA_TNUMBER)
      lua_pushnumber(L, number);
    else if (type == LUA_TSTRING)
      lua_pushlstring(L, text, size);
    else
      lua_pushboolean(L, number != 0.0);
  }
};

// Every byte the lexer could take for something else is escaped; bytes of
// UTF-8 text stay as they are.
void AppendQuoted(std::string& out, const char* text, std::size_t size) {
  out += '"';
  for (std::size_t i = 0; i < size; ++i) {
    const char c = text[i];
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

bool IsLuaName(const char* text, std::size_t size) {
  static const char* const kReserved[] = {
      "and",  "break", "do",  "else", "elseif", "end",    "false", "for",   "function", "if",
      "in",   "local", "nil", "not",  "or",     "repeat", "return", "then", "true",    "until",
      "while"};
  const std::string name(text, size);
  if (name.empty() || std::isdigit(static_cast<unsigned char>(name[0]))) return false;
  for (const char c : name)
    if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_') return false;
  return std::none_of(std::begin(kReserved), std::end(kReserved),
                      [&](const char* word) { return name == word; });
}

// Writes a checked table's text within maxBytes. The bytes a table's entries
// will surely take (its string keys, and the shortest entry for each) are
// kept in reserve as soon as its keys are counted: a text that cannot fit is
// known before its keys are sorted or its strings copied, and the reserve
// counts each key's bytes once, however often the data repeat a key.
class TextWriter {
  // Lua 5.1's parser stops at 250 registers of a function ("function or
  // expression too complex"): a chunk may hold 249.
  static constexpr int kMaxRegisters = 249;
  // A table written with its keys holds its own register and its key's
  // while an entry's value is read.
  static constexpr int kKeyedRegisters = 2;
  // A table written as a list at most: its own register, 49 items pending,
  // a key, and the two operands of a value such as 1/0.
  static constexpr int kListRegisters = 1 + 49 + 1 + 2;

 public:
  TextWriter(lua_State* L, std::size_t maxBytes, std::string& out)
      : m_L(L), m_maxBytes(maxBytes), m_out(out) {}

  bool Globals(int index, std::string* problem) {
    lua_checkstack(m_L, 3);
    std::vector<SavedKey> keys;
    // Each line is at least "name = 0\n".
    if (!Keys(index, 5, keys)) return TooLarge(problem);
    for (const SavedKey& key : keys) {
      if (key.type != LUA_TSTRING || !IsLuaName(key.text, key.size)) {
        key.Push(m_L);
        *problem = key.type == LUA_TSTRING
                       ? "\"" + std::string(key.text, key.size) + "\""
                       : UserDataKeyLabel(m_L, -1);
        *problem += " is no name a save can set";
        lua_pop(m_L, 1);
        return false;
      }
      Spend(key, 5);
      m_out.append(key.text, key.size);
      m_out += " = ";
      if (!Entry(index, key, "", 0)) return TooLarge(problem);
      m_out += '\n';
    }
    return Fits(0) || TooLarge(problem);
  }

 private:
  bool TooLarge(std::string* problem) const {
    *problem = "larger than " + std::to_string(m_maxBytes) + " bytes";
    return false;
  }

  bool Fits(std::size_t more) const { return m_out.size() + m_reserved + more <= m_maxBytes; }

  void Spend(const SavedKey& key, std::size_t entry) {
    m_reserved -= entry + (key.type == LUA_TSTRING ? key.size : 0);
  }

  // The table's keys in the fixed order, their bytes reserved; false when
  // they cannot fit. *nests: a value of the table is a table with entries.
  bool Keys(int index, std::size_t entry, std::vector<SavedKey>& keys, bool* nests = nullptr) {
    std::size_t count = 0, bytes = 0;
    if (nests) *nests = false;
    lua_pushnil(m_L);
    while (lua_next(m_L, index)) {
      ++count;
      if (lua_type(m_L, -2) == LUA_TSTRING) bytes += lua_objlen(m_L, -2);
      if (nests && !*nests && lua_istable(m_L, -1)) {
        lua_pushnil(m_L);
        if (lua_next(m_L, -2)) {
          *nests = true;
          lua_pop(m_L, 2);
        }
      }
      lua_pop(m_L, 1);
    }
    // Within the limit, so within what a size_t holds.
    if (count > m_maxBytes / entry || !Fits(count * entry + bytes)) return false;
    m_reserved += count * entry + bytes;
    keys.reserve(count);
    lua_pushnil(m_L);
    while (lua_next(m_L, index)) {
      SavedKey key;
      key.type = lua_type(m_L, -2);
      if (key.type == LUA_TNUMBER)
        key.number = lua_tonumber(m_L, -2);
      else if (key.type == LUA_TSTRING)
        key.text = lua_tolstring(m_L, -2, &key.size);
      else
        key.number = lua_toboolean(m_L, -2);
      keys.push_back(key);
      lua_pop(m_L, 1);
    }
    std::sort(keys.begin(), keys.end());
    return true;
  }

  // The value of key in the table at index; `registers` as for Table.
  bool Entry(int index, const SavedKey& key, const std::string& indent, int registers) {
    key.Push(m_L);
    lua_rawget(m_L, index);
    const bool written = Value(lua_gettop(m_L), indent, registers);
    lua_pop(m_L, 1);
    return written && Fits(0);
  }

  bool Value(int index, const std::string& indent, int registers) {
    switch (lua_type(m_L, index)) {
      case LUA_TBOOLEAN:
        m_out += lua_toboolean(m_L, index) ? "true" : "false";
        return true;
      case LUA_TNUMBER:
        AppendNumber(m_out, lua_tonumber(m_L, index));
        return true;
      case LUA_TSTRING: {
        std::size_t size = 0;
        const char* text = lua_tolstring(m_L, index, &size);
        if (!Fits(size)) return false;
        AppendQuoted(m_out, text, size);
        return true;
      }
      default:
        return Table(index, indent, registers);
    }
  }

  // `registers`: how many of the chunk's registers the tables around this
  // one hold while the parser reads it.
  bool Table(int index, const std::string& indent, int registers) {
    lua_checkstack(m_L, 3);  // within the checked depth, so there is room
    const std::string inner = indent + "  ";
    // The shortest entry: "<inner>0,\n".
    const std::size_t entry = inner.size() + 3;
    std::vector<SavedKey> keys;
    bool nests = false;
    if (!Keys(index, entry, keys, &nests)) return false;
    if (keys.empty()) {
      m_out += "{}";
      return true;
    }
    m_out += "{\n";
    // The values of 1, 2, 3, ... as a list: "1," where "[1] = 1," would
    // take several times the bytes, and a distinct constant each. But the
    // parser keeps up to 49 list items of a table in registers until the
    // table is read, and a function has fewer than 250: bare items only in a
    // table that holds no tables with entries, and only where the tables
    // around it leave room for them. Each table around holds at most its
    // own register and its key's (a constant beyond the 256th goes to a
    // register).
    const bool bare = !nests && registers + kListRegisters <= kMaxRegisters;
    const int inside = registers + kKeyedRegisters;
    double listed = 0;
    for (const SavedKey& key : keys) {
      Spend(key, entry);
      m_out += inner;
      if (bare && key.type == LUA_TNUMBER && key.number == listed + 1) {
        ++listed;
      } else {
        m_out += '[';
        if (key.type == LUA_TNUMBER)
          AppendNumber(m_out, key.number);
        else if (key.type == LUA_TSTRING)
          AppendQuoted(m_out, key.text, key.size);
        else
          m_out += key.number != 0.0 ? "true" : "false";
        m_out += "] = ";
      }
      if (!Entry(index, key, inner, inside)) return false;
      m_out += ",\n";
    }
    m_out += indent;
    m_out += '}';
    return true;
  }

  lua_State* m_L;
  std::size_t m_maxBytes;
  std::string& m_out;
  std::size_t m_reserved = 0;
};

}  // namespace

bool UserDataText(lua_State* L, int index, std::size_t maxBytes, std::string* text,
                  std::string* problem) {
  index = index < 0 ? lua_gettop(L) + index + 1 : index;
  text->clear();
  TextWriter writer(L, maxBytes, *text);
  return writer.Globals(index, problem);
}
