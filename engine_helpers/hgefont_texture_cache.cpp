#include "hgefont_texture_cache.h"

#include <map>
#include <utility>

namespace {

struct CachedTexture {
  HTEXTURE texture = 0;
  int references = 0;
};

// Ordered by the mipmap flag first, then by the path.
using CacheKey = std::pair<bool, std::string>;

// Never destroyed: a font held by a static object (the system font) releases
// its texture in that object's destructor, which exit() may run after this
// cache's own would have run.
std::map<CacheKey, CachedTexture>& Cache() {
  static auto* const cache = new std::map<CacheKey, CachedTexture>;
  return *cache;
}

}  // namespace

HTEXTURE FontTextureAcquire(const std::string& path, bool mipmap) {
  CachedTexture& entry = Cache()[CacheKey(mipmap, path)];
  if (++entry.references == 1) {
    if (HGE* hge = hgeCreate(HGE_VERSION)) {
      entry.texture = hge->Texture_Load(path.c_str(), 0, mipmap);
      hge->Release();
    }
  }
  return entry.texture;
}

void FontTextureRelease(const std::string& path, bool mipmap) {
  auto& cache = Cache();
  auto it = cache.find(CacheKey(mipmap, path));
  if (it == cache.end()) return;
  if (--it->second.references > 0) return;
  if (it->second.texture) {
    if (HGE* hge = hgeCreate(HGE_VERSION)) {
      hge->Texture_Free(it->second.texture);
      hge->Release();
    }
  }
  cache.erase(it);
}
