// hgeResourceManager: the resources a resource script (".res") names, handed
// out by name, each created on first use and kept until purged.
//
// The manager owns every object it hands out: callers never delete them. An
// object handed out as a pointer (a sprite, animation, font, particle system,
// distortion mesh, string table or raw file) may be kept by its caller, or
// copied with its texture, so Purge leaves it and what it is made from
// loaded; ChangeScript and the destructor free everything (a stale texture
// handle then draws nothing; a stale pointer must simply not be used).
#pragma once

#include <hge.h>

#include <chrono>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "resource_descriptions.h"

class RScriptParser;

class hgeResourceManager {
 public:
  explicit hgeResourceManager(const char* scriptname = nullptr);
  hgeResourceManager(const hgeResourceManager&) = delete;
  hgeResourceManager& operator=(const hgeResourceManager&) = delete;
  ~hgeResourceManager();

  // Drops every resource, then reads the new script (none for null).
  void ChangeScript(const char* scriptname = nullptr);
  // Loads every resource of the group (all for 0), stopping at the first that
  // fails; false then. An error thrown while loading becomes std::runtime_error.
  bool Precache(int groupid = 0);
  // Frees every resource of the group (all for 0) that no getter handed out
  // as a pointer and no such one is made from; the entries stay defined.
  void Purge(int groupid = 0);

  // Names no script defines are loaded as file names and kept under resgroup.
  void* GetResource(const char* name, int resgroup = 0);
  HTEXTURE GetTexture(const char* name, int resgroup = 0);
  HEFFECT GetEffect(const char* name, int resgroup = 0);
  HMUSIC GetMusic(const char* name, int resgroup = 0);
  HSTREAM GetStream(const char* name, int resgroup = 0);
  hgeStringTable* GetStringTable(const char* name, int resgroup = 0);

  // Null (0) for names no script defines.
  HTARGET GetTarget(const char* name);
  hgeSprite* GetSprite(const char* name);
  hgeAnimation* GetAnimation(const char* name);
  hgeFont* GetFont(const char* name);
  hgeParticleSystem* GetParticleSystem(const char* name);
  hgeDistortionMesh* GetDistortionMesh(const char* name);

  // Has the engine decode, off the main thread, the picture that GetSprite
  // would load for the sprite (nothing when it is made or unknown).
  void LoadSpriteAhead(const char* name);

  // For entries made from a sprite (particle systems): the sprite, not
  // counted as handed out.
  hgeSprite* SpriteFor(const char* name);

  // The file name of a defined stream; null when there is none of that name.
  const char* GetStreamFileName(const char* name);

  // The description of a defined resource of that kind, or null.
  const ResDesc* GetDescription(int kind, const char* name) const { return Find(kind, name); }

  // Every defined name, list by list in kind order, each list front to back.
  void ForEachResourceName(const std::function<void(const std::string&)>& visit) const;

  // How often Precache lets the engine handle window events during a long walk.
  void SetPumpInterval(std::chrono::milliseconds interval) { m_pumpInterval = interval; }

 private:
  // One list per kind. Entries are kept in definition order; "front" is the
  // newest, as lookups and Precache see it.
  struct ResourceList {
    std::vector<std::unique_ptr<ResDesc>> entries;
    std::unordered_map<std::string, ResDesc*> byName;
  };

  void LoadScript(const std::string& name, RScriptParser* includer);
  void ParseScript(RScriptParser& parser);
  void ParseResource(RScriptParser& parser, int kind);
  void ParseParameters(RScriptParser& parser, ResDesc& res);
  void RemoveAll();

  ResDesc* Find(int kind, const char* name) const;
  ResDesc* Add(int kind, std::unique_ptr<ResDesc> res);
  template <class Kind, class Handle, class LoadFile>
  Handle GetByFile(int kind, const char* name, int resgroup, LoadFile load);
  // The object of a pointer kind's entry, marked as handed out.
  template <class Kind>
  auto HandOut(int kind, const char* name) -> decltype(std::declval<Kind&>().Get(nullptr));
  template <class Object>
  Object* MarkHandedOut(int kind, const char* name, Object* object);
  // The entries Purge must leave: those handed out and what they are made from.
  std::unordered_set<const ResDesc*> HeldEntries() const;

  HGE* m_hge;
  ResourceList m_lists[RES_KIND_COUNT];
  // Scripts read during the current load, against reading one twice.
  std::set<std::string> m_scriptsRead;
  std::chrono::milliseconds m_pumpInterval{50};
};
