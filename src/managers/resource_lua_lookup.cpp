#include "managers/resource_lua_lookup.h"

#include "managers/resource_manager.h"

hgeSprite* ResourceSetsLuaLookup::GetSprite(const std::string& id) {
  ResourseManager* rm = ResourseManager::Instance();
  return rm ? rm->GetSprite(id.c_str()) : nullptr;
}

void ResourceSetsLuaLookup::LoadSpriteAhead(const std::string& id) {
  if (ResourseManager* rm = ResourseManager::Instance()) rm->LoadSpriteAhead(id.c_str());
}

hgeAnimation* ResourceSetsLuaLookup::GetAnimation(const std::string& id) {
  ResourseManager* rm = ResourseManager::Instance();
  return rm ? rm->GetAnimation(id.c_str()) : nullptr;
}

hgeFont* ResourceSetsLuaLookup::GetFont(const std::string& id) {
  ResourseManager* rm = ResourseManager::Instance();
  return rm ? rm->GetFont(id.c_str()) : nullptr;
}

hgeParticleSystem* ResourceSetsLuaLookup::GetParticleSystem(const std::string& id) {
  ResourseManager* rm = ResourseManager::Instance();
  return rm ? rm->GetParticleSystem(id.c_str()) : nullptr;
}
