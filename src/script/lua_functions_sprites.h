// Script functions of the family "sprites, bandits and item states" that
// need no location: the sprite rectangle.
#pragma once

#include <lua.hpp>

int lua_sprite_get_rect(lua_State* L);
