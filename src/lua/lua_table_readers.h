// Readers of the Lua table on top of the stack. Each fetches one field, pops
// what it pushed and returns; an absent (nil) field gives the default. On an
// error the stack top is restored and crush_exception is thrown, with the
// reader's name in the file place and the key after the message:
//   lua_get_vector(line):ERROR: not table. key: 'offset'
// A value on top that is no table fails with "not table on top of stack."
// before Lua is asked to index it; a stack without room for what the reader
// pushes (a loader deep in nested tables) with "stack overflow.".
#pragma once

#include <lua.hpp>

#include <any>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "hgecolor.h"
#include "hgerect.h"
#include "hgevector.h"

class hgeSprite;
class hgeAnimation;
class hgeFont;
class hgeParticleSystem;

// A string or a number (as Lua formats it); anything else: "Nil value occure".
std::string lua_get_string(lua_State* L, const char* key, const std::string& def);
// A number or a numeric string; anything else gives the default.
float lua_get_number_field(lua_State* L, const char* key, float def);
// As lua_get_number_field, truncated toward zero.
int lua_get_int_field(lua_State* L, const char* key, int def);
// Lua truth: only nil (the default) and false are not true; 0 is true.
bool lua_get_bool_field(lua_State* L, const char* key, bool def);
// Elements 1..n of a table, each a string or a number; a non-table gives the
// default, an empty table an empty vector.
std::vector<std::string> lua_get_vec_of_strings(lua_State* L, const char* key,
                                                const std::vector<std::string>& def);
// The same, with `errorName` in the file place of its errors: a loader that
// reports the bad elements of its lists as its own.
std::vector<std::string> lua_get_vec_of_strings(lua_State* L, const char* key,
                                                const std::vector<std::string>& def,
                                                const char* errorName);
// A colour written as hexadecimal (or decimal) text; def is 0xAARRGGBB.
hgeColorRGB lua_get_color_rgba(lua_State* L, const char* key, std::uint32_t def);
// {x, y}: "ERROR: not table." for a non-table, "not number" for a bad element.
hgeVector lua_get_vector(lua_State* L, const char* key, const hgeVector& def);
// The same for element `index` of the table.
hgeVector lua_get_vector_by_index(lua_State* L, int index, const hgeVector& def);
// {x, y, w, h} as the corners (x, y) and (x + w, y + h), clean flag as in a
// default rectangle; a non-table gives the default.
hgeRect lua_get_rect_xywh(lua_State* L, const char* key, const hgeRect& def);
// A std::string (Lua strings only, numeric ones included), a float or a bool.
std::any lua_get_any(lua_State* L, const char* key);

// Pushes element `index` of the array on top of the stack for reading, with
// room for a reader of it ("stack overflow." otherwise). An
// element that is no table is popped again and refused with
// crush_exception(file, line, list + " element not table. index: " + index +
// where): read field by field it would fail in some reader that cannot say
// which entry of which list it was.
void lua_push_table_element(lua_State* L, int index, const char* file, int line,
                            const std::string& list, const std::string& where);

// Resources by the id text in field `key`, as shares: whatever keeps one
// beyond the call keeps the share. A nil field or an empty id gives null.
// A sprite that cannot be loaded: "Can't load sprite with id <id>. key:
// <key>".
std::shared_ptr<hgeSprite> lua_get_sprite(lua_State* L, const char* key);
// The caller's own copy of the sprite (it keeps the sprite's texture).
std::unique_ptr<hgeSprite> lua_copy_sprite(lua_State* L, const char* key);
// The same where a name no sprite has can never be right (the sprite is
// copied once, as the table is read): "Can't load sprite with id <name>.
// key: <key>". A nil field or an empty id still gives null.
std::unique_ptr<hgeSprite> lua_copy_named_sprite(lua_State* L, const char* key);
// lua_get_sprite in two steps, for a reader that fetches the sprite later
// than it reads the table: the id (empty for a nil field), then the sprite of
// that id (null for an empty one), each failing as lua_get_sprite does.
std::string lua_get_sprite_id(lua_State* L, const char* key);
std::shared_ptr<hgeSprite> lua_find_sprite(const std::string& id);
std::shared_ptr<hgeAnimation> lua_get_anim(lua_State* L, const char* key);
// Falls back to the debug font (useDebugFont) or null when none is found.
std::shared_ptr<hgeFont> lua_get_font(lua_State* L, const char* key, bool useDebugFont);
// A nil field gives def, an empty id null.
std::shared_ptr<hgeParticleSystem> lua_get_particle(lua_State* L, const char* key,
                                                    std::shared_ptr<hgeParticleSystem> def);
