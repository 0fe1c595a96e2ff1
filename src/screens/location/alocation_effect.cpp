/*
 * Loads a post-effect's parameters from a Lua table by a fixed key list and reads them back by
 * type. LoadParams stores each key's raw value through lua_get_any, then reads it back once as the
 * kind its Param names, so a missing key, a wrong kind or a non-finite number throws
 * crush_exception while loading. The key lists are built once from blank-separated strings, in
 * which a ":text" suffix marks a text key.
 */
#include "screens/location/alocation_effect.h"

#include <cmath>
#include <sstream>
#include <typeinfo>

#include "core/debug.h"
#include "lua/lua_table_readers.h"

namespace {

const char* const kALocationEffectFile = "src\\effects\\alocation_effect";
// Where the cast error has always been reported from.
const int kCastErrorLine = 41;

// Blank-separated keys; a key ending in ":text" holds a text.
std::vector<ALocationPostEffect::Param> SplitKeys(const std::string& keys) {
  // ":text" needs something before it: "sound:text" gives the key "sound" marked as text, while a
  // key that is exactly ":text" stays a number key of that name.
  static const std::string kText = ":text";
  std::vector<ALocationPostEffect::Param> result;
  std::istringstream stream(keys);
  for (std::string key; stream >> key;) {
    ALocationPostEffect::Param param;
    param.text = key.size() > kText.size() &&
                 key.compare(key.size() - kText.size(), kText.size(), kText) == 0;
    if (param.text) key.resize(key.size() - kText.size());
    param.key = key;
    result.push_back(param);
  }
  return result;
}

// Fixed names, so that the message reads the same whatever the compiler.
const char* TypeName(const std::any& value) {
  // A key that is missing reaches here as an empty any and is reported as "void".
  if (!value.has_value()) return "void";
  if (value.type() == typeid(float)) return "float";
  if (value.type() == typeid(std::string)) return "string";
  if (value.type() == typeid(bool)) return "bool";
  return "unknown";
}

template <class T>
const T& Cast(const std::unordered_map<std::string, std::any>& params, const std::string& key,
              const char* wanted) {
  // A missing key is cast from this empty any, so a missing key and a wrongly typed one throw the
  // same kind of message, e.g. "can't cast to type float from type void param with key = part_x".
  static const std::any kNone;
  const auto it = params.find(key);
  const std::any& value = it == params.end() ? kNone : it->second;
  // The returned reference points into the map, or into the static.
  if (const T* typed = std::any_cast<T>(&value)) return *typed;
  throw crush_exception(kALocationEffectFile, kCastErrorLine,
                        std::string("can't cast to type ") + wanted + " from type " +
                            TypeName(value) + " param with key = " + key);
}

}  // namespace

ALocationPostEffect::ALocationPostEffect(const std::vector<Param>& allowedKeys)
    : m_allowedKeys(allowedKeys), m_params(11) {}

void ALocationPostEffect::LoadParams(lua_State* L) {
  // Keys are stored and checked in list order, so the first bad key throws and the keys after it
  // are never loaded.
  for (const Param& param : m_allowedKeys) {
    m_params[param.key] = lua_get_any(L, param.key.c_str());
    if (param.text) {
      // Read only so that a value of the wrong kind throws now; the text itself is discarded.
      GetStringParam(param.key);
      continue;
    }
    // Every number here is a place, a size, an angle, a time or a count:
    // none means anything when it is not finite.
    const float value = GetFloatParam(param.key);
    if (!std::isfinite(value)) {
      // For example, a NaN gives "nan" and positive infinity gives "inf".
      const char* text = std::isnan(value) ? "nan" : value > 0 ? "inf" : "-inf";
      throw crush_exception(kALocationEffectFile, __LINE__, param.key + " is not a number: " + text);
    }
  }
}

// Built on the first call; the order of this string is the order in which LoadParams reads the
// keys.
const std::vector<ALocationPostEffect::Param>& ALocationPostEffect::PhotoEffectKeys() {
  static const std::vector<Param> keys = SplitKeys(
      "magic_particles:text time_to_fade color:text part_x part_y show_search_item_count "
      "sound:text photo_sprite:text photo_hotspot_x photo_hotspot_y scale_min scale_max "
      "rotation_min rotation_max time_to_fade_photos_delay full_screen_flash_spr:text "
      "full_screen_flash_spr_x full_screen_flash_spr_y");
  return keys;
}

const std::vector<ALocationPostEffect::Param>& ALocationPostEffect::FunBoxEffectKeys() {
  static const std::vector<Param> keys = SplitKeys("animation:text");
  return keys;
}

const std::vector<ALocationPostEffect::Param>& ALocationPostEffect::ToImageEffectKeys() {
  // Empty, so LoadParams reads nothing for this effect.
  static const std::vector<Param> keys;
  return keys;
}

float ALocationPostEffect::GetFloatParam(const std::string& key) const {
  return Cast<float>(m_params, key, "float");
}

// Returns a copy of the stored text.
std::string ALocationPostEffect::GetStringParam(const std::string& key) const {
  return Cast<std::string>(m_params, key, "string");
}
