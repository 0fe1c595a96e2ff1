// The text form of save data: what a save may hold, and the Lua chunk that
// sets it again. The reader (user_data_file.h) and the writer share these, so
// that every save the game writes can be read back as it was.
#pragma once

#include <lua.hpp>

#include <string>

// True when the table at index is data: booleans, numbers, strings and tables
// of them (keys too, but tables), each table in one place, no table deeper
// than maxDepth tables. Otherwise *problem names where, as a Lua path from
// the table's keys ("g_user_data.f is a function").
bool CheckUserData(lua_State* L, int index, int maxDepth, std::string* problem);

// The chunk that sets each global of the checked table at index to its value
// ("g_user_data = { ... }"), one field a line, keys in a fixed order. Every
// number reads back as the same number: shortest exact digits, and 1/0, -1/0
// and 0/0 for the values no numeral gives; but -0 is written as 0 (a chunk
// cannot hold both as constants). False, with *problem, for a global whose
// name the chunk cannot set.
bool UserDataText(lua_State* L, int index, std::string* text, std::string* problem);

// True when the data at index `read` is the data at index `written` as a
// save gives it back: the same keys and values, each number the same double
// (any NaN for a NaN), but for a -0 that came back as 0. Otherwise *differs
// is the Lua path of the first value or key that differs ("g_user_data.b";
// "its globals" for the table itself).
bool SameUserData(lua_State* L, int written, int read, std::string* differs);
