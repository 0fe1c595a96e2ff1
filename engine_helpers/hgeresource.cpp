/*
 * Keeps the resources of a resource script by kind, each kind in one list of owning entries with a
 * name map over them. The Get calls find an entry by name; for file-backed kinds they can instead
 * load a file of that name and add it as a new entry. Share turns an entry's object into a
 * shared_ptr that also holds the entry's share. Precache and Purge walk the lists to load or free
 * whole groups, and ChangeScript empties them before reading a new script.
 */
#include "hgeresource.h"

#include <exception>
#include <stdexcept>

#include "hgestrings.h"

// The engine reference is held for the manager's life and released in the destructor.
hgeResourceManager::hgeResourceManager(const char* scriptname) : m_hge(hgeCreate(HGE_VERSION)) {
  ChangeScript(scriptname);
}

hgeResourceManager::~hgeResourceManager() {
  // Entries are destroyed while the engine reference is still held.
  RemoveAll();
  m_hge->Release();
}

void hgeResourceManager::RemoveAll() {
  // Helper objects go before the textures they draw with.
  for (int kind = RES_KIND_COUNT - 1; kind >= 0; --kind) {
    // The map is cleared first, as it holds raw pointers into the entries.
    m_lists[kind].byName.clear();
    m_lists[kind].entries.clear();
  }
}

void hgeResourceManager::ChangeScript(const char* scriptname) {
  RemoveAll();
  // The failure text is reset even when no script follows.
  m_loadFailure.clear();
  if (!scriptname) return;
  // Cleared before and after, so the guard against reading a script twice spans only this one
  // load.
  m_scriptsRead.clear();
  LoadScript(scriptname, nullptr);
  m_scriptsRead.clear();
}

ResDesc* hgeResourceManager::Find(int kind, const char* name) const {
  // A null name finds nothing; lookups match the name exactly.
  if (!name) return nullptr;
  const auto& byName = m_lists[kind].byName;
  const auto it = byName.find(name);
  return it == byName.end() ? nullptr : it->second;
}

ResDesc* hgeResourceManager::Add(int kind, std::unique_ptr<ResDesc> res) {
  ResourceList& list = m_lists[kind];
  ResDesc* raw = res.get();
  // The map holds a raw pointer that stays valid while entries owns the object; emplace leaves an
  // existing mapping of the same name in place.
  list.byName.emplace(raw->name(), raw);
  list.entries.push_back(std::move(res));
  return raw;
}

bool hgeResourceManager::Precache(int groupid) {
  using Clock = std::chrono::steady_clock;
  Clock::time_point lastPump = Clock::now();
  bool result = true;
  // Walks the kinds in order, each list from its newest entry back; the first Load that fails ends
  // both loops, and its false is returned.
  for (int kind = 0; kind < RES_KIND_COUNT && result; ++kind) {
    auto& entries = m_lists[kind].entries;
    for (auto it = entries.rbegin(); it != entries.rend() && result; ++it) {
      ResDesc& res = **it;
      // Group 0 loads everything.
      if (groupid && res.resgroup != groupid) continue;
      try {
        result = res.Load(this);
      } catch (const std::exception& e) {
        throw std::runtime_error(std::string(e.what()) + " can't load resource RESTYPE index " +
                                 std::to_string(kind) + " res name: " + res.name());
      } catch (...) {
        throw std::runtime_error("can't load resource RESTYPE index " + std::to_string(kind) +
                                 " res name: " + res.name());
      }
      // A long walk would leave the window unresponsive.
      if (Clock::now() - lastPump >= m_pumpInterval) {
        m_hge->System_PumpMessages();
        lastPump = Clock::now();
      }
    }
  }
  return result;
}

void hgeResourceManager::Purge(int groupid) {
  for (ResourceList& list : m_lists)
    for (auto& res : list.entries)
      if (!groupid || res->resgroup == groupid) res->Free();
}

std::shared_ptr<const void> hgeResourceManager::ShareOf(int kind, const char* name) const {
  ResDesc* res = Find(kind, name);
  return res ? res->Share() : nullptr;
}

template <class Kind>
auto hgeResourceManager::Share(int kind, const char* name)
    -> std::shared_ptr<std::remove_pointer_t<decltype(std::declval<Kind&>().Get(nullptr))>> {
  ResDesc* res = Find(kind, name);
  // Get may load the object on first use.
  auto* object = res ? static_cast<Kind*>(res)->Get(this) : nullptr;
  if (!object) return nullptr;
  // The aliasing constructor: the result points at the object but shares ownership with the
  // entry's share, so a holder keeps what the entry loaded alive.
  return {res->Share(), object};
}

template <class Kind, class Handle, class LoadFile>
Handle hgeResourceManager::GetByFile(int kind, const char* name, int resgroup, LoadFile load) {
  if (!name) return Handle{};
  // A defined name wins over a file of the same name.
  if (ResDesc* res = Find(kind, name)) return static_cast<Kind*>(res)->Get(this);
  auto loaded = load();
  // A failed load adds nothing, so the next call tries the file again.
  if (loaded) {
    auto res = std::make_unique<Kind>(m_hge, name);
    res->resgroup = resgroup;
    // The entry keeps the name as its file name, which LoadSpriteAhead and GetStreamFileName read.
    res->params.filename = name;
    res->Adopt(std::move(loaded));
    return static_cast<Kind*>(Add(kind, std::move(res)))->Get(this);
  }
  return Handle{};
}

