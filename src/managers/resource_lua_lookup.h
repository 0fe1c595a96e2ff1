// The Lua table readers' way to the resource sets: every lookup goes to the
// program-wide ResourseManager (null while there is none).
#pragma once

#include "lua/lua_resource_lookup.h"

class ResourceSetsLuaLookup : public ILuaResourceLookup {
 public:
  std::shared_ptr<hgeSprite> GetSprite(const std::string& id) override;
  void LoadSpriteAhead(const std::string& id) override;
  std::shared_ptr<hgeAnimation> GetAnimation(const std::string& id) override;
  std::shared_ptr<hgeFont> GetFont(const std::string& id) override;
  std::shared_ptr<hgeParticleSystem> GetParticleSystem(const std::string& id) override;
  std::string LoadFailure() const override;
};
