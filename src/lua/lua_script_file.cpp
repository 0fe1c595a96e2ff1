#include "lua/lua_script_file.h"

#include <unistd.h>

#include "file_open.h"
#include "file_read.h"

int LoadScriptFile(lua_State* L, const std::string& path) {
  FileOpen opened = FileOpen::kFailed;
  std::string why;
  const int fd = OpenFileToRead(path, &opened, &why);
  if (fd < 0) {
    lua_pushstring(L, ("cannot open " + path + ": " + why).c_str());
    return LUA_ERRFILE;
  }
  std::string text;
  const FileRead read = ReadOpenedFile(fd, MaxFileBytes(FileKind::kScript), &text, &why);
  close(fd);
  if (read != FileRead::kRead) {
    lua_pushstring(L, ("cannot read " + path + ": " + why).c_str());
    return LUA_ERRFILE;
  }
  // A "#!" line, as luaL_loadfile skips it; its line break stays, so that
  // the lines after it keep their numbers.
  std::size_t skip = 0;
  if (!text.empty() && text[0] == '#') {
    skip = text.find('\n');
    if (skip == std::string::npos) skip = text.size();
  }
  const std::string chunkName = "@" + path;
  return luaL_loadbuffer(L, text.data() + skip, text.size() - skip, chunkName.c_str());
}
