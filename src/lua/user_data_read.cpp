#include "lua/user_data_read.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <numeric>
#include <vector>

#include "lua/lua_collector_hold.h"
#include "lua/user_data_cost.h"
#include "lua/user_data_parse.h"

namespace {

// Lua 5.1's sizes on a 64-bit system: a table, a node of its hash part, a
// value of its array part, a string before its bytes.
constexpr std::size_t kTableBytes = 64;
constexpr std::size_t kNodeBytes = 40;
constexpr std::size_t kValueBytes = 16;
constexpr std::size_t kStringBytes = 25;

// A table as it will be built: its entries (each key once, with its last
// value, in the order the keys go in: all of the parsed ones for a list) and
// its two parts' sizes.
struct BuiltTable {
  bool whole = false;
  std::vector<std::uint32_t> entries;  // in ParsedSave::entries
  std::size_t arraySize = 0;
  std::size_t hashKeys = 0;
};

// The save's data after the text: each distinct string once, each table with
// its last value for each key, and only the tables its globals reach.
class SaveData {
 public:
  SaveData(const ParsedSave& save, std::size_t textSize)
      : m_save(save), m_tables(save.tables.size()) {
    m_cost.limit = UserDataCostLimit(textSize);
  }

  // The cost and the memory counted before anything is stored.
  bool Count(std::size_t maxMemory, std::string* problem) {
    DistinctStrings();
    Resolve();
    std::size_t memory = kTableBytes + kValueBytes * m_distinct.size();
    LuaStringTableModel strings(m_cost);
    for (const std::uint32_t literal : m_distinct) {
      const ParsedSave::Span& span = m_save.strings[literal];
      memory += kStringBytes + span.size;
      if (!strings.Add(m_save.bytes.data() + span.offset, span.size))
        return Costly(problem);
    }
    for (const std::uint32_t index : m_reached) {
      const BuiltTable& table = m_tables[index];
      LuaNodeModel nodes(m_cost, table.hashKeys);
      bool fits = true;
      ForEachEntry(index, [&](const SaveEntry& entry) {
        if (fits && !InArray(entry.key, table.arraySize))
          fits = nodes.Add(KeyModel(WithId(entry.key)));
      });
      if (!fits || !nodes.CountCopy(m_copyCounts)) return Costly(problem);
      memory += kTableBytes + kValueBytes * table.arraySize +
                kNodeBytes * LuaNodeCount(table.hashKeys);
    }
    if (memory > maxMemory) {
      *problem = "needs more than " + std::to_string(maxMemory) + " bytes of memory";
      return false;
    }
    return true;
  }

  // Pushes the globals' table, the collector held meanwhile.
  void Build(lua_State* L) {
    const LuaCollectorHold hold(L);
    lua_checkstack(L, 8);
    lua_createtable(L, static_cast<int>(m_distinct.size()), 0);
    m_anchor = lua_gettop(L);
    for (std::size_t id = 0; id < m_distinct.size(); ++id) {
      const ParsedSave::Span& span = m_save.strings[m_distinct[id]];
      lua_pushlstring(L, m_save.bytes.data() + span.offset, span.size);
      lua_rawseti(L, m_anchor, static_cast<int>(id + 1));
    }
    BuildTable(L, 0);
    lua_remove(L, m_anchor);
  }

 private:
  static bool InArray(const SaveValue& key, std::size_t arraySize) {
    return key.kind == SaveValue::kNumber && IsLuaArrayIndex(key.number) &&
           key.number <= static_cast<double>(arraySize);
  }

  LuaKeyModel KeyModel(const SaveValue& key) const {
    LuaKeyModel model;
    if (key.kind == SaveValue::kString) {
      const ParsedSave::Span& span = m_save.strings[m_distinct[key.index]];
      model.kind = LuaKeyModel::kString;
      model.hash = LuaStringHash(m_save.bytes.data() + span.offset, span.size);
      model.identity = key.index;
    } else if (key.kind == SaveValue::kNumber) {
      model.kind = LuaKeyModel::kNumber;
      model.hash = LuaNumberHashSum(key.number);
      std::memcpy(&model.identity, &key.number, sizeof key.number);
    } else {
      model.kind = LuaKeyModel::kBoolean;
      model.hash = key.number != 0 ? 1 : 0;
      model.identity = model.hash;
    }
    return model;
  }

  bool Costly(std::string* problem) const {
    *problem = m_cost.Problem() + ", no save data";
    return false;
  }

  // Each string's number among the distinct ones, in the order they first
  // stand in the text; found by sorting, whose cost no text can raise
  // beyond its size times the log of its count.
  void DistinctStrings() {
    const std::vector<ParsedSave::Span>& spans = m_save.strings;
    std::vector<std::uint32_t> order(spans.size());
    std::iota(order.begin(), order.end(), 0u);
    const char* bytes = m_save.bytes.data();
    std::sort(order.begin(), order.end(), [&](std::uint32_t a, std::uint32_t b) {
      const ParsedSave::Span &x = spans[a], &y = spans[b];
      const int c = std::memcmp(bytes + x.offset, bytes + y.offset, std::min(x.size, y.size));
      if (c != 0) return c < 0;
      return x.size != y.size ? x.size < y.size : a < b;
    });
    // The first of each run of equal strings stands for them all.
    std::vector<std::uint32_t> firstOf(spans.size());
    std::vector<std::uint32_t> firsts;
    for (std::size_t i = 0; i < order.size(); ++i) {
      const ParsedSave::Span &x = spans[order[i]];
      const bool same = i > 0 && x.size == spans[order[i - 1]].size &&
                        std::memcmp(bytes + x.offset, bytes + spans[order[i - 1]].offset,
                                    x.size) == 0;
      firstOf[order[i]] = same ? firstOf[order[i - 1]] : order[i];
      if (!same) firsts.push_back(order[i]);
    }
    std::sort(firsts.begin(), firsts.end());
    std::vector<std::uint32_t> idOfFirst(spans.size());
    for (std::size_t id = 0; id < firsts.size(); ++id)
      idOfFirst[firsts[id]] = static_cast<std::uint32_t>(id);
    m_idOf.resize(spans.size());
    for (std::size_t literal = 0; literal < spans.size(); ++literal)
      m_idOf[literal] = idOfFirst[firstOf[literal]];
    m_distinct = std::move(firsts);
  }

