// What a save may hold, and whether two saves' data are the same. The reader
// and the writer of saves (user_data_file.h) share these. Each walk meets
// every entry once and makes the text of a path only for the place it
// reports, so its cost follows the data's size, whatever their keys' length.
#pragma once

#include <lua.hpp>

#include <cstddef>
#include <string>

// True when the table at index is data: booleans, numbers, strings and tables
// of them (keys too, but tables), each table in one place, no table deeper
// than maxDepth tables. Otherwise *problem names where, as a Lua path from
// the table's keys ("g_user_data.f is a function").
bool CheckUserData(lua_State* L, int index, int maxDepth, std::string* problem);

// True when the data at index `read` is the data at index `written` as a
// save gives it back: the same keys and values, each number the same double
// (any NaN for a NaN), but for a -0 that came back as 0. Otherwise *differs
// is the Lua path of the first value or key that differs ("g_user_data.b";
// "its globals" for the table itself).
bool SameUserData(lua_State* L, int written, int read, std::string* differs);

// A key as a path shows it: ".name" for a string, "[1]" or "[true]" for
// others. A string key longer than a message can show ends in "...".
std::string UserDataKeyLabel(lua_State* L, int index);
// The same for a string key's bytes and for a number key.
std::string UserDataStringKeyLabel(const char* text, std::size_t size);
std::string UserDataNumberKeyLabel(double number);
