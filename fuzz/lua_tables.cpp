// libFuzzer target: screen and splash tables read from Lua text. The chunk
// runs in a sandbox (no files, no metatables, bounded steps and memory), then
// the splash screen is built from the table it leaves and the table readers
// run over every field of it.
#include <lua.hpp>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <exception>
#include <string>
#include <vector>

#include "core/program_services.h"
#include "fuzz_support.h"
#include "lua/lua_state.h"
#include "lua/lua_table_readers.h"
#include "screens/splash_screen.h"

namespace {

const char* const kTable = "g_splash_screens";
const int kStepLimit = 200000;

std::size_t g_limit = 0;
std::size_t g_used = 0;

void* LimitedAlloc(void*, void* block, std::size_t old_size, std::size_t new_size) {
  if (new_size == 0) {
    std::free(block);
    g_used -= old_size;
    return nullptr;
  }
  if (new_size > old_size && g_used + (new_size - old_size) > g_limit) return nullptr;
  void* moved = std::realloc(block, new_size);
  if (moved) g_used = g_used - old_size + new_size;
  return moved;
}

void StepLimit(lua_State* L, lua_Debug*) { luaL_error(L, "step limit"); }

lua_State* NewSandbox() {
  g_used = 0;
  g_limit = 32u << 20;
  lua_State* L = lua_newstate(&LimitedAlloc, nullptr);
  lua_atpanic(L, PanicFunction);
  const lua_CFunction libraries[] = {luaopen_base, luaopen_table, luaopen_string, luaopen_math};
  for (lua_CFunction open : libraries) {
    lua_pushcfunction(L, open);
    lua_call(L, 0, 0);
  }
  for (const char* name : {"dofile", "loadfile", "require", "module", "setmetatable",
                           "getmetatable", "newproxy", "setfenv", "collectgarbage"}) {
    lua_pushnil(L);
    lua_setglobal(L, name);
  }
  // Patterns and repeats can take long inside one C call, where no step
  // limit reaches; the tables need none of them.
  lua_getglobal(L, "string");
  for (const char* name : {"rep", "find", "match", "gmatch", "gsub"}) {
    lua_pushnil(L);
    lua_setfield(L, -2, name);
  }
  lua_pop(L, 1);
  lua_sethook(L, &StepLimit, LUA_MASKCOUNT, kStepLimit);
  return L;
}

// Runs one reader; a value of the wrong kind is reported by crush_exception.
// Either way the reader leaves the stack as it found it.
template <typename Read>
void Try(lua_State* L, Read read) {
  const int top = lua_gettop(L);
  try {
    read();
  } catch (const std::exception&) {
  }
  if (lua_gettop(L) != top) __builtin_trap();
}

// Each reader over one field of the table on the stack top.
void ReadField(lua_State* L, const char* key) {
  Try(L, [&] { lua_get_string(L, key, "default"); });
  Try(L, [&] { lua_get_number_field(L, key, 1.0f); });
  Try(L, [&] { lua_get_int_field(L, key, 2); });
  Try(L, [&] { lua_get_bool_field(L, key, false); });
  Try(L, [&] { lua_get_vec_of_strings(L, key, {}); });
  Try(L, [&] { lua_get_color_rgba(L, key, 0xFF000000u); });
  Try(L, [&] { lua_get_vector(L, key, hgeVector(1, 2)); });
  Try(L, [&] { lua_get_rect_xywh(L, key, hgeRect(0, 0, 1, 1)); });
  Try(L, [&] { lua_get_any(L, key); });
}

void ReadEveryField(lua_State* L) {
  std::vector<std::string> keys;
  lua_pushnil(L);
  while (lua_next(L, -2)) {
    // lua_tostring on a number key would confuse lua_next.
    if (lua_type(L, -2) == LUA_TSTRING) keys.emplace_back(lua_tostring(L, -2));
    lua_pop(L, 1);
    if (keys.size() == 64) {
      lua_pop(L, 1);
      break;
    }
  }
  for (const std::string& key : keys) ReadField(L, key.c_str());
  const int count = static_cast<int>(std::min<std::size_t>(lua_objlen(L, -1), 16));
  for (int i = 1; i <= count; ++i) {
    Try(L, [&] { lua_get_vector_by_index(L, i, hgeVector()); });
    lua_rawgeti(L, -1, i);
    if (lua_istable(L, -1)) {
      for (const char* key : {"kind", "back", "wait", "image_rect", "font_color", "text_mode"})
        ReadField(L, key);
    }
    lua_pop(L, 1);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
  static FuzzEngine engine;
  hgeInstall(&engine);
  engine.data.clear();
  const std::string script = WriteScratchFile("splash.lua", bytes, size);

  lua_State* L = NewSandbox();
  const ScopedProgramServices installed;
  GetProgramServices().lua = L;
  try {
    SplashScreen splash(&engine, script, kTable, "g_main_screen");
    for (int frame = 0; frame < 8; ++frame) {
      ISplashItem* step = splash.GetFrontStep();
      if (!step) break;
      step->Update(0.4f);
      step->Render();
    }
  } catch (const std::exception&) {
    // Damaged tables end in crush_exception; a crash or a hang would be the bug.
  }
  // The readers themselves run no Lua code and need little memory.
  lua_sethook(L, nullptr, 0, 0);
  g_limit = static_cast<std::size_t>(-1);
  lua_settop(L, 0);
  lua_getglobal(L, kTable);
  if (lua_istable(L, -1)) ReadEveryField(L);
  lua_close(L);
  return 0;
}
