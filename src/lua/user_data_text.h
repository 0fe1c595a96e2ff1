// The text form of save data: the Lua chunk that sets the globals of a save
// again. The reader (user_data_file.h) reads it, so that every save the game
// writes can be read back as it was.
#pragma once

#include <lua.hpp>

#include <cstddef>
#include <string>

// The chunk that sets each global of the checked table at index
// (CheckUserData, user_data_check.h) to its value ("g_user_data = { ... }"),
// one field a line, keys in a fixed order. In a table that holds no tables
// with entries the values of keys 1, 2, 3, ... stand as a list, without
// their keys, where the tables around it leave the parser registers for
// that; so every text of data within the depth a save may have parses.
// Every number reads back as the same number: shortest exact digits, and
// 1/0, -1/0 and 0/0 for the values no numeral gives; but -0 is written as 0
// (a chunk cannot hold both as constants). False, with *problem, for a
// global whose name the chunk cannot set, or for a text larger than
// maxBytes ("larger than N bytes"): the writing stops as soon as the bytes
// it must still write show that, before it sorts the keys of a table, so it
// costs no more than a text of maxBytes however often the data repeat a
// long string.
bool UserDataText(lua_State* L, int index, std::size_t maxBytes, std::string* text,
                  std::string* problem);
