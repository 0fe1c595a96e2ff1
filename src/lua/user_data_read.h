// The read of a save's text into Lua tables, as data: parsed by the save's
// grammar (user_data_parse.h), never run; what storing it costs Lua, and
// what a copy of each table would, counted first (user_data_cost.h); then
// the tables built by the program itself, each made for the keys it will
// hold, with the collector held (LuaCollectorHold) so that nothing of the
// scripts (a finalizer) runs inside the read.
#pragma once

#include <lua.hpp>

#include <cstddef>
#include <string>

// Pushes the table of the globals the text sets and returns true; otherwise
// pushes nothing and gives why in *problem, without the path: what no save
// holds ("not save data: `for` at line 2"), a table too deep ("g_user_data.a
// lies deeper than 100 tables, no save data"), data whose strings or keys
// fall together in Lua's hash tables so that storing them, or copying a
// table's keys into another, would cost more than a small multiple of a
// plain save of the text's size ("its strings fall together in Lua's hash
// table, no save data"), or data that would take more than maxMemory bytes
// of Lua's memory ("needs more than N bytes of memory").
bool ReadSaveData(lua_State* L, const char* text, std::size_t size, int maxDepth,
                  std::size_t maxMemory, std::string* problem);
