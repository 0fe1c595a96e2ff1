// The common part of the location post-effects: the parameters a script
// hands over in one table, read by a fixed list of keys, each of the kind
// the effect reads it as (a number or a text), and kept as loosely typed
// values that the effect reads back by type.
#pragma once

#include <lua.hpp>

#include <any>
#include <string>
#include <unordered_map>
#include <vector>

#include "screens/location/location_post_effect.h"

class ALocationPostEffect : public ILocationPostEffect {
 public:
  // A key and whether its value is a text (else a number).
  struct Param {
    std::string key;
    bool text = false;
  };

  explicit ALocationPostEffect(const std::vector<Param>& allowedKeys);

  // Reads every allowed key of the table on top of the stack (kept), in
  // order: a missing key, or one whose value is of another kind than the
  // effect reads, throws as the read would, so the script's call is refused
  // rather than the effect's first frame.
  virtual void LoadParams(lua_State* L);

  // The key lists of the effects, fixed for the run.
  static const std::vector<Param>& PhotoEffectKeys();
  static const std::vector<Param>& FunBoxEffectKeys();
  static const std::vector<Param>& ToImageEffectKeys();

 protected:
  // A key of another type, or one never loaded, throws.
  float GetFloatParam(const std::string& key) const;
  std::string GetStringParam(const std::string& key) const;

 private:
  std::vector<Param> m_allowedKeys;
  std::unordered_map<std::string, std::any> m_params;
};
