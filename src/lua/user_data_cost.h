// What Lua 5.1 pays to store save data, counted before anything is stored.
// Lua keeps every string in one hash table and each table's keys in a hash
// part of its own; both chain what falls in one place, and a store walks its
// chain. Its hash of a string of 32 bytes or more samples some of its bytes,
// its hash of a number is the sum of the number's two 32-bit halves: data can
// be made whose every store walks one long chain, at the square of its size,
// where no step count reaches. The models here replay Lua's own algorithms
// on the data's keys and strings, in the order the reader stores them, and
// count every step a chain walk takes; they stop as soon as the count passes
// its limit, so that counting never costs more than the limit either.
//
// The scripts copy what they read: the demo merges the save's data into the
// table it starts with. A copy walks a table's keys in its own order and
// puts them one by one into a table that grows through each size, so the
// keys of one table are counted again at each size a copy of them passes
// through (LuaNodeModel::CountCopy), against a limit of their own.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// Work, in steps of a chain walk, that storing the data of a save of `bytes`
// bytes may cost: a small multiple of what a plain save of that size costs.
long long UserDataCostLimit(std::size_t bytes);

// Lua 5.1's hash of a string (luaS_hash): its length as the seed, then at
// most 32 of its bytes, from the last one back.
std::uint32_t LuaStringHash(const char* text, std::size_t size);
// The sum of a number's two 32-bit halves, which Lua 5.1 takes modulo the
// node count less one (made odd) for the key's place.
std::uint32_t LuaNumberHashSum(double number);

// The work counted so far, by what it was for, and its limit: the read's,
// and a copy's of every table.
struct UserDataCost {
  long long limit = 0;
  long long strings = 0;  // the string table, and string keys' chains
  long long numbers = 0;  // number keys' chains (and booleans')
  long long copiedStrings = 0;  // string keys' chains in copies
  long long copiedNumbers = 0;
  bool Over() const {
    return strings + numbers > limit || copiedStrings + copiedNumbers > limit;
  }
  // "its strings fall together in Lua's hash table" (or "numbers"): which
  // of them took the most, in the count that passed the limit.
  std::string Problem() const;
};

// Lua 5.1's string table, from its least size, as new strings are put in:
// each walks the chain of its place, comparing the lengths and, where they
// agree, the bytes, and the table doubles when it holds more strings than
// places. The strings are the reader's, each one distinct; the game's own
// strings are left out, and a larger table only splits chains further.
class LuaStringTableModel {
 public:
  explicit LuaStringTableModel(UserDataCost& cost) : m_cost(cost), m_heads(kLeastSize, kNone) {}
  // False once the cost has passed its limit.
  bool Add(const char* text, std::size_t size);

 private:
  static constexpr std::size_t kLeastSize = 32;
  static constexpr std::uint32_t kNone = 0xffffffffu;
  struct Entry {
    const char* text;
    std::size_t size;
    std::uint32_t hash;
    std::uint32_t next;
  };
  void Grow();

  UserDataCost& m_cost;
  std::vector<std::uint32_t> m_heads;
  std::vector<Entry> m_entries;
};

// A key as the model of a table's hash part sees it: its kind, the value
// its place follows, and what tells it from others of its kind.
struct LuaKeyModel {
  enum Kind : std::uint8_t { kString, kNumber, kBoolean } kind = kNumber;
  std::uint32_t hash = 0;    // LuaStringHash, LuaNumberHashSum, or 0 / 1
  std::uint64_t identity = 0;  // a string's number among the distinct ones, a number's bits
};

// The place of a key in a hash part of `nodes` places (a power of two), as
// Lua 5.1's mainposition gives it.
std::uint32_t LuaKeyPlace(const LuaKeyModel& key, std::uint32_t nodes);

// The hash part of one table made for `nodes` keys (lua_createtable), as
// keys are put in, none twice: each walks the chain from its place, a free
// place is sought from the top down, and a key found out of its own place is
// moved, its chain walked to relink it (Lua 5.1's newkey).
class LuaNodeModel {
 public:
  LuaNodeModel(UserDataCost& cost, std::size_t keys);
  bool Add(const LuaKeyModel& key);
  // The keys put in, copied one by one into another table (the scripts
  // merge a save into the data they start with): a copy meets them in the
  // order of their places here, as `pairs` gives them, and the table it
  // fills grows through each power of two, holding at each size below this
  // one at most that many of them, the first ones; then all of them at this
  // size and at the next, which a table that held a few keys before
  // reaches. Each chain walk there is added to the copy's cost; false once
  // that passes the limit. A number's place is its sum modulo the size less
  // one, and the moduli of two sizes share no factor: numbers apart here
  // may all meet at another size. A string's place is the low bits of its
  // hash: strings apart here stay apart at any larger size, and are not
  // counted there. A copy that reaches a size larger still holds more keys
  // of the scripts' own than this table brings (which the writer checks in
  // their own table); that is not counted. `counts` is room to reuse.
  bool CountCopy(std::vector<std::uint32_t>& counts);

 private:
  static constexpr std::uint32_t kNone = 0xffffffffu;
  struct Node {
    LuaKeyModel key;
    bool used = false;
    std::uint32_t next = kNone;
  };
  void Spend(const LuaKeyModel& key, long long steps);

  UserDataCost& m_cost;
  std::vector<Node> m_nodes;
  std::uint32_t m_lastFree = 0;
};

// The nodes Lua gives a hash part made for `keys` keys: the least power of
// two that holds them (none for no key).
std::uint32_t LuaNodeCount(std::size_t keys);

// The array part Lua 5.1 gives a table when it sizes it to hold its keys
// (computesizes): the largest power of two n that its integer keys from 1 on
// fill more than half.
class LuaArraySizer {
 public:
  // Each key of the table; those that are no such integer are let go.
  void Add(double key);
  // n; *inArray gets how many of the keys lie within it.
  std::size_t Size(std::size_t* inArray) const;

 private:
  std::size_t m_counts[27] = {};  // keys in (2^(i-1), 2^i]
  std::size_t m_total = 0;
};

// Whether a number is a key of the array part's kind: an integer from 1 to
// 2^26.
bool IsLuaArrayIndex(double number);