  SaveValue WithId(SaveValue value) const {
    if (value.kind == SaveValue::kString) value.index = m_idOf[value.index];
    return value;
  }

  // Orders keys: by kind, then value (a string by its number).
  static bool KeyLess(const SaveValue& a, const SaveValue& b) {
    if (a.kind != b.kind) return a.kind < b.kind;
    if (a.kind == SaveValue::kString) return a.index < b.index;
    return a.number < b.number;
  }
  static bool SameKey(const SaveValue& a, const SaveValue& b) {
    return !KeyLess(a, b) && !KeyLess(b, a);
  }

  // Calls f with each entry the table is built with, in order.
  template <typename F>
  void ForEachEntry(std::uint32_t index, F f) const {
    const BuiltTable& built = m_tables[index];
    if (!built.whole) {
      for (const std::uint32_t at : built.entries) f(m_save.entries[at]);
      return;
    }
    const SaveTable& table = m_save.tables[index];
    for (std::uint32_t at = table.first; at < table.first + table.count; ++at)
      if (m_save.entries[at].value.kind != SaveValue::kNil) f(m_save.entries[at]);
  }

  // The tables the globals reach, each with its keys' last values in the
  // order the keys first went in, and its parts sized as Lua sizes them.
  void Resolve() {
    std::vector<std::uint32_t> toDo{0};
    while (!toDo.empty()) {
      const std::uint32_t index = toDo.back();
      toDo.pop_back();
      m_reached.push_back(index);
      const SaveTable& table = m_save.tables[index];
      BuiltTable& built = m_tables[index];
      // A list's keys are 1, 2, 3, ...: none stands twice.
      built.whole = table.listOnly;
      if (!built.whole) {
        std::vector<std::uint32_t> order(table.count);
        std::iota(order.begin(), order.end(), table.first);
        std::stable_sort(order.begin(), order.end(), [&](std::uint32_t a, std::uint32_t b) {
          return KeyLess(WithId(m_save.entries[a].key), WithId(m_save.entries[b].key));
        });
        // For each key: where it went in first, and its last value.
        std::vector<std::pair<std::uint32_t, std::uint32_t>> kept;
        for (std::size_t i = 0; i < order.size();) {
          std::size_t j = i + 1;
          while (j < order.size() && SameKey(WithId(m_save.entries[order[i]].key),
                                             WithId(m_save.entries[order[j]].key)))
            ++j;
          if (m_save.entries[order[j - 1]].value.kind != SaveValue::kNil)
            kept.emplace_back(order[i], order[j - 1]);
          i = j;
        }
        std::sort(kept.begin(), kept.end());
        built.entries.reserve(kept.size());
        // The first entry's key, the last one's value: the last entry's key
        // is the same.
        for (const auto& kept_entry : kept) built.entries.push_back(kept_entry.second);
      }
      LuaArraySizer sizer;
      std::size_t count = 0;
      ForEachEntry(index, [&](const SaveEntry& entry) {
        ++count;
        if (entry.key.kind == SaveValue::kNumber) sizer.Add(entry.key.number);
        if (entry.value.kind == SaveValue::kTable) toDo.push_back(entry.value.index);
      });
      std::size_t inArray = 0;
      built.arraySize = sizer.Size(&inArray);
      built.hashKeys = count - inArray;
    }
  }

  void Push(lua_State* L, const SaveValue& value) {
    switch (value.kind) {
      case SaveValue::kBoolean:
        lua_pushboolean(L, value.number != 0);
        break;
      case SaveValue::kNumber:
        lua_pushnumber(L, value.number);
        break;
      case SaveValue::kString:
        lua_rawgeti(L, m_anchor, static_cast<int>(value.index + 1));
        break;
      default:
        BuildTable(L, value.index);
    }
  }

  // Within the depth a save may have: each level takes three slots.
  void BuildTable(lua_State* L, std::uint32_t index) {
    lua_checkstack(L, 4);
    const BuiltTable& table = m_tables[index];
    lua_createtable(L, static_cast<int>(table.arraySize), static_cast<int>(table.hashKeys));
    ForEachEntry(index, [&](const SaveEntry& entry) {
      Push(L, WithId(entry.key));
      Push(L, WithId(entry.value));
      lua_rawset(L, -3);
    });
  }

  const ParsedSave& m_save;
  UserDataCost m_cost;
  std::vector<std::uint32_t> m_idOf;      // a literal's string number
  std::vector<std::uint32_t> m_distinct;  // a string number's first literal
  std::vector<BuiltTable> m_tables;
  std::vector<std::uint32_t> m_reached;
  std::vector<std::uint32_t> m_copyCounts;  // LuaNodeModel::CountCopy's room
  int m_anchor = 0;
};

}  // namespace

bool ReadSaveData(lua_State* L, const char* text, std::size_t size, int maxDepth,
                  std::size_t maxMemory, std::string* problem) {
  ParsedSave save;
  if (!ParseSaveText(text, size, maxDepth, &save, problem)) return false;
  SaveData data(save, size);
  if (!data.Count(maxMemory, problem)) return false;
  data.Build(L);
  return true;
}
