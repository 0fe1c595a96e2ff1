// The grammar of a save, read as data and never run: statements `name =
// value`, each value a literal of Lua 5.1's own forms (a table constructor of
// literals: `[key] = value`, `name = value` and items in a list, separated
// by `,` or `;`, with one after the last allowed; a string in quotes with
// all of Lua's escapes, or in long brackets; a number as Lua's lexer reads
// it, with a minus before it; true, false; and a numeral over a zero
// numeral, as Lua divides it: the writer's 1/0, -1/0 and 0/0, and 7/0 as
// 1/0, which saves that were run gave), with comments and blanks between.
// A value `inf` or `nan`, which an early build wrote for infinities and NaN
// and which Lua read as nothing, still reads as nothing. Anything else is
// refused where it stands.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

struct SaveValue {
  enum Kind : std::uint8_t { kNil, kBoolean, kNumber, kString, kTable };
  double number = 0;        // a number; a boolean as 0 or 1
  std::uint32_t index = 0;  // a string's in ParsedSave::strings, a table's in tables
  Kind kind = kNil;
};

struct SaveEntry {
  SaveValue key;
  SaveValue value;  // kNil: the key has no value (as Lua stores nil)
};

// A table's entries in the order Lua's constructor stores them (the items of
// a list go in by fifties, after the keyed entries between them): a key that
// stands twice keeps its last value.
struct SaveTable {
  std::uint32_t first = 0;
  std::uint32_t count = 0;
  bool listOnly = true;  // items of a list only: no key stands twice
};

struct ParsedSave {
  struct Span {
    std::size_t offset = 0;
    std::size_t size = 0;
  };
  std::string bytes;          // the strings' bytes, one after another
  std::vector<Span> strings;  // each string the text holds (names too), in its order
  std::vector<SaveEntry> entries;
  std::vector<SaveTable> tables;  // tables[0]: the globals, then each as its `{` stands
};

// Parses the text (a byte-order mark already taken off). False with *problem
// for what is no save ("not save data: `for` at line 2", "not save data: an
// unfinished string at line 3") or a table deeper than maxDepth tables
// ("g_user_data.a.b lies deeper than 100 tables, no save data").
bool ParseSaveText(const char* text, std::size_t size, int maxDepth, ParsedSave* save,
                   std::string* problem);
