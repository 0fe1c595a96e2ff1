// Content's own dofile, loadfile and require in the game's state: what
// stands in a script's place (a pipe held them for good) ends the load at
// once with the path and the reason, and everything else is as Lua's own:
// results, error texts, chunk names, require's search and its list of the
// files it tried.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>

#include "lua_fixture.h"
#include "support/scratch_folder.h"

namespace lua_script_loaders_cases {

// What the chunk returns, each value as text, joined by " | ".
std::string Returned(lua_State* L, const std::string& code) {
  // Starts from an empty stack so that every value left after the call is one of the chunk's
  // results. A load or run failure returns its message instead.
  lua_settop(L, 0);
  // LUA_MULTRET keeps every result, so a dofile that returns three values shows all three.
  if (luaL_loadstring(L, code.c_str()) != 0 || lua_pcall(L, 0, LUA_MULTRET, 0) != 0) {
    std::string error = std::string("chunk failed: ") + lua_tostring(L, -1);
    lua_settop(L, 0);
    return error;
  }
  std::string text;
  // Values are read by index 1..top, with nil and booleans checked first. Numbers pass
  // lua_isstring and print as their text (1 gives "1"). Any other type prints its type name.
  for (int i = 1; i <= lua_gettop(L); ++i) {
    if (i > 1) text += " | ";
    if (lua_isnil(L, i))
      text += "nil";
    else if (lua_isboolean(L, i))
      text += lua_toboolean(L, i) ? "true" : "false";
    else if (lua_isstring(L, i))
      text += lua_tostring(L, i);
    else
      text += luaL_typename(L, i);
  }
  // Clears the results so the next case starts at top 0.
  lua_settop(L, 0);
  return text;
}

TEST_F(LuaTest, ContentsOwnLoadersOpenScriptsAsTheGameDoesAndAnswerAsLuasOwn) {
  ScratchFolder scratch;
  // Path("") is the folder itself, and each name below is appended to it to give a file inside.
  const std::string f = scratch.Path("");
  // The last value is the count of varargs: dofile passes none (0), and the loadfile case calls
  // the chunk with 'a', 'b' (2).
  scratch.Write("ok.lua", "return 1, 'two', select('#', ...)\n");
  scratch.Write("err.lua", "local x = 1\nerror('boom')\n");
  scratch.Write("bad.lua", "x = = 1\n");
  // require passes the module name as the first vararg, so 'mod' gives "mod:mod" and 'sub.inner'
  // gives "inner:sub.inner".
  scratch.Write("mod.lua", "return 'mod:' .. ...\n");
  scratch.Write("sub/inner.lua", "return 'inner:' .. ...\n");
  // Reachable only through the second template, lib/?/init.lua.
  scratch.Write("lib/pkg/init.lua", "return 'pkg'\n");
  // A fifo with no writer. The expected texts require every loader to refuse it as not a regular
  // file instead of waiting on it.
  ASSERT_EQ(mkfifo((f + "pipe.lua").c_str(), 0600), 0);
  std::filesystem::create_directories(f + "folder.lua");
  // A regular file whose read fails, and a name no open gets through.
  std::filesystem::create_symlink("/proc/self/mem", f + "failing.lua");
  // A link to itself: dofile reports that it cannot open it, while require passes over it and
  // lists it among the files it tried.
  std::filesystem::create_symlink(f + "loop.lua", f + "loop.lua");
  // Prefixed to each require case: Lua files come from the scratch folder and from lib/?/init.lua,
  // and cpath is empty. So "not found" lists only the preload line and the two Lua files.
  const std::string search =
      "package.path = '" + f + "?.lua;;" + f + "lib/?/init.lua' package.cpath = '' ";
  // Each "not found" message begins with the preload searcher's line.
  const std::string notFound = "\n\tno field package.preload['";
  const struct {
    const char* name;
    std::string code;
    std::string told;
  } cases[] = {
      {"dofile: every result", "return dofile('" + f + "ok.lua')", "1 | two | 0"},
      {"dofile: the script's error passed on", "return pcall(dofile, '" + f + "err.lua')",
       "false | " + f + "err.lua:2: boom"},
      {"dofile: a syntax error", "return pcall(dofile, '" + f + "bad.lua')",
       "false | " + f + "bad.lua:1: unexpected symbol near '='"},
      {"dofile: a pipe", "return pcall(dofile, '" + f + "pipe.lua')",
       "false | cannot open " + f + "pipe.lua: not a regular file"},
      {"dofile: a folder", "return pcall(dofile, '" + f + "folder.lua')",
       "false | cannot open " + f + "folder.lua: Is a directory"},
      {"dofile: a read that fails", "return pcall(dofile, '" + f + "failing.lua')",
       "false | cannot read " + f + "failing.lua: Input/output error"},
      {"dofile: not there", "return pcall(dofile, '" + f + "none.lua')",
       "false | cannot open " + f + "none.lua: No such file or directory"},
      {"dofile: a name no open gets through", "return pcall(dofile, '" + f + "loop.lua')",
       "false | cannot open " + f + "loop.lua: Too many levels of symbolic links"},
      {"dofile: in a coroutine",
       "return coroutine.wrap(function() return pcall(dofile, '" + f + "pipe.lua') end)()",
       "false | cannot open " + f + "pipe.lua: not a regular file"},
      {"loadfile: the chunk, named by its file",
       "local chunk = loadfile('" + f + "ok.lua') "
       "return debug.getinfo(chunk, 'S').source, chunk('a', 'b')",
       "@" + f + "ok.lua | 1 | two | 2"},
      {"loadfile: a pipe", "return loadfile('" + f + "pipe.lua')",
       "nil | cannot open " + f + "pipe.lua: not a regular file"},
      {"loadfile: a syntax error", "return loadfile('" + f + "bad.lua')",
       "nil | " + f + "bad.lua:1: unexpected symbol near '='"},
      {"loadfile: a name that is no text", "return pcall(loadfile, {})",
       "false | bad argument #1 to '?' (string expected, got table)"},
      {"require: the module, kept", search + "return require('mod'), package.loaded.mod",
       "mod:mod | mod:mod"},
      {"require: a name with dots", search + "return require('sub.inner')",
       "inner:sub.inner"},
      {"require: the second template", search + "return require('pkg')", "pkg"},
      {"require: the module's error passed on", search + "return pcall(require, 'err')",
       "false | " + f + "err.lua:2: boom"},
      {"require: a pipe", search + "return pcall(require, 'pipe')",
       "false | error loading module 'pipe' from file '" + f + "pipe.lua':\n\tcannot open " +
           f + "pipe.lua: not a regular file"},
      {"require: a folder", search + "return pcall(require, 'folder')",
       "false | error loading module 'folder' from file '" + f +
           "folder.lua':\n\tcannot open " + f + "folder.lua: Is a directory"},
      {"require: a syntax error", search + "return pcall(require, 'bad')",
       "false | error loading module 'bad' from file '" + f + "bad.lua':\n\t" + f +
           "bad.lua:1: unexpected symbol near '='"},
      {"require: not there", search + "return pcall(require, 'none')",
       "false | module 'none' not found:" + notFound + "none']\n\tno file '" + f +
           "none.lua'\n\tno file '" + f + "lib/none/init.lua'"},
      {"require: a file no open gets through is passed over",
       search + "return pcall(require, 'loop')",
       "false | module 'loop' not found:" + notFound + "loop']\n\tno file '" + f +
           "loop.lua'\n\tno file '" + f + "lib/loop/init.lua'"},
      {"require: in a coroutine",
       search + "return coroutine.wrap(function() return pcall(require, 'pipe') end)()",
       "false | error loading module 'pipe' from file '" + f + "pipe.lua':\n\tcannot open " +
           f + "pipe.lua: not a regular file"},
      {"require: a path that is no text", "package.path = {} return pcall(require, 'zz')",
       "false | 'package.path' must be a string"},
  };
  // SCOPED_TRACE names the failing case. All cases share one state in order, so package.loaded
  // keeps 'mod' from one require case to the next.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Returned(L, c.code), c.told);
  }
}

}  // namespace lua_script_loaders_cases
