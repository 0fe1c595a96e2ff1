#include "screens/location/alocation_effect.h"

#include <sstream>
#include <typeinfo>

#include "core/debug.h"
#include "lua/lua_table_readers.h"

namespace {

const char* const kALocationEffectFile = "src\\effects\\alocation_effect";
// Where the cast error has always been reported from.
const int kCastErrorLine = 41;

std::vector<std::string> SplitKeys(const std::string& keys) {
  std::vector<std::string> result;
  std::istringstream stream(keys);
  for (std::string key; stream >> key;) result.push_back(key);
  return result;
}

// Fixed names, so that the message reads the same whatever the compiler.
const char* TypeName(const std::any& value) {
  if (!value.has_value()) return "void";
  if (value.type() == typeid(float)) return "float";
  if (value.type() == typeid(std::string)) return "string";
  if (value.type() == typeid(bool)) return "bool";
  return "unknown";
}

template <class T>
const T& Cast(const std::unordered_map<std::string, std::any>& params, const std::string& key,
              const char* wanted) {
  static const std::any kNone;
  const auto it = params.find(key);
  const std::any& value = it == params.end() ? kNone : it->second;
  if (const T* typed = std::any_cast<T>(&value)) return *typed;
  throw crush_exception(kALocationEffectFile, kCastErrorLine,
                        std::string("can't cast to type ") + wanted + " from type " +
                            TypeName(value) + " param with key = " + key);
}

}  // namespace

ALocationPostEffect::ALocationPostEffect(const std::vector<std::string>& allowedKeys)
    : m_allowedKeys(allowedKeys), m_params(11) {}

void ALocationPostEffect::LoadParams(lua_State* L) {
  for (const std::string& key : m_allowedKeys) m_params[key] = lua_get_any(L, key.c_str());
}

const std::vector<std::string>& ALocationPostEffect::PhotoEffectKeys() {
  static const std::vector<std::string> keys = SplitKeys(
      "magic_particles time_to_fade color part_x part_y show_search_item_count sound "
      "photo_sprite photo_hotspot_x photo_hotspot_y scale_min scale_max rotation_min "
      "rotation_max time_to_fade_photos_delay full_screen_flash_spr full_screen_flash_spr_x "
      "full_screen_flash_spr_y");
  return keys;
}

const std::vector<std::string>& ALocationPostEffect::FunBoxEffectKeys() {
  static const std::vector<std::string> keys = SplitKeys("animation");
  return keys;
}

const std::vector<std::string>& ALocationPostEffect::ToImageEffectKeys() {
  static const std::vector<std::string> keys;
  return keys;
}

float ALocationPostEffect::GetFloatParam(const std::string& key) const {
  return Cast<float>(m_params, key, "float");
}

std::string ALocationPostEffect::GetStringParam(const std::string& key) const {
  return Cast<std::string>(m_params, key, "string");
}
