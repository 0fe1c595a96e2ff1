#include "script/lua_functions_resources.h"

#include <hge.h>

#include "hgesprite.h"
#include "lua/lua_resource_lookup.h"
#include "managers/resource_manager.h"
#include "script/script_conventions.h"
#include "script/script_services.h"

int lua_load_res_group(lua_State* L) {
  ScriptResources().PrecacheDynamic(ArgNumberAsInt(L, 1));
  return 0;
}

int lua_free_res_group(lua_State* L) {
  ScriptResources().PurgeDynamic(ArgNumberAsInt(L, 1));
  return 0;
}

int lua_switch_resources(lua_State* L) {
  const std::string script = ArgString(L, 1, "switch_resources", __LINE__);
  ScriptResources().ChangeScript(script.c_str());
  return 0;
}

int lua_get_texture_name_for_sprite(lua_State* L) {
  const std::string name = ArgString(L, 1, "get_texture_name_for_sprite", __LINE__);
  ResourseManager& resources = ScriptResources();
  const std::shared_ptr<hgeSprite> sprite = resources.GetSprite(name.c_str());
  if (!sprite) Fail(__LINE__, lua_resource_missing_text("Can't find sprite by name: " + name));
  const HTEXTURE texture = sprite->GetTexture();
  std::string found;
  // The later name wins when two give the same texture. Only textures the
  // sets know count: a name no script declares is not tried as a file, which
  // would log a failed load for every call.
  for (const char* candidate :
       {"finditem1_tex", "finditem2_tex", "finditem3_tex", "finditem4_tex", "finditem5_tex"}) {
    const HTEXTURE known = resources.FindTexture(candidate);
    if (known && known == texture) found = candidate;
  }
  return PushResults(L, found);
}

int lua_write_loaded_textures_to_log(lua_State* L) {
  const std::string key = ArgCountAtLeast(L, 1)
                              ? ArgString(L, 1, "write_loaded_textures_to_log", __LINE__)
                              : std::string("name");
  // The engine's record is two flag bytes; handed over as a C string, a
  // leading zero byte would hide the second flag, so the engine's own
  // operation takes the two flags directly.
  ScriptEngine().System_LogLoadedTextures(key == "size", key == "ugly_size");
  return 0;
}
