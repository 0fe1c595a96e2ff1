// Textures: a CPU copy of the texels (0xAARRGGBB) and the GL copy, which the
// renderer makes and refreshes when the texture is drawn (or uploaded ahead).
// A loaded picture lets its CPU copy go once the device holds all of it: on
// a software renderer the device's copy is memory too, and keeping both
// would hold every picture twice. It keeps a bit a texel (alpha 0 or not)
// for hit tests; a lock reads the texels back from the device. Pictures the
// program makes (video pictures, atlases, targets) keep their copy: they are
// written through locks. Handles are ids from a counter that never repeats
// within a run, so a freed handle stays stale for good.
#pragma once

#include <hge.h>

#include <cstdint>
#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

#include "sdl/image_decode.h"

namespace engine {

struct Texture {
  int width = 0, height = 0;                  // allocated size
  int imageWidth = 0, imageHeight = 0;        // the image's own size
  TexelBuffer texels;                         // width * height, row pitch = width
  std::string name;
  unsigned int glName = 0;
  bool glFilter = false;                      // the filter glName was set up with
  // Drawn whole and stretched (a video picture, a target): the edge texels
  // repeat outward rather than blend with the opposite edge.
  bool clampToEdge = false;
  // Region to upload before the next draw; empty when the GL copy is current.
  int dirtyLeft = 0, dirtyTop = 0, dirtyRight = 0, dirtyBottom = 0;
  // Decoded ahead of its Texture_Load: no caller has its handle yet.
  bool ahead = false;
  // A loaded picture: its CPU copy goes once the device holds all of it.
  bool dropsTexels = false;
  // texels is empty; the device holds them.
  bool texelsDropped = false;
  // Made when the CPU copy goes: a bit a texel, set where alpha is not 0,
  // rows of width bits; current until a lock writes the texels.
  std::vector<std::uint64_t> opaque;
  bool opaqueCurrent = false;
  // Locks open now. Locks of one texture may nest: the texels stay until
  // the last one closes, or an outer lock's pointer would dangle.
  int locks = 0;
  // The region read-write locks opened since none was open: it reaches the
  // device (and the mask) at every unlock, since the caller cannot say
  // which lock an unlock closes.
  bool writePending = false;
  int writeLeft = 0, writeTop = 0, writeRight = 0, writeBottom = 0;

  bool Locked() const { return locks > 0; }

  bool Dirty() const { return dirtyRight > dirtyLeft && dirtyBottom > dirtyTop; }
  void MarkDirty(int left, int top, int w, int h);
  // Lets the CPU copy go when the texture may and the device holds all of
  // it (a GL name, nothing dirty, no lock open).
  void DropTexelsIfDone();
  // Alpha 0 at (x, y), inside the allocated size, from the texels or the mask.
  bool Transparent(int x, int y) const;
};

class TextureStore {
 public:
  using LogSink = std::function<void(const std::string&)>;
  using GlRelease = std::function<void(const Texture&)>;
  explicit TextureStore(LogSink log) : m_log(std::move(log)) {}

  // Test mode: sizes round up to powers of two; the image sits at the top
  // left and the padding is transparent.
  void SetPowerOfTwoPadding(bool pad) { m_pad = pad; }
  // Called for each texture freed while it has a GL name (a context is up).
  void SetGlRelease(GlRelease release) { m_glRelease = std::move(release); }
  // Fills a texture's texels (sized width * height) from its GL copy; false
  // when it cannot.
  using GlReadBack = std::function<bool(Texture&)>;
  void SetGlReadBack(GlReadBack readBack) { m_glReadBack = std::move(readBack); }

  // Transparent texels; with cleared false the picture's own texels are left
  // for a maker that writes every one of them before the first draw (the
  // padding is cleared all the same).
  HTEXTURE Create(int width, int height, const std::string& name = {}, bool cleared = true);
  // Decodes PNG, JPEG, BMP or TGA; the name's extension picks TGA, which has
  // no signature. 0 when the bytes are no image; DecodeError then says why.
  HTEXTURE Decode(const void* data, std::size_t size, const std::string& name);
  // A picture decoded elsewhere (DecodeImage with this store's padding), its
  // texels taken over as they are; 0 when it failed, DecodeError saying why.
  HTEXTURE Adopt(DecodedImage image, const std::string& name);
  bool PowerOfTwoPadding() const { return m_pad; }
  const std::string& DecodeError() const { return m_decodeError; }
  void Free(HTEXTURE tex);
  Texture* Find(HTEXTURE tex);
  template <class Visit>
  void ForEach(Visit visit) {
    for (auto& entry : m_textures) visit(entry.second);
  }

  int Width(HTEXTURE tex, bool original);
  int Height(HTEXTURE tex, bool original);
  std::uint32_t* Lock(HTEXTURE tex, bool readOnly, int left, int top, int width, int height);
  void Unlock(HTEXTURE tex);
  // False for a stale handle or a point outside the allocated size.
  bool TexelTransparent(HTEXTURE tex, int x, int y, bool* transparent);

  // Before the GL copies go with their context: the texels they alone hold
  // are read back.
  void TakeBackTexels();
  // The GL copies are gone with their context: each texture uploads anew.
  void ForgetGlNames();
  void LogLoaded(bool bySize, bool byUglySize);

 private:
  int Allocated(int size) const;

  LogSink m_log;
  GlRelease m_glRelease;
  GlReadBack m_glReadBack;
  std::string m_decodeError;
  bool m_pad = false;
  std::uint32_t m_nextId = 1;
  std::unordered_map<HTEXTURE, Texture> m_textures;
  // The texture found last: hit tests lock one texture many times a frame.
  // Elements of the map keep their address until erased.
  HTEXTURE m_lastId = 0;
  Texture* m_last = nullptr;
};

}  // namespace engine
