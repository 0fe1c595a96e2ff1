// The common part of the location post-effects: the parameters a script
// hands over in one table, read by a fixed list of keys and kept as loosely
// typed values that the effect reads back by type.
#pragma once

#include <lua.hpp>

#include <any>
#include <string>
#include <unordered_map>
#include <vector>

#include "screens/location/location_post_effect.h"

class ALocationPostEffect : public ILocationPostEffect {
 public:
  explicit ALocationPostEffect(const std::vector<std::string>& allowedKeys);

  // Reads every allowed key of the table on top of the stack (kept); a
  // missing key throws.
  virtual void LoadParams(lua_State* L);

  // The key lists of the effects, fixed for the run.
  static const std::vector<std::string>& PhotoEffectKeys();
  static const std::vector<std::string>& FunBoxEffectKeys();
  static const std::vector<std::string>& ToImageEffectKeys();

 protected:
  // A key of another type, or one never loaded, throws.
  float GetFloatParam(const std::string& key) const;
  std::string GetStringParam(const std::string& key) const;

 private:
  std::vector<std::string> m_allowedKeys;
  std::unordered_map<std::string, std::any> m_params;
};
