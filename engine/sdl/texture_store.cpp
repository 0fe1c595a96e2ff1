/*
 * Keeps textures in a map keyed by ids from a counter. Each holds a CPU copy of its texels and the
 * bookkeeping for its GL copy, which the renderer's callbacks release and read back. Create,
 * Decode and Adopt add a texture marked dirty whole, so its first draw uploads all of it. Lock and
 * Unlock open the texels, first reading dropped ones back from the device, and widen the dirty
 * region for writes. A loaded picture lets its texels go once nothing is dirty and no lock is
 * open, keeping a one-bit mask for hit tests.
 */
#include "sdl/texture_store.h"

#include <algorithm>
#include <cstring>


namespace engine {

// Grows the dirty rectangle to the box around the old one and the new. An empty old region is
// replaced outright, or its zeros would pull the box to the origin. Example: dirty (10,10)-(20,20)
// plus MarkDirty(0,5,4,4) gives (0,5)-(20,20).
void Texture::MarkDirty(int left, int top, int w, int h) {
  if (!Dirty()) {
    dirtyLeft = left;
    dirtyTop = top;
    dirtyRight = left + w;
    dirtyBottom = top + h;
    return;
  }
  dirtyLeft = std::min(dirtyLeft, left);
  dirtyTop = std::min(dirtyTop, top);
  dirtyRight = std::max(dirtyRight, left + w);
  dirtyBottom = std::max(dirtyBottom, top + h);
}

void Texture::DropTexelsIfDone() {
  if (!dropsTexels || texelsDropped || !glName || Dirty() || Locked() || texels.empty()) return;
  // The mask is rebuilt only when a write lock has made it stale. A texture read back for reading
  // and dropped again keeps its mask.
  if (!opaqueCurrent) {
    opaqueCurrent = true;
    // Words a row: a width of 100 gives (100+63)/64 = 2. Texel x is bit x&63 of word x>>6, so
    // texel 70 is bit 6 of word 1.
    const std::size_t words = (static_cast<std::size_t>(width) + 63) / 64;
    opaque.assign(words * static_cast<std::size_t>(height), 0u);
    for (int y = 0; y < height; ++y) {
      const std::uint32_t* row = &texels[static_cast<std::size_t>(y) * width];
      std::uint64_t* bits = &opaque[static_cast<std::size_t>(y) * words];
      for (int x = 0; x < width; ++x)
        if (row[x] >> 24) bits[x >> 6] |= std::uint64_t{1} << (x & 63);
    }
  }
  // Swapping with an empty buffer gives the memory back, which clear would not.
  TexelBuffer().swap(texels);
  texelsDropped = true;
}

bool Texture::Transparent(int x, int y) const {
  // No bounds check here; TexelTransparent checks first.
  if (!texelsDropped) return (texels[static_cast<std::size_t>(y) * width + x] >> 24) == 0;
  const std::size_t words = (static_cast<std::size_t>(width) + 63) / 64;
  return !((opaque[static_cast<std::size_t>(y) * words + (x >> 6)] >> (x & 63)) & 1u);
}

int TextureStore::Allocated(int size) const {
  // With padding, the least power of two at or above the size: 300 gives 512, 256 stays 256.
  if (!m_pad) return size;
  int p = 1;
  while (p < size) p <<= 1;
  return p;
}

HTEXTURE TextureStore::Create(int width, int height, const std::string& name, bool cleared) {
  // Handle 0 means failure, and no texture gets it, since ids start at 1.
  if (width <= 0 || height <= 0 || width > 16384 || height > 16384) return 0;
  Texture t;
  t.imageWidth = width;
  t.imageHeight = height;
  t.width = Allocated(width);
  t.height = Allocated(height);
  const std::size_t count = static_cast<std::size_t>(t.width) * t.height;
  if (cleared) {
    t.texels.assign(count, 0u);
  } else {
    // Only the padding is zeroed: columns past the image in each image row, then every row from
    // height on. For 300x200 in 512x256 that is columns 300..511 of rows 0..199, and all of rows
    // 200..255.
    t.texels.resize(count);
    for (int y = 0; y < height && t.width > width; ++y)
      std::fill_n(&t.texels[static_cast<std::size_t>(y) * t.width + width], t.width - width, 0u);
    std::fill(t.texels.begin() + static_cast<std::ptrdiff_t>(height) * t.width, t.texels.end(),
              0u);
  }
  t.name = name;
  t.MarkDirty(0, 0, t.width, t.height);
  const HTEXTURE id = m_nextId++;
  m_textures.emplace(id, std::move(t));
  return id;
}

HTEXTURE TextureStore::Decode(const void* data, std::size_t size, const std::string& name) {
  return Adopt(DecodeImage(data, size, name, m_pad), name);
}

HTEXTURE TextureStore::Adopt(DecodedImage image, const std::string& name) {
  m_decodeError.clear();
  // Cleared on every call, so DecodeError speaks only of the last one.
  if (!image.ok()) {
    m_decodeError = image.error;
    return 0;
  }
  Texture t;
  t.width = image.width;
  t.height = image.height;
  t.imageWidth = image.imageWidth;
  t.imageHeight = image.imageHeight;
  t.texels = std::move(image.texels);
  t.dropsTexels = true;
  t.name = name;
  t.MarkDirty(0, 0, t.width, t.height);
  const HTEXTURE id = m_nextId++;
  m_textures.emplace(id, std::move(t));
  return id;
}

void TextureStore::Free(HTEXTURE tex) {
  auto it = m_textures.find(tex);
  if (it == m_textures.end()) return;
  if (it->second.glName && m_glRelease) m_glRelease(it->second);
  // The cache would otherwise point into the erased element.
  if (m_lastId == tex) {
    m_lastId = 0;
    m_last = nullptr;
  }
  m_textures.erase(it);
}

Texture* TextureStore::Find(HTEXTURE tex) {
  // m_lastId 0 means nothing is cached, so handle 0 never hits.
  if (tex == m_lastId && tex != 0) return m_last;
  auto it = m_textures.find(tex);
  if (it == m_textures.end()) return nullptr;
  m_lastId = tex;
  m_last = &it->second;
  return m_last;
}

int TextureStore::Width(HTEXTURE tex, bool original) {
  const Texture* t = Find(tex);
  return t ? (original ? t->imageWidth : t->width) : 0;
}

int TextureStore::Height(HTEXTURE tex, bool original) {
  const Texture* t = Find(tex);
  return t ? (original ? t->imageHeight : t->height) : 0;
}

std::uint32_t* TextureStore::Lock(HTEXTURE tex, bool readOnly, int left, int top, int width,
                                  int height) {
  Texture* t = Find(tex);
  if (!t) return nullptr;
  // A width and height of 0 lock the whole allocated texture.
  if (width == 0 && height == 0) {
    left = top = 0;
    width = t->width;
    height = t->height;
  }
  // Subtracted, not added: a far edge past the int range would wrap round.
  if (left < 0 || top < 0 || width <= 0 || height <= 0 || width > t->width - left ||
      height > t->height - top)
    return nullptr;
  if (t->texelsDropped) {
    // Sized first so the read-back fills width * height texels. On failure the memory is given
    // back and the texture stays dropped.
    t->texels.resize(static_cast<std::size_t>(t->width) * t->height);
    if (!m_glReadBack || !m_glReadBack(*t)) {
      TexelBuffer().swap(t->texels);
      return nullptr;
    }
    t->texelsDropped = false;
  }
  // Read-only locks count too, which keeps DropTexelsIfDone from freeing texels under a pointer
  // still in use.
  ++t->locks;
  if (!readOnly) {
    if (!t->writePending) {
      t->writePending = true;
      t->writeLeft = left;
      t->writeTop = top;
      t->writeRight = left + width;
      t->writeBottom = top + height;
    } else {
      t->writeLeft = std::min(t->writeLeft, left);
      t->writeTop = std::min(t->writeTop, top);
      t->writeRight = std::max(t->writeRight, left + width);
      t->writeBottom = std::max(t->writeBottom, top + height);
    }
  }
  // Points at the region's top-left texel; rows still step by t->width.
  return &t->texels[static_cast<std::size_t>(top) * t->width + left];
}

void TextureStore::Unlock(HTEXTURE tex) {
  Texture* t = Find(tex);
  if (!t || !t->Locked()) return;
  --t->locks;
  // Each unlock marks the whole pending write region dirty and makes the mask stale. The region is
  // forgotten only when the last lock closes.
  if (t->writePending) {
    t->MarkDirty(t->writeLeft, t->writeTop, t->writeRight - t->writeLeft,
                 t->writeBottom - t->writeTop);
    t->opaqueCurrent = false;
    if (!t->Locked()) t->writePending = false;
    return;
  }
  // Read back for readers and unchanged: the device still holds them.
  t->DropTexelsIfDone();
}

bool TextureStore::TexelTransparent(HTEXTURE tex, int x, int y, bool* transparent) {
  const Texture* t = Find(tex);
  // On false, *transparent is left as it was.
  if (!t || x < 0 || y < 0 || x >= t->width || y >= t->height) return false;
  *transparent = t->Transparent(x, y);
  return true;
}

void TextureStore::TakeBackTexels() {
  for (auto& entry : m_textures) {
    Texture& t = entry.second;
    if (!t.texelsDropped) continue;
    t.texels.resize(static_cast<std::size_t>(t.width) * t.height);
    // Unreadable: transparent, as a texture the device lost.
    if (!m_glReadBack || !m_glReadBack(t)) std::fill(t.texels.begin(), t.texels.end(), 0u);
    t.texelsDropped = false;
  }
}

void TextureStore::ForgetGlNames() {
  for (auto& entry : m_textures) {
    Texture& t = entry.second;
    // Names are zeroed without m_glRelease: the context that owned them is gone.
    t.glName = 0;
    t.MarkDirty(0, 0, t.width, t.height);
  }
}

void TextureStore::LogLoaded(bool bySize, bool byUglySize) {
  struct Row {
    const Texture* t;
    std::size_t size, ugly;
  };
  std::vector<Row> rows;
  std::size_t total = 0;
  for (const auto& entry : m_textures) {
    const Texture& t = entry.second;
    if (t.ahead) continue;  // not loaded yet
    // Image bytes against allocated bytes, at 4 a texel: 300x200 padded to 512x256 gives 240000
    // and 524288. The total sums the allocated size.
    const std::size_t size = static_cast<std::size_t>(t.imageWidth) * t.imageHeight * 4;
    const std::size_t ugly = static_cast<std::size_t>(t.width) * t.height * 4;
    rows.push_back({&t, size, ugly});
    total += ugly;
  }
  // Allocated size comes first when asked, then image size, and the name breaks ties. With both
  // false, the rows sort by name.
  std::sort(rows.begin(), rows.end(), [&](const Row& a, const Row& b) {
    if (byUglySize && a.ugly != b.ugly) return a.ugly > b.ugly;
    if (bySize && a.size != b.size) return a.size > b.size;
    return a.t->name < b.t->name;
  });
  m_log("Loaded textures: " + std::to_string(rows.size()) + ", " + std::to_string(total) +
        " bytes");
  for (const Row& row : rows) {
    m_log(row.t->name + " " + std::to_string(row.t->imageWidth) + "x" +
          std::to_string(row.t->imageHeight) + " size " + std::to_string(row.size) +
          " ugly_size " + std::to_string(row.ugly));
  }
}

}  // namespace engine
