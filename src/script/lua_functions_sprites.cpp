/*
 * Gives scripts the texture rectangle of a sprite named by the script, found through
 * ScriptResources, as four numbers x, y, w and h. An unknown name fails with that name in the
 * message.
 */
#include "script/lua_functions_sprites.h"

#include "hgesprite.h"
#include "managers/resource_manager.h"
#include "script/script_conventions.h"
#include "script/script_services.h"

int lua_sprite_get_rect(lua_State* L) {
  const std::string name = ArgString(L, 1, "sprite_get_rect", __LINE__);
  const std::shared_ptr<hgeSprite> sprite = ScriptResources().GetSprite(name.c_str());
  if (!sprite) Fail(__LINE__, "Can't get sprite rect by name: " + name);
  float x = 0.0f, y = 0.0f, w = 0.0f, h = 0.0f;
  sprite->GetTextureRect(&x, &y, &w, &h);
  return PushResults(L, x, y, w, h);
}
