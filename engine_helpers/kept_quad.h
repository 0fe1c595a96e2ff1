// A sprite's quad as one of its Render calls laid it out, kept by the drawer:
// while the sprite and the call's arguments stay the same it is drawn again as
// it is. That spares laying out the corners and, above all, the engine reading
// back a quad the sprite has just written piece by piece. The quads drawn are
// the sprite's own, bit for bit; the sprite's quad is not laid out on a reuse.
#pragma once

#include <cstdint>
#include <cstring>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "hgesprite.h"

class KeptQuad {
 public:
  void Render(hgeSprite& sprite, float x, float y) {
    if (Keeps(sprite, kRender, x, y, 0.0f, 0.0f, 0.0f)) return sprite.RenderQuad(quad_);
    LayOut(sprite, kRender, x, y, 0.0f, 0.0f, 0.0f);
  }
  void RenderEx(hgeSprite& sprite, float x, float y, float rot, float hscale = 1.0f,
                float vscale = 0.0f) {
    if (Keeps(sprite, kRenderEx, x, y, rot, hscale, vscale)) return sprite.RenderQuad(quad_);
    LayOut(sprite, kRenderEx, x, y, rot, hscale, vscale);
  }
  void RenderStretch(hgeSprite& sprite, float x1, float y1, float x2, float y2) {
    if (Keeps(sprite, kRenderStretch, x1, y1, x2, y2, 0.0f)) return sprite.RenderQuad(quad_);
    LayOut(sprite, kRenderStretch, x1, y1, x2, y2, 0.0f);
  }
  // The next call lays the quad out anew.
  void Forget() { sprite_ = nullptr; }
  // The quad was laid out from this sprite and the sprite has not changed
  // since, whatever the call's arguments.
  bool Holds(const hgeSprite& sprite) const {
    return &sprite == sprite_ && sprite.Version() == version_;
  }

 private:
  enum Call : std::uint32_t { kRender, kRenderEx, kRenderStretch };

  static std::uint32_t Bits(float f) {
    std::uint32_t bits;
    std::memcpy(&bits, &f, sizeof bits);
    return bits;
  }
  // Compared by their bits: a NaN argument is kept like any other, and -0 is
  // not taken for 0 (the corners would differ in sign). In registers: a key
  // built in memory and compared whole would be read back across its
  // separate stores, which stalls.
  bool Keeps(const hgeSprite& sprite, Call call, float a, float b, float c, float d, float e) {
#if defined(__SSE2__)
    // The first four arguments at once, as most calls are stretches.
    const __m128i args = _mm_castps_si128(_mm_setr_ps(a, b, c, d));
    const __m128i kept = _mm_loadu_si128(reinterpret_cast<const __m128i*>(&key_[1]));
    return _mm_movemask_epi8(_mm_cmpeq_epi32(args, kept)) == 0xFFFF &&
           ((call ^ key_[0]) | (Bits(e) ^ key_[5])) == 0 && Holds(sprite);
#else
    return ((call ^ key_[0]) | (Bits(a) ^ key_[1]) | (Bits(b) ^ key_[2]) | (Bits(c) ^ key_[3]) |
            (Bits(d) ^ key_[4]) | (Bits(e) ^ key_[5])) == 0 &&
           Holds(sprite);
#endif
  }
  // Apart, so that the arguments are split out of their registers only here.
  __attribute__((noinline)) void LayOut(hgeSprite& sprite, Call call, float a, float b, float c,
                                        float d, float e) {
    sprite_ = nullptr;  // until laid out, should the call throw
    key_[0] = call;
    key_[1] = Bits(a);
    key_[2] = Bits(b);
    key_[3] = Bits(c);
    key_[4] = Bits(d);
    key_[5] = Bits(e);
    switch (call) {
      case kRender: sprite.Render(a, b); break;
      case kRenderEx: sprite.RenderEx(a, b, c, d, e); break;
      case kRenderStretch: sprite.RenderStretch(a, b, c, d); break;
    }
    quad_ = sprite.GetQuad();
    sprite_ = &sprite;
    version_ = sprite.Version();
  }

  const hgeSprite* sprite_ = nullptr;
  std::uint32_t version_ = 0;
  static constexpr int kKeyWords = 6;
  std::uint32_t key_[kKeyWords] = {};
  hgeQuad quad_{};
};
