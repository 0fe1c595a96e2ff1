// hgeResourceManager: the resources a resource script (".res") names, handed
// out by name, each created on first use and kept until purged.
//
// Callers never delete what a getter returns. An object handed out as a
// pointer (a sprite, animation, font, particle system, distortion mesh,
// string table or raw file) is shared: the set holds it while its entry keeps
// it loaded, and the hand-out holder (SetHandOutHolder) is given a share of
// it, which keeps it and what it is made from (a sprite's texture) alive for
// as long as that share is kept. Purge, ChangeScript and the destructor drop
// only the set's own share. Without a holder nothing else keeps it: a pointer
// is then good until the set lets go (a stale texture handle draws nothing).
#pragma once

#include <hge.h>

#include <chrono>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <type_traits>
#include <unordered_map>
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
  // Lets go of every resource of the group (all for 0); the entries stay
  // defined. What a holder still keeps is the entry's again at its next use.
  void Purge(int groupid = 0);

  // Told of every object a getter hands out as a pointer, with a share of it.
  using HandOutHolder = std::function<void(std::shared_ptr<const void>)>;
  void SetHandOutHolder(HandOutHolder holder) { m_holder = std::move(holder); }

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

  // The same objects with a share each, for a caller that keeps its own
  // (the holder is not told); null as the getters.
  std::shared_ptr<hgeAnimation> ShareAnimation(const char* name);
  std::shared_ptr<hgeParticleSystem> ShareParticleSystem(const char* name);

  // For entries made from a sprite (particle systems): the sprite, not
  // counted as handed out.
  hgeSprite* SpriteFor(const char* name);
  // A share of what the entry of that kind and name has loaded; null when
  // there is none (for entries made from another).
  std::shared_ptr<const void> ShareOf(int kind, const char* name) const;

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
  // The object of a pointer kind's entry, a share of it given to the holder.
  template <class Kind>
  auto HandOut(int kind, const char* name) -> decltype(std::declval<Kind&>().Get(nullptr));
  template <class Object>
  Object* TellHolder(int kind, const char* name, Object* object);
  template <class Kind>
  auto Share(int kind, const char* name)
      -> std::shared_ptr<std::remove_pointer_t<decltype(std::declval<Kind&>().Get(nullptr))>>;

  HGE* m_hge;
  ResourceList m_lists[RES_KIND_COUNT];
  // Scripts read during the current load, against reading one twice.
  std::set<std::string> m_scriptsRead;
  std::chrono::milliseconds m_pumpInterval{50};
  HandOutHolder m_holder;
};
