#include "lua/lua_table_readers.h"

#include <sstream>
#include <stdexcept>
#include <string>

#include "core/debug.h"
#include "float_to_int.h"
#include "hgesprite.h"
#include "lua/lua_resource_lookup.h"
#include "lua/lua_stack_guard.h"

namespace {

// Each reader names itself in the file place of its errors, and the key (or
// index) it read after the message.
std::string KeyText(const char* key) { return std::string(" key: '") + key + "'"; }
std::string IndexText(int index) { return " index: " + std::to_string(index); }
std::string ElementText(int element) { return " element: " + std::to_string(element); }

// The slots a reader may push: the field and a rectangle's four numbers.
constexpr int kReaderRoom = 5;

// Room for `slots` more values on the stack, or crush_exception "stack
// overflow." + what. A loader deep in nested tables may have used up the
// slots Lua keeps free, and a push beyond the stack writes past its end.
void NeedRoom(lua_State* L, int slots, const char* reader, const std::string& what) {
  if (!lua_checkstack(L, slots)) throw crush_exception(reader, __LINE__, "stack overflow." + what);
}

// Fetches one field of the table on top; the destructor pops it again. A
// value on top that is no table is refused before Lua is asked: indexing it
// would raise a Lua error, which skips the callers' own wrapping of the
// failure.
class Field {
 public:
  Field(lua_State* L, const char* reader, const char* key) : m_L(L), m_top(lua_gettop(L)) {
    if (!lua_istable(L, -1))
      throw crush_exception(reader, __LINE__, "not table on top of stack." + KeyText(key));
    NeedRoom(L, kReaderRoom, reader, KeyText(key));
    lua_getfield(L, -1, key);
  }
  Field(lua_State* L, const char* reader, int index) : m_L(L), m_top(lua_gettop(L)) {
    if (!lua_istable(L, -1))
      throw crush_exception(reader, __LINE__, "not table on top of stack." + IndexText(index));
    NeedRoom(L, kReaderRoom, reader, IndexText(index));
    lua_rawgeti(L, -1, index);
  }
  ~Field() { lua_restore_top(m_L, m_top, m_mark); }
  Field(const Field&) = delete;
  Field& operator=(const Field&) = delete;

  int Type() const { return lua_type(m_L, -1); }
  bool IsNil() const { return lua_isnil(m_L, -1); }

 private:
  lua_State* m_L;
  int m_top;
  LuaUnwindMark m_mark;
};

// The text of the value at `index`; a value that is neither string nor number
// throws "Nil value occure" + what.
std::string TextAt(lua_State* L, int index, const char* reader, const std::string& what) {
  std::size_t length = 0;
  const char* text = lua_tolstring(L, index, &length);
  if (!text) throw crush_exception(reader, __LINE__, "Nil value occure" + what);
  return std::string(text, length);
}

float NumberAt(lua_State* L, int index, const char* reader, const std::string& what) {
  if (!lua_isnumber(L, index)) throw crush_exception(reader, __LINE__, "not number" + what);
  return static_cast<float>(lua_tonumber(L, index));
}

bool IsHexText(const std::string& text) {
  return text.find_first_not_of("0123456789aAbBcCdDeEfFx") == std::string::npos;
}

// Hexadecimal when every character could be one (so "10" is 16), else a
// decimal int taken as its bits; text that does not parse, or hexadecimal
// beyond 32 bits, gives 0.
std::uint32_t ColorValue(const std::string& text) {
  std::istringstream stream(text);
  if (IsHexText(text)) {
    unsigned long long value = 0;
    if (!(stream >> std::hex >> value) || value > 0xFFFFFFFFull) return 0;
    return static_cast<std::uint32_t>(value);
  }
  int value = 0;
  if (!(stream >> value)) return 0;
  return static_cast<std::uint32_t>(value);
}

// {x, y} from the table on top of the stack; `what` names the field.
hgeVector VectorOnTop(lua_State* L, const char* reader, const std::string& what) {
  if (!lua_istable(L, -1)) throw crush_exception(reader, __LINE__, "ERROR: not table." + what);
  lua_rawgeti(L, -1, 1);
  lua_rawgeti(L, -2, 2);
  return hgeVector(NumberAt(L, -2, reader, what + ElementText(1)),
                   NumberAt(L, -1, reader, what + ElementText(2)));
}

float NumberField(lua_State* L, const char* reader, const char* key, float def) {
  Field field(L, reader, key);
  if (!lua_isnumber(L, -1)) return def;
  return static_cast<float>(lua_tonumber(L, -1));
}

// The id text of field `key`, or false for a nil field.
bool IdOf(lua_State* L, const char* reader, const char* key, std::string& id) {
  Field field(L, reader, key);
  if (field.IsNil()) return false;
  id = TextAt(L, -1, reader, KeyText(key));
  return true;
}

}  // namespace

