// A script file loaded as luaL_loadfile loads it, but read the one way every
// file is: what stands in a script's place ends the load at once, in Lua's
// words with the path and the system's reason, and a script's own errors
// keep naming its file and line.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "lua/lua_script_file.h"
#include "support/scratch_folder.h"

namespace lua_script_file_cases {

// What the load and a call of the chunk give: its code and text.
std::string LoadAndRun(lua_State* L, const std::string& path) {
  const int loaded = LoadScriptFile(L, path);
  std::string text;
  if (loaded == 0) {
    const int ran = lua_pcall(L, 0, 1, 0);
    text = (ran == 0 ? "ran: " : "run error: ") + std::string(lua_tostring(L, -1));
  } else {
    text = std::to_string(loaded) + ": " + lua_tostring(L, -1);
  }
  lua_settop(L, 0);
  return text;
}

TEST(LuaScriptFile, ScriptsLoadAsLuaLoadsThemAndAnythingElseIsToldAtOnce) {
  ScratchFolder folder;
  const std::string pipe = folder.Path("pipe.lua");
  ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
  const std::string inFolder = folder.Path("folder.lua");
  std::filesystem::create_directories(inFolder);
  const std::string failing = folder.Path("failing.lua");
  std::filesystem::create_symlink("/proc/self/mem", failing);
  const std::string huge = folder.Write("huge.lua", "");
  ASSERT_EQ(truncate(huge.c_str(), 16777217), 0);
  const std::string shebang = folder.Write("shebang.lua", "#!/usr/bin/lua\nlocal x = 1\nreturn x + nil\n");
  const std::string broken = folder.Write("broken.lua", "x = = 1\n");
  const std::string plain = folder.Write("plain.lua", "return 'plain'");
  const std::string err = std::to_string(LUA_ERRFILE) + ": ";
  const struct {
    const char* name;
    std::string path;
    std::string told;
  } cases[] = {
      {"a script", plain, "ran: plain"},
      {"a '#' line first, its line counted", shebang,
       "run error: " + shebang + ":3: attempt to perform arithmetic on a nil value"},
      {"a syntax error", broken,
       std::to_string(LUA_ERRSYNTAX) + ": " + broken + ":1: unexpected symbol near '='"},
      {"not there", folder.Path("none.lua"),
       err + "cannot open " + folder.Path("none.lua") + ": No such file or directory"},
      {"a pipe with no writer", pipe, err + "cannot open " + pipe + ": not a regular file"},
      {"a folder", inFolder, err + "cannot open " + inFolder + ": Is a directory"},
      {"a read that fails", failing, err + "cannot read " + failing + ": Input/output error"},
      {"past the bound of a script", huge,
       err + "cannot read " + huge + ": larger than 16777216 bytes"},
  };
  lua_State* L = luaL_newstate();
  luaL_openlibs(L);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(LoadAndRun(L, c.path), c.told);
  }
  lua_close(L);
}

}  // namespace lua_script_file_cases
