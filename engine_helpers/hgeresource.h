// hgeResourceManager: the resources a resource script (".res") names, handed
// out by name, each created on first use and kept until purged.
//
// Objects (sprites, animations, fonts, particle systems, distortion meshes,
// string tables) are handed out as shared handles: the set keeps its own
// share while its entry keeps the object loaded, and whoever keeps a handle
// keeps the object and what it is made from (a sprite's texture) alive.
// Purge, ChangeScript and the destructor drop only the set's share. Engine
// handles (textures, sounds, a raw file's data) are good until the set lets
// go, unless a share of the texture or stream is kept (ShareTexture,
// ShareStream); a stale engine handle is harmless.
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

#include "hgetexture_share.h"
#include "resource_descriptions.h"

class RScriptParser;

using hgeStreamShare = std::shared_ptr<const LoadedStream>;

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

  // Names no script defines are loaded as file names and kept under resgroup.
  void* GetResource(const char* name, int resgroup = 0);
  HTEXTURE GetTexture(const char* name, int resgroup = 0);
  HEFFECT GetEffect(const char* name, int resgroup = 0);
  HMUSIC GetMusic(const char* name, int resgroup = 0);
  HSTREAM GetStream(const char* name, int resgroup = 0);
  std::shared_ptr<hgeStringTable> GetStringTable(const char* name, int resgroup = 0);
  // GetTexture's texture, kept for as long as the share is (null for 0).
  hgeTextureShare ShareTexture(const char* name, int resgroup = 0);
  // GetStream's stream, kept for as long as the share is (null for 0).
  hgeStreamShare ShareStream(const char* name, int resgroup = 0);

  // Null (0) for names no script defines.
  HTARGET GetTarget(const char* name);
  std::shared_ptr<hgeSprite> GetSprite(const char* name);
  std::shared_ptr<hgeAnimation> GetAnimation(const char* name);
  std::shared_ptr<hgeFont> GetFont(const char* name);
  std::shared_ptr<hgeParticleSystem> GetParticleSystem(const char* name);
  std::shared_ptr<hgeDistortionMesh> GetDistortionMesh(const char* name);

  // Has the engine decode, off the main thread, the picture that GetSprite
  // would load for the sprite (nothing when it is made or unknown).
  void LoadSpriteAhead(const char* name);

  // A share of what the entry of that kind and name has loaded; null when
  // there is none.
  std::shared_ptr<const void> ShareOf(int kind, const char* name) const;

  // The file name of a defined stream; null when there is none of that name.
  const char* GetStreamFileName(const char* name);

  // The description of a defined resource of that kind, or null.
  const ResDesc* GetDescription(int kind, const char* name) const { return Find(kind, name); }

  // Every defined name, list by list in kind order, each list front to back.
  void ForEachResourceName(const std::function<void(const std::string&)>& visit) const;

  // The first script of the current one (itself or an include) that could
  // not be loaded, with the reason ("<name>: can't be read: Permission
  // denied", "<name>: not found"); "" when all loaded.
  const std::string& LoadFailure() const { return m_loadFailure; }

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
  // The object of an entry of that kind, with the entry's share.
  template <class Kind>
  auto Share(int kind, const char* name)
      -> std::shared_ptr<std::remove_pointer_t<decltype(std::declval<Kind&>().Get(nullptr))>>;

  HGE* m_hge;
  ResourceList m_lists[RES_KIND_COUNT];
  // Scripts read during the current load, against reading one twice.
  std::set<std::string> m_scriptsRead;
  std::string m_loadFailure;
  std::chrono::milliseconds m_pumpInterval{50};
};