std::string lua_get_string(lua_State* L, const char* key, const std::string& def) {
  Field field(L, "lua_get_string", key);
  if (field.IsNil()) return def;
  return TextAt(L, -1, "lua_get_string", KeyText(key));
}

float lua_get_number_field(lua_State* L, const char* key, float def) {
  return NumberField(L, "lua_get_number_field", key, def);
}

int lua_get_int_field(lua_State* L, const char* key, int def) {
  return TruncateToInt(NumberField(L, "lua_get_int_field", key, static_cast<float>(def)));
}

bool lua_get_bool_field(lua_State* L, const char* key, bool def) {
  Field field(L, "lua_get_bool_field", key);
  if (field.IsNil()) return def;
  return lua_toboolean(L, -1) != 0;
}

std::vector<std::string> lua_get_vec_of_strings(lua_State* L, const char* key,
                                                const std::vector<std::string>& def) {
  return lua_get_vec_of_strings(L, key, def, "lua_get_vec_of_strings");
}

std::vector<std::string> lua_get_vec_of_strings(lua_State* L, const char* key,
                                                const std::vector<std::string>& def,
                                                const char* errorName) {
  Field field(L, errorName, key);
  if (field.Type() != LUA_TTABLE) return def;
  std::vector<std::string> result;
  const int count = static_cast<int>(lua_objlen(L, -1));
  result.reserve(static_cast<std::size_t>(count));
  for (int i = 1; i <= count; ++i) {
    lua_rawgeti(L, -1, i);
    result.push_back(TextAt(L, -1, errorName, KeyText(key) + ElementText(i)));
    lua_pop(L, 1);
  }
  return result;
}

void lua_push_table_element(lua_State* L, int index, const char* file, int line,
                            const std::string& list, const std::string& where) {
  if (!lua_istable(L, -1))
    throw crush_exception(file, line, list + " not table on top of stack." + where);
  if (!lua_checkstack(L, 1 + kReaderRoom))
    throw crush_exception(file, line, list + " stack overflow." + where);
  lua_rawgeti(L, -1, index);
  if (lua_istable(L, -1)) return;
  lua_pop(L, 1);
  throw crush_exception(file, line,
                        list + " element not table. index: " + std::to_string(index) + where);
}

hgeColorRGB lua_get_color_rgba(lua_State* L, const char* key, std::uint32_t def) {
  Field field(L, "lua_get_color_rgba", key);
  if (field.IsNil()) return hgeColorRGB(def);
  return hgeColorRGB(ColorValue(TextAt(L, -1, "lua_get_color_rgba", KeyText(key))));
}

hgeVector lua_get_vector(lua_State* L, const char* key, const hgeVector& def) {
  Field field(L, "lua_get_vector", key);
  if (field.IsNil()) return def;
  return VectorOnTop(L, "lua_get_vector", KeyText(key));
}

hgeVector lua_get_vector_by_index(lua_State* L, int index, const hgeVector& def) {
  Field field(L, "lua_get_vector_by_index", index);
  if (field.IsNil()) return def;
  return VectorOnTop(L, "lua_get_vector_by_index", IndexText(index));
}

hgeRect lua_get_rect_xywh(lua_State* L, const char* key, const hgeRect& def) {
  Field field(L, "lua_get_rect_xywh", key);
  if (field.Type() != LUA_TTABLE) return def;
  for (int i = 1; i <= 4; ++i) lua_rawgeti(L, -i, i);
  const auto number = [L, key](int element) {
    return NumberAt(L, element - 5, "lua_get_rect_xywh", KeyText(key) + ElementText(element));
  };
  hgeRect rect;
  rect.x1 = number(1);
  rect.y1 = number(2);
  rect.x2 = rect.x1 + number(3);
  rect.y2 = rect.y1 + number(4);
  return rect;
}

