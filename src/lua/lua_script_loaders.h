// Content's own ways to load a script file (dofile, loadfile, and require's
// search of package.path) opened the way every file the game reads is
// (LoadScriptFile): a pipe in a script's place held the stock ones for good.
// They behave as Lua's own otherwise: the same results, error texts and
// chunk names, dofile passing on the script's errors, loadfile giving nil
// and the text, require listing every path it tried. Without a name, dofile
// and loadfile read the standard input as Lua's do.
#pragma once

#include <lua.hpp>

#include <string>

// Puts them in place of the globals dofile and loadfile and of
// package.loaders[2], once the standard libraries are open.
void lua_open_script_loaders(lua_State* L);
// The name content calls one of them by ("dofile", "loadfile", "require"),
// or "" for any other function.
std::string lua_script_loader_name(lua_CFunction function);
