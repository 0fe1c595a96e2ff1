/*
 * Runs the single program-wide ResourseManager and routes every lookup by name: names the static
 * script declares go to the global set, and all others go to the switchable set. Initialize
 * creates the instance and installs the Lua lookup, and Shutdown uninstalls and deletes them. The
 * switchable set alone is precached, purged and rebuilt on a script change.
 */
#include "managers/resource_manager.h"

#include "core/debug.h"
#include "managers/resource_lua_lookup.h"

namespace {

ResourseManager* g_resource_manager = nullptr;
// Lives for the whole run, so the pointer installed for Lua stays valid until Shutdown removes it.
ResourceSetsLuaLookup g_lua_lookup;

}  // namespace

void ResourseManager::Initialize(const char* staticScript, const char* dynamicScript) {
  if (g_resource_manager)
    throw crush_exception("src\\managers\\resource_manager.cpp", __LINE__,
                          "ERROR: second initialize of ResourceManager");
  g_resource_manager = new ResourseManager(staticScript, dynamicScript);
  SetLuaResourceLookup(&g_lua_lookup);
}

ResourseManager* ResourseManager::Instance() { return g_resource_manager; }

void ResourseManager::Shutdown() {
  // Removes the lookup only if it is still this one, leaving alone any lookup installed since.
  if (GetLuaResourceLookup() == &g_lua_lookup) SetLuaResourceLookup(nullptr);
  delete g_resource_manager;
  g_resource_manager = nullptr;
}

ResourseManager::ResourseManager(const char* staticScript, const char* dynamicScript)
    : Object("ResourseManager") {
  m_global = std::make_unique<hgeResourceManager>(staticScript);
  m_switchable = std::make_unique<hgeResourceManager>(
      dynamicScript && *dynamicScript ? dynamicScript : nullptr);
  // The names are gathered once, and routing relies on this set alone afterwards.
  m_global->ForEachResourceName([this](const std::string& name) { m_globalNames.insert(name); });
}

ResourseManager::~ResourseManager() {
  // A manager built apart from Initialize leaves the program's instance alone.
  if (g_resource_manager == this) g_resource_manager = nullptr;
}

bool ResourseManager::IsGlobalResource(const char* name, int) const {
  return name && m_globalNames.count(name) != 0;
}

hgeResourceManager& ResourseManager::SetFor(const char* name) const {
  // Unknown names go to the switchable set too, so a name that neither script declares is looked
  // up there.
  return IsGlobalResource(name) ? *m_global : *m_switchable;
}

void* ResourseManager::GetResource(const char* name, int group) {
  return SetFor(name).GetResource(name, group);
}

HTEXTURE ResourseManager::GetTexture(const char* name, int group) {
  return SetFor(name).GetTexture(name, group);
}

HTEXTURE ResourseManager::FindTexture(const char* name) {
  hgeResourceManager& set = SetFor(name);
  // Checking the description first keeps GetTexture from trying a file of that name.
  return set.GetDescription(RES_TEXTURE, name) ? set.GetTexture(name) : 0;
}

HEFFECT ResourseManager::GetEffect(const char* name, int group) {
  return SetFor(name).GetEffect(name, group);
}

HMUSIC ResourseManager::GetMusic(const char* name, int group) {
  return SetFor(name).GetMusic(name, group);
}

HSTREAM ResourseManager::GetStream(const char* name, int group) {
  return SetFor(name).GetStream(name, group);
}

hgeStreamShare ResourseManager::ShareStream(const char* name, int group) {
  return SetFor(name).ShareStream(name, group);
}

HTARGET ResourseManager::GetTarget(const char* name) { return SetFor(name).GetTarget(name); }

std::shared_ptr<hgeSprite> ResourseManager::GetSprite(const char* name) { return SetFor(name).GetSprite(name); }

void ResourseManager::LoadSpriteAhead(const char* name) { SetFor(name).LoadSpriteAhead(name); }

std::shared_ptr<hgeAnimation> ResourseManager::GetAnimation(const char* name) {
  return SetFor(name).GetAnimation(name);
}

std::shared_ptr<hgeFont> ResourseManager::GetFont(const char* name) { return SetFor(name).GetFont(name); }

std::shared_ptr<hgeParticleSystem> ResourseManager::GetParticleSystem(const char* name) {
  return SetFor(name).GetParticleSystem(name);
}

std::shared_ptr<hgeDistortionMesh> ResourseManager::GetDistortionMesh(const char* name) {
  return SetFor(name).GetDistortionMesh(name);
}

std::shared_ptr<hgeStringTable> ResourseManager::GetStringTable(const char* name, int group) {
  return SetFor(name).GetStringTable(name, group);
}

std::string ResourseManager::LoadFailure() const {
  // The global set's failure is reported first; the switchable set's failure is reported only when
  // the global one has none.
  return m_global->LoadFailure().empty() ? m_switchable->LoadFailure() : m_global->LoadFailure();
}

bool ResourseManager::PrecacheStatic(int group) { return m_global->Precache(group); }

bool ResourseManager::PrecacheDynamic(int group) { return m_switchable->Precache(group); }

void ResourseManager::PurgeDynamic(int group) { m_switchable->Purge(group); }

void ResourseManager::ChangeScript(const char* scriptname) {
  const std::string name = scriptname ? scriptname : "";
  // Names are compared by text, with null as the empty text, so reapplying the current script does
  // nothing.
  if (name == m_switchableScript) return;
  m_switchable->ChangeScript(scriptname);
  m_switchableScript = name;
}
