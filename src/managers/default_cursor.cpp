// LoadDefaultCursor: the "default" cursor described by sys_cursor.lua.
#include <hge.h>
#include <lua.hpp>

#include "core/debug.h"
#include "hge_engine_ref.h"
#include "hgeanim.h"
#include "lua/lua_script_file.h"
#include "lua/lua_table_readers.h"
#include "managers/cursor.h"
#include "managers/cursor_manager_file.h"

namespace {

const char* const kScript = "assets/data/scripts/system/sys_cursor.lua";
const char* const kFunction = "LoadSystemCursor";

// The values read from the table; each reader is given 0 or "" as its fallback.
struct CursorTable {
  std::string texturePath;
  int frames = 0;
  float fps = 0, width = 0, height = 0, offsetX = 0, offsetY = 0, time = 0;
};

// Runs the script and reads the table its function returns; the stack is
// left as it was found.
CursorTable ReadCursorTable(lua_State* L) {
  // Every exit, normal or thrown, resets the stack to this height.
  const int top = lua_gettop(L);
  // The script chunk is run first so that it can define the global function.
  if (LoadScriptFile(L, kScript) != 0 || lua_pcall(L, 0, LUA_MULTRET, 0) != 0) {
    const char* error = lua_tostring(L, -1);
    // A non-string error value gets a fixed message.
    const std::string message = error ? error : "Nil value occure";
    lua_settop(L, top);
    throw crush_exception(kCursorManagerFile, __LINE__, message);
  }
  // Whatever the chunk returned is dropped.
  lua_settop(L, top);
  lua_getglobal(L, kFunction);
  if (!lua_isfunction(L, -1)) {
    lua_settop(L, top);
    throw crush_exception(kCursorManagerFile, __LINE__,
                          std::string("Can't find global function for loading system cursor: '") +
                              kFunction + "'.");
  }
  // One result is asked for, so the table sits on top for the field readers.
  if (lua_pcall(L, 0, 1, 0) != 0) {
    const char* error = lua_tostring(L, -1);
    const std::string message = error ? error : "Nil value occure";
    lua_settop(L, top);
    throw crush_exception(kCursorManagerFile, __LINE__, message);
  }
  if (!lua_istable(L, -1)) {
    lua_settop(L, top);
    throw crush_exception(kCursorManagerFile, __LINE__,
                          std::string("global function for loading system cursor: '") +
                              kFunction + "' should return table.");
  }
  CursorTable t;
  try {
    t.texturePath = lua_get_string(L, "texture_path", "");
    t.frames = lua_get_int_field(L, "frames", 0);
    t.fps = lua_get_number_field(L, "fps", 0);
    t.width = lua_get_number_field(L, "width", 0);
    t.height = lua_get_number_field(L, "height", 0);
    t.offsetX = lua_get_number_field(L, "offset_x", 0);
    t.offsetY = lua_get_number_field(L, "offset_y", 0);
    t.time = lua_get_number_field(L, "time", 0);
  } catch (const std::exception&) {  // a Lua error keeps its message on top
    lua_settop(L, top);
    throw;
  }
  lua_settop(L, top);
  return t;
}

}  // namespace

std::shared_ptr<Helpers::Cursor> LoadDefaultCursor(lua_State* L) {
  // Checked before any Lua call, so a null state throws the same creation error.
  if (!L) throw crush_exception(kCursorManagerFile, __LINE__, "Can't create default cursor.");
  const CursorTable t = ReadCursorTable(L);
  hgeEngineRef hge;
  const HTEXTURE texture = hge->Texture_Load(t.texturePath.c_str(), 0, false);
  if (!texture)
    throw crush_exception(kCursorManagerFile, __LINE__,
                          "Can't load texture for system cursor. Check this path: '" +
                              t.texturePath + "'.");
  // A layout without frames or size has nothing to show (and nothing to step by).
  if (!hgeAnimation::IsValidLayout(t.frames, t.width) || t.height < 1.0f) {
    // No animation will own the texture on this path, so it is freed here.
    hge->Texture_Free(texture);
    throw crush_exception(kCursorManagerFile, __LINE__, "Can't create default cursor.");
  }
  auto animation =
      std::make_unique<hgeAnimation>(texture, t.frames, t.fps, 0.0f, 0.0f, t.width, t.height);
  // Plays forward and back once, then stops; Cursor calls Play again for each replay.
  animation->SetMode(HGEANIM_FWD | HGEANIM_PINGPONG | HGEANIM_NOLOOP);
  // The offset sets the hot spot, the frame pixel placed at the mouse when rendered.
  animation->SetHotSpot(t.offsetX, t.offsetY);
  // The script's time becomes the replay time, with -1 meaning replay on click.
  return std::make_shared<Helpers::Cursor>("default", std::move(animation), t.time);
}