std::any lua_get_any(lua_State* L, const char* key) {
  Field field(L, "lua_get_any", key);
  switch (field.Type()) {
    case LUA_TSTRING: return TextAt(L, -1, "lua_get_any", KeyText(key));
    case LUA_TNUMBER: return static_cast<float>(lua_tonumber(L, -1));
    case LUA_TBOOLEAN: return lua_toboolean(L, -1) != 0;
    case LUA_TNIL:
    case LUA_TNONE:
      throw crush_exception("lua_get_any", __LINE__, std::string("Error param '") + key + "' is nil");
  }
  throw crush_exception("lua_get_any", __LINE__,
                        std::string("Error param '") + key + "' have unsuported type.");
}

std::string lua_get_sprite_id(lua_State* L, const char* key) {
  std::string id;
  IdOf(L, "lua_get_sprite", key, id);
  return id;
}

namespace {

// The sprite of that id, null for none; a lookup that fails throws "Can't
// load sprite with id <id>" with `after` after it.
std::shared_ptr<hgeSprite> SpriteOrThrow(const std::string& id, const std::string& after) {
  if (id.empty()) return nullptr;
  try {
    ILuaResourceLookup* lookup = GetLuaResourceLookup();
    if (!lookup) throw std::runtime_error("no resource sets");
    return lookup->GetSprite(id);
  } catch (...) {
    throw crush_exception("lua_get_sprite", __LINE__,
                          lua_resource_missing_text("Can't load sprite with id " + id + after));
  }
}

}  // namespace

std::shared_ptr<hgeSprite> lua_find_sprite(const std::string& id) {
  return SpriteOrThrow(id, "");
}

std::shared_ptr<hgeSprite> lua_get_sprite(lua_State* L, const char* key) {
  return SpriteOrThrow(lua_get_sprite_id(L, key), std::string(". key: ") + key);
}

std::unique_ptr<hgeSprite> lua_copy_sprite(lua_State* L, const char* key) {
  const std::shared_ptr<hgeSprite> sprite = lua_get_sprite(L, key);
  return sprite ? std::make_unique<hgeSprite>(*sprite) : nullptr;
}

std::unique_ptr<hgeSprite> lua_copy_named_sprite(lua_State* L, const char* key) {
  const std::string id = lua_get_sprite_id(L, key);
  std::shared_ptr<hgeSprite> sprite;
  try {
    sprite = lua_find_sprite(id);
  } catch (const crush_exception&) {
  }
  if (!id.empty() && !sprite)
    throw crush_exception("lua_get_sprite", __LINE__,
                          lua_resource_missing_text("Can't load sprite with id " + id +
                                                    ". key: " + key));
  return sprite ? std::make_unique<hgeSprite>(*sprite) : nullptr;
}

std::shared_ptr<hgeAnimation> lua_get_anim(lua_State* L, const char* key) {
  std::string id;
  if (!IdOf(L, "lua_get_anim", key, id) || id.empty()) return nullptr;
  ILuaResourceLookup* lookup = GetLuaResourceLookup();
  return lookup ? lookup->GetAnimation(id) : nullptr;
}

std::shared_ptr<hgeFont> lua_get_font(lua_State* L, const char* key, bool useDebugFont) {
  std::string id;
  std::shared_ptr<hgeFont> font;
  if (IdOf(L, "lua_get_font", key, id) && !id.empty()) {
    ILuaResourceLookup* lookup = GetLuaResourceLookup();
    if (lookup) font = lookup->GetFont(id);
  }
  if (font) return font;
  return useDebugFont ? GetLuaDebugFont() : nullptr;
}

std::shared_ptr<hgeParticleSystem> lua_get_particle(lua_State* L, const char* key,
                                                    std::shared_ptr<hgeParticleSystem> def) {
  std::string id;
  if (!IdOf(L, "lua_get_particle", key, id)) return def;
  if (id.empty()) return nullptr;
  ILuaResourceLookup* lookup = GetLuaResourceLookup();
  return lookup ? lookup->GetParticleSystem(id) : nullptr;
}
