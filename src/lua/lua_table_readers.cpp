#include "lua/lua_table_readers.h"

#include <sstream>

#include "core/debug.h"
#include "hgesprite.h"
#include "lua/lua_resource_lookup.h"

namespace {

const char* const kFile = "src\\lua_support.cpp";

// Fetches field `key` of the table on top; the destructor pops it again.
class Field {
 public:
  Field(lua_State* L, const char* key) : m_L(L), m_top(lua_gettop(L)) {
    lua_getfield(L, -1, key);
  }
  Field(lua_State* L, int index) : m_L(L), m_top(lua_gettop(L)) { lua_rawgeti(L, -1, index); }
  ~Field() { lua_settop(m_L, m_top); }
  Field(const Field&) = delete;
  Field& operator=(const Field&) = delete;

  int Type() const { return lua_type(m_L, -1); }
  bool IsNil() const { return lua_isnil(m_L, -1); }

 private:
  lua_State* m_L;
  int m_top;
};

// The text of the value at `index`; a value that is neither string nor number
// throws.
std::string TextAt(lua_State* L, int index) {
  std::size_t length = 0;
  const char* text = lua_tolstring(L, index, &length);
  if (!text) throw crush_exception(kFile, __LINE__, "Nil value occure");
  return std::string(text, length);
}

float NumberAt(lua_State* L, int index) {
  if (!lua_isnumber(L, index)) throw crush_exception(kFile, __LINE__, "not number");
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

// {x, y} from the table on top of the stack.
hgeVector VectorOnTop(lua_State* L) {
  if (!lua_istable(L, -1)) throw crush_exception(kFile, __LINE__, "ERROR: not table.");
  lua_rawgeti(L, -1, 1);
  lua_rawgeti(L, -2, 2);
  return hgeVector(NumberAt(L, -2), NumberAt(L, -1));
}

// The id text of field `key`, or false for a nil field.
bool IdOf(lua_State* L, const char* key, std::string& id) {
  Field field(L, key);
  if (field.IsNil()) return false;
  id = TextAt(L, -1);
  return true;
}

}  // namespace

std::string lua_get_string(lua_State* L, const char* key, const std::string& def) {
  Field field(L, key);
  if (field.IsNil()) return def;
  return TextAt(L, -1);
}

float lua_get_number_field(lua_State* L, const char* key, float def) {
  Field field(L, key);
  if (!lua_isnumber(L, -1)) return def;
  return static_cast<float>(lua_tonumber(L, -1));
}

int lua_get_int_field(lua_State* L, const char* key, int def) {
  const float value = lua_get_number_field(L, key, static_cast<float>(def));
  // Beyond the int range the nearest end; NaN gives 0.
  if (!(value == value)) return 0;
  if (value >= 2147483648.0f) return 2147483647;
  if (value <= -2147483648.0f) return -2147483647 - 1;
  return static_cast<int>(value);
}

bool lua_get_bool_field(lua_State* L, const char* key, bool def) {
  Field field(L, key);
  if (field.IsNil()) return def;
  return lua_toboolean(L, -1) != 0;
}

std::vector<std::string> lua_get_vec_of_strings(lua_State* L, const char* key,
                                                const std::vector<std::string>& def) {
  Field field(L, key);
  if (field.Type() != LUA_TTABLE) return def;
  std::vector<std::string> result;
  const int count = static_cast<int>(lua_objlen(L, -1));
  result.reserve(static_cast<std::size_t>(count));
  for (int i = 1; i <= count; ++i) {
    lua_rawgeti(L, -1, i);
    result.push_back(TextAt(L, -1));
    lua_pop(L, 1);
  }
  return result;
}

hgeColorRGB lua_get_color_rgba(lua_State* L, const char* key, std::uint32_t def) {
  Field field(L, key);
  if (field.IsNil()) return hgeColorRGB(def);
  return hgeColorRGB(ColorValue(TextAt(L, -1)));
}

hgeVector lua_get_vector(lua_State* L, const char* key, const hgeVector& def) {
  Field field(L, key);
  if (field.IsNil()) return def;
  return VectorOnTop(L);
}

hgeVector lua_get_vector_by_index(lua_State* L, int index, const hgeVector& def) {
  Field field(L, index);
  if (field.IsNil()) return def;
  return VectorOnTop(L);
}

hgeRect lua_get_rect_xywh(lua_State* L, const char* key, const hgeRect& def) {
  Field field(L, key);
  if (field.Type() != LUA_TTABLE) return def;
  for (int i = 1; i <= 4; ++i) lua_rawgeti(L, -i, i);
  hgeRect rect;
  rect.x1 = NumberAt(L, -4);
  rect.y1 = NumberAt(L, -3);
  rect.x2 = rect.x1 + NumberAt(L, -2);
  rect.y2 = rect.y1 + NumberAt(L, -1);
  return rect;
}

std::any lua_get_any(lua_State* L, const char* key) {
  Field field(L, key);
  switch (field.Type()) {
    case LUA_TSTRING: return TextAt(L, -1);
    case LUA_TNUMBER: return static_cast<float>(lua_tonumber(L, -1));
    case LUA_TBOOLEAN: return lua_toboolean(L, -1) != 0;
    case LUA_TNIL:
    case LUA_TNONE:
      throw crush_exception(kFile, __LINE__, std::string("Error param '") + key + "' is nil");
  }
  throw crush_exception(kFile, __LINE__,
                        std::string("Error param '") + key + "' have unsuported type.");
}

hgeSprite* lua_get_sprite(lua_State* L, const char* key, bool copy) {
  std::string id;
  if (!IdOf(L, key, id) || id.empty()) return nullptr;
  hgeSprite* sprite = nullptr;
  try {
    ILuaResourceLookup* lookup = GetLuaResourceLookup();
    if (!lookup) throw crush_exception(kFile, __LINE__, "no resource sets");
    sprite = lookup->GetSprite(id);
  } catch (...) {
    throw crush_exception(kFile, __LINE__, "Can't load sprite with id " + id);
  }
  if (copy && sprite) return new hgeSprite(*sprite);
  return sprite;
}

hgeAnimation* lua_get_anim(lua_State* L, const char* key) {
  std::string id;
  if (!IdOf(L, key, id) || id.empty()) return nullptr;
  ILuaResourceLookup* lookup = GetLuaResourceLookup();
  return lookup ? lookup->GetAnimation(id) : nullptr;
}

hgeFont* lua_get_font(lua_State* L, const char* key, bool useDebugFont) {
  std::string id;
  hgeFont* font = nullptr;
  if (IdOf(L, key, id) && !id.empty()) {
    ILuaResourceLookup* lookup = GetLuaResourceLookup();
    if (lookup) font = lookup->GetFont(id);
  }
  if (font) return font;
  return useDebugFont ? GetLuaDebugFont() : nullptr;
}

hgeParticleSystem* lua_get_particle(lua_State* L, const char* key, hgeParticleSystem* def) {
  std::string id;
  if (!IdOf(L, key, id)) return def;
  if (id.empty()) return nullptr;
  ILuaResourceLookup* lookup = GetLuaResourceLookup();
  return lookup ? lookup->GetParticleSystem(id) : nullptr;
}
