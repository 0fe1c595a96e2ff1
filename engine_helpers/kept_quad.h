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
    Draw(sprite, kRender, Pack(x, y, 0.0f, 0.0f), 0.0f);
  }
  void RenderEx(hgeSprite& sprite, float x, float y, float rot, float hscale = 1.0f,
                float vscale = 0.0f) {
    Draw(sprite, kRenderEx, Pack(x, y, rot, hscale), vscale);
  }
  void RenderStretch(hgeSprite& sprite, float x1, float y1, float x2, float y2) {
    Draw(sprite, kRenderStretch, Pack(x1, y1, x2, y2), 0.0f);
  }
  // The next call lays the quad out anew.
  void Forget() { sprite_ = nullptr; }
  // For a drawer that counts the changes of what it passes and so need not
  // compare the arguments: the quad kept was laid out from this sprite as it
  // stands. Redraw then draws it again.
  bool Holds(const hgeSprite& sprite) const {
    return &sprite == sprite_ && sprite.Version() == version_;
  }
  void Redraw() const { sprite_->RenderQuad(quad_); }
  // The quad last drawn; while Holds, the one the next call would draw.
  const hgeQuad& Quad() const { return quad_; }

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
#if defined(__SSE2__)
  // The first four arguments travel as one register: a reuse compares them
  // at once and splits nothing out (most calls are stretches).
  using Four = __m128;
  static Four Pack(float a, float b, float c, float d) { return _mm_setr_ps(a, b, c, d); }
  static void Unpack(Four four, float out[4]) { _mm_storeu_ps(out, four); }
  bool SameFour(Four four) const {
    const __m128i kept = _mm_loadu_si128(reinterpret_cast<const __m128i*>(&key_[1]));
    return _mm_movemask_epi8(_mm_cmpeq_epi32(_mm_castps_si128(four), kept)) == 0xFFFF;
  }
#else
  struct Four {
    float v[4];
  };
  static Four Pack(float a, float b, float c, float d) { return Four{{a, b, c, d}}; }
  static void Unpack(Four four, float out[4]) { std::memcpy(out, four.v, sizeof four.v); }
  bool SameFour(Four four) const {
    return ((Bits(four.v[0]) ^ key_[1]) | (Bits(four.v[1]) ^ key_[2]) |
            (Bits(four.v[2]) ^ key_[3]) | (Bits(four.v[3]) ^ key_[4])) == 0;
  }
#endif
  bool Keeps(const hgeSprite& sprite, Call call, Four four, float e) const {
    return SameFour(four) && ((call ^ key_[0]) | (Bits(e) ^ key_[5])) == 0 && Holds(sprite);
  }
  void Draw(hgeSprite& sprite, Call call, Four four, float e) {
    if (Keeps(sprite, call, four, e)) return sprite.RenderQuad(quad_);
    LayOut(sprite, call, four, e);
  }
  // Apart and out of line: only here are the arguments split out.
  __attribute__((noinline)) void LayOut(hgeSprite& sprite, Call call, Four four, float e) {
    float a[4];
    Unpack(four, a);
    sprite_ = nullptr;  // until laid out, should the call throw
    key_[0] = call;
    for (int i = 0; i < 4; ++i) key_[i + 1] = Bits(a[i]);
    key_[5] = Bits(e);
    switch (call) {
      case kRender: sprite.Render(a[0], a[1]); break;
      case kRenderEx: sprite.RenderEx(a[0], a[1], a[2], a[3], e); break;
      case kRenderStretch: sprite.RenderStretch(a[0], a[1], a[2], a[3]); break;
    }
    quad_ = sprite.GetQuad();
    sprite_ = &sprite;
    version_ = sprite.Version();
  }

  // Holds and Redraw read only the first three.
  const hgeSprite* sprite_ = nullptr;
  std::uint32_t version_ = 0;
  hgeQuad quad_{};
  static constexpr int kKeyWords = 6;
  std::uint32_t key_[kKeyWords] = {};
};
