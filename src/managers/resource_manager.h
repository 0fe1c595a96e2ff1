// ResourseManager (so spelled): the program-wide pair of resource sets. The
// global set comes from the static script and stays for the whole run; the
// switchable set comes from the dynamic script and can be replaced by another
// script. Every lookup tries the global set first.
//
// Cross-set references do not resolve: a sprite of the switchable script whose
// texture only the static script declares loads its texture as a file name.
// What the switchable set hands out as a pointer is also kept by the hold of
// whoever fetched it (resource_holds.h): a purge or a script change drops the
// set's share at once, and the object goes with the last hold keeping it.
// The global set is never purged or changed: it keeps its objects for the run.
#pragma once

#include <hge.h>

#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>

#include "hgeresource.h"
#include "core/object.h"
#include "managers/resource_holds.h"

class ResourseManager : public Object {
 public:
  // Creates the program-wide instance; a second call throws crush_exception
  // "ERROR: second initialize of ResourceManager" and keeps the first.
  static void Initialize(const char* staticScript, const char* dynamicScript);
  // The instance, or null before Initialize and after Shutdown.
  static ResourseManager* Instance();
  // Deletes the instance (the game window's destructor).
  static void Shutdown();

  ResourseManager(const char* staticScript, const char* dynamicScript);
  ~ResourseManager() override;

  // True when the static script declares the name; the group is ignored.
  bool IsGlobalResource(const char* name, int group = 0) const;

  void* GetResource(const char* name, int group = 0);
  HTEXTURE GetTexture(const char* name, int group = 0);
  // A texture the sets know by that name (a script declares it, or it was
  // loaded before); 0, without trying a file of that name, for any other.
  HTEXTURE FindTexture(const char* name);
  HEFFECT GetEffect(const char* name, int group = 0);
  HMUSIC GetMusic(const char* name, int group = 0);
  HSTREAM GetStream(const char* name, int group = 0);
  HTARGET GetTarget(const char* name);
  hgeSprite* GetSprite(const char* name);
  // Starts decoding the picture GetSprite would load, off the main thread.
  void LoadSpriteAhead(const char* name);
  hgeAnimation* GetAnimation(const char* name);
  hgeFont* GetFont(const char* name);
  hgeParticleSystem* GetParticleSystem(const char* name);
  hgeDistortionMesh* GetDistortionMesh(const char* name);
  hgeStringTable* GetStringTable(const char* name, int group = 0);
  // For a caller that keeps the object itself, outside any screen (a cursor,
  // a running particle system): no hold is given a share.
  std::shared_ptr<hgeAnimation> ShareAnimation(const char* name);
  std::shared_ptr<hgeParticleSystem> ShareParticleSystem(const char* name);

  // Builds a program-wide list (the inventory entries, their settings...)
  // whose objects are kept under the list's name until it is built again;
  // the objects of the list it replaces go to the fetching screen's hold, as
  // that screen's frame may still be walking the old entries.
  void BuildProgramWide(const std::string& list, const std::function<void()>& build);

  bool PrecacheStatic(int group);
  bool PrecacheDynamic(int group);
  void PurgeDynamic(int group);
  // Rebuilds the switchable set from the script unless it is the one last
  // applied here (none at first, so the first call always rebuilds).
  void ChangeScript(const char* scriptname);

 private:
  hgeResourceManager& SetFor(const char* name) const;

  std::unique_ptr<hgeResourceManager> m_global;
  // Every name the static script declares, fixed at construction.
  std::unordered_set<std::string> m_globalNames;
  std::unique_ptr<hgeResourceManager> m_switchable;
  std::string m_switchableScript;
  // What the switchable set handed out with no screen fetching: the program's.
  ResourceHold m_programHold;
  std::unordered_map<std::string, std::shared_ptr<ResourceHold>> m_programWide;
};
