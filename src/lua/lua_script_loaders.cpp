#include "lua/lua_script_loaders.h"

#include <unistd.h>

#include <string>

#include "file_open.h"
#include "lua/lua_exception_bridge.h"
#include "lua/lua_script_file.h"

namespace {

// A named file, or the standard input for none.
int LoadNamed(lua_State* L, const char* name) {
  return name ? LoadScriptFile(L, name) : luaL_loadfile(L, nullptr);
}

int DoFile(lua_State* L) {
  const char* name = luaL_optstring(L, 1, nullptr);
  const int base = lua_gettop(L);
  if (LoadNamed(L, name) != 0) lua_error(L);
  lua_call(L, 0, LUA_MULTRET);
  return lua_gettop(L) - base;
}

int LoadFile(lua_State* L) {
  const char* name = luaL_optstring(L, 1, nullptr);
  if (LoadNamed(L, name) == 0) return 1;
  lua_pushnil(L);
  lua_insert(L, -2);
  return 2;
}

// As Lua's own search: a file that cannot be opened is passed over; one
// that opens but is no regular file (a pipe, a folder) is the module's, so
// that its load says why.
bool Findable(const std::string& path) {
  FileOpen opened = FileOpen::kFailed;
  std::string why;
  const int fd = OpenFileToRead(path, &opened, &why);
  if (fd >= 0) close(fd);
  return opened == FileOpen::kOpened || opened == FileOpen::kNotRegular;
}

std::string ReplaceAll(std::string text, char from, const std::string& to) {
  for (std::size_t at = text.find(from); at != std::string::npos;
       at = text.find(from, at + to.size()))
    text.replace(at, 1, to);
  return text;
}

// package.loaders[2], the package table its upvalue: the chunk of the first
// file of package.path's templates that is there, or the list of the files
// tried.
int LoadModule(lua_State* L) {
  const std::string name = luaL_checkstring(L, 1);
  lua_getfield(L, lua_upvalueindex(1), "path");
  const char* templates = lua_tostring(L, -1);
  if (!templates) throw lua_script_error("'package.path' must be a string");
  const std::string file = ReplaceAll(name, '.', "/");
  const std::string path = templates;
  std::string tried;
  for (std::size_t start = 0; start < path.size();) {
    std::size_t end = path.find(';', start);
    if (end == std::string::npos) end = path.size();
    if (end > start) {
      const std::string candidate = ReplaceAll(path.substr(start, end - start), '?', file);
      if (Findable(candidate)) {
        if (LoadScriptFile(L, candidate) != 0)
          throw lua_script_error("error loading module '" + name + "' from file '" + candidate +
                                 "':\n\t" + lua_tostring(L, -1));
        return 1;
      }
      tried += "\n\tno file '" + candidate + "'";
    }
    start = end + 1;
  }
  lua_pushlstring(L, tried.data(), tried.size());
  return 1;
}

}  // namespace

std::string lua_script_loader_name(lua_CFunction function) {
  if (function == &lua_guarded<DoFile>) return "dofile";
  if (function == &lua_guarded<LoadFile>) return "loadfile";
  if (function == &lua_guarded<LoadModule>) return "require";
  return "";
}

void lua_open_script_loaders(lua_State* L) {
  lua_pushcfunction(L, &lua_guarded<DoFile>);
  lua_setglobal(L, "dofile");
  lua_pushcfunction(L, &lua_guarded<LoadFile>);
  lua_setglobal(L, "loadfile");
  lua_getglobal(L, "package");
  if (lua_istable(L, -1)) {
    lua_getfield(L, -1, "loaders");
    if (lua_istable(L, -1)) {
      lua_pushvalue(L, -2);
      lua_pushcclosure(L, &lua_guarded<LoadModule>, 1);
      lua_rawseti(L, -2, 2);
    }
    lua_pop(L, 1);
  }
  lua_pop(L, 1);
}
