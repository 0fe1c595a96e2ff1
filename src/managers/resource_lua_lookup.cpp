/*
 * Forwards each Lua resource lookup to the program-wide ResourseManager by name. While there is no
 * instance, it gives a null handle, does nothing, or returns empty text.
 */
#include "managers/resource_lua_lookup.h"

#include "hgeanim.h"
#include "hgefont.h"
#include "hgeparticle.h"
#include "managers/resource_manager.h"

std::shared_ptr<hgeSprite> ResourceSetsLuaLookup::GetSprite(const std::string& id) {
  ResourseManager* rm = ResourseManager::Instance();
  // The std::string id is passed as C text; the manager picks the set by that name.
  return rm ? rm->GetSprite(id.c_str()) : nullptr;
}

void ResourceSetsLuaLookup::LoadSpriteAhead(const std::string& id) {
  if (ResourseManager* rm = ResourseManager::Instance()) rm->LoadSpriteAhead(id.c_str());
}

std::shared_ptr<hgeAnimation> ResourceSetsLuaLookup::GetAnimation(const std::string& id) {
  ResourseManager* rm = ResourseManager::Instance();
  return rm ? rm->GetAnimation(id.c_str()) : nullptr;
}

std::shared_ptr<hgeFont> ResourceSetsLuaLookup::GetFont(const std::string& id) {
  ResourseManager* rm = ResourseManager::Instance();
  return rm ? rm->GetFont(id.c_str()) : nullptr;
}

std::shared_ptr<hgeParticleSystem> ResourceSetsLuaLookup::GetParticleSystem(const std::string& id) {
  ResourseManager* rm = ResourseManager::Instance();
  return rm ? rm->GetParticleSystem(id.c_str()) : nullptr;
}

std::string ResourceSetsLuaLookup::LoadFailure() const {
  const ResourseManager* rm = ResourseManager::Instance();
  // Without a manager there is no failure to report.
  return rm ? rm->LoadFailure() : "";
}
