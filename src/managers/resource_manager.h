// ResourseManager (so spelled): the program-wide pair of resource sets. The
// global set comes from the static script and stays for the whole run; the
// switchable set comes from the dynamic script and can be replaced by another
// script. Every lookup tries the global set first.
//
// Cross-set references do not resolve: a sprite of the switchable script whose
// texture only the static script declares loads its texture as a file name.
// Objects are handed out as shared handles: whatever keeps one beyond the
// call keeps the handle, so a purge or a script change drops only the set's
// share, and an object (with its texture) goes when its last keeper lets go.
// The global set is never purged or changed: it keeps its objects for the run.
#pragma once

#include <hge.h>

#include <memory>
#include <string>
#include <unordered_set>

#include "hgeresource.h"
#include "core/object.h"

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
  // GetStream's stream with a share that keeps it loaded (null when none).
  hgeStreamShare ShareStream(const char* name, int group = 0);
  HTARGET GetTarget(const char* name);
  std::shared_ptr<hgeSprite> GetSprite(const char* name);
  // Starts decoding the picture GetSprite would load, off the main thread.
  void LoadSpriteAhead(const char* name);
  std::shared_ptr<hgeAnimation> GetAnimation(const char* name);
  std::shared_ptr<hgeFont> GetFont(const char* name);
  std::shared_ptr<hgeParticleSystem> GetParticleSystem(const char* name);
  std::shared_ptr<hgeDistortionMesh> GetDistortionMesh(const char* name);
  std::shared_ptr<hgeStringTable> GetStringTable(const char* name, int group = 0);

  // The first resource script of the sets (the static one, else the
  // switchable one in force, or one they include) that could not be loaded
  // in this run, with the reason; "" when all loaded. What a lookup that
  // found nothing may be owed to.
  std::string LoadFailure() const;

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
};