void* hgeResourceManager::GetResource(const char* name, int resgroup) {
  return GetByFile<RResource, void*>(RES_RESOURCE, name, resgroup,
                                     [&] { return m_hge->Resource_Load(name); });
}

HTEXTURE hgeResourceManager::GetTexture(const char* name, int resgroup) {
  return GetByFile<RTexture, HTEXTURE>(RES_TEXTURE, name, resgroup,
                                       [&] { return m_hge->Texture_Load(name); });
}

HEFFECT hgeResourceManager::GetEffect(const char* name, int resgroup) {
  return GetByFile<REffect, HEFFECT>(RES_EFFECT, name, resgroup,
                                     [&] { return m_hge->Effect_Load(name); });
}

HMUSIC hgeResourceManager::GetMusic(const char* name, int resgroup) {
  return GetByFile<RMusic, HMUSIC>(RES_MUSIC, name, resgroup,
                                   [&] { return m_hge->Music_Load(name); });
}

HSTREAM hgeResourceManager::GetStream(const char* name, int resgroup) {
  return GetByFile<RStream, HSTREAM>(RES_STREAM, name, resgroup,
                                     [&] { return m_hge->Stream_Load(name); });
}

std::shared_ptr<hgeStringTable> hgeResourceManager::GetStringTable(const char* name,
                                                                   int resgroup) {
  // Makes sure the entry exists, loading the file if needed, then hands out its object with the
  // entry's share.
  GetByFile<RStringTable, hgeStringTable*>(RES_STRTABLE, name, resgroup,
                                           [&] { return std::make_unique<hgeStringTable>(name); });
  return Share<RStringTable>(RES_STRTABLE, name);
}

hgeTextureShare hgeResourceManager::ShareTexture(const char* name, int resgroup) {
  // GetTexture creates the entry when a file of that name loads; the share then comes from that
  // entry.
  if (!GetTexture(name, resgroup)) return nullptr;
  ResDesc* res = Find(RES_TEXTURE, name);
  return res ? static_cast<RTexture*>(res)->ShareTexture(this) : nullptr;
}

hgeStreamShare hgeResourceManager::ShareStream(const char* name, int resgroup) {
  if (!GetStream(name, resgroup)) return nullptr;
  ResDesc* res = Find(RES_STREAM, name);
  return res ? static_cast<RStream*>(res)->ShareStream(this) : nullptr;
}

HTARGET hgeResourceManager::GetTarget(const char* name) {
  ResDesc* res = Find(RES_TARGET, name);
  // Targets come only from the script; there is no file fallback.
  return res ? static_cast<RTarget*>(res)->Get(this) : 0;
}

std::shared_ptr<hgeSprite> hgeResourceManager::GetSprite(const char* name) {
  return Share<RSprite>(RES_SPRITE, name);
}

void hgeResourceManager::LoadSpriteAhead(const char* name) {
  const auto* sprite = static_cast<const RSprite*>(Find(RES_SPRITE, name));
  // Nothing to do for an unknown sprite, one already made, or one without a texture name.
  if (!sprite || sprite->Made() || sprite->params.texture.empty()) return;
  // As GetTexture finds it: a texture the script defines, else a file of that name.
  const std::string& texture = sprite->params.texture;
  if (const auto* defined = static_cast<const RTexture*>(Find(RES_TEXTURE, texture.c_str()))) {
    // A defined texture is read ahead from its own file name, and only while not yet loaded.
    if (!defined->Loaded()) m_hge->Texture_LoadAhead(defined->params.filename.c_str());
    return;
  }
  m_hge->Texture_LoadAhead(texture.c_str());
}

std::shared_ptr<hgeAnimation> hgeResourceManager::GetAnimation(const char* name) {
  return Share<RAnimation>(RES_ANIMATION, name);
}

std::shared_ptr<hgeFont> hgeResourceManager::GetFont(const char* name) {
  return Share<RFont>(RES_FONT, name);
}

std::shared_ptr<hgeParticleSystem> hgeResourceManager::GetParticleSystem(const char* name) {
  return Share<RParticle>(RES_PARTICLE, name);
}

std::shared_ptr<hgeDistortionMesh> hgeResourceManager::GetDistortionMesh(const char* name) {
  return Share<RDistort>(RES_DISTORT, name);
}

const char* hgeResourceManager::GetStreamFileName(const char* name) {
  ResDesc* res = Find(RES_STREAM, name);
  // The pointer stays valid while the entry lives.
  return res ? static_cast<RStream*>(res)->params.filename.c_str() : nullptr;
}

void hgeResourceManager::ForEachResourceName(
    const std::function<void(const std::string&)>& visit) const {
  for (const ResourceList& list : m_lists)
    for (auto it = list.entries.rbegin(); it != list.entries.rend(); ++it) visit((*it)->name());
}
