// Loads a script file as luaL_loadfile does (a first line that starts with
// '#' left out, its line still counted; the chunk named "@" + path, so that
// errors name the file and line as before), but opened and read the one way
// every file the game reads is (non-blocking, a regular file only, within the
// bound of a script): a pipe, a folder or a huge file in a script's place
// ends its load with the reason instead of holding the game.
#pragma once

#include <lua.hpp>

#include <string>

// 0 and the chunk on top of the stack; else Lua's code (LUA_ERRFILE,
// LUA_ERRSYNTAX, LUA_ERRMEM) and the error text there, for a file in Lua's
// words: "cannot open <path>: <reason>" ("No such file or directory",
// "Permission denied", "Is a directory", "not a regular file"), "cannot read
// <path>: <reason>" ("Input/output error", "larger than N bytes").
int LoadScriptFile(lua_State* L, const std::string& path);
