// A sprite's quad as one of its Render calls laid it out, kept by the drawer:
// while the sprite and the call's arguments stay the same it is drawn again as
// it is. That spares laying out the corners and, above all, the engine reading
// back a quad the sprite has just written piece by piece. The quads drawn are
// the sprite's own, bit for bit; the sprite's quad is not laid out on a reuse.
#pragma once

#include <cstdint>
#include <cstring>

#include "hgesprite.h"

class KeptQuad {
 public:
  void Render(hgeSprite& sprite, float x, float y) {
    if (Keeps(sprite, kRender, x, y, 0.0f, 0.0f, 0.0f)) return sprite.RenderQuad(quad_);
    sprite.Render(x, y);
    Keep(sprite);
  }
  void RenderEx(hgeSprite& sprite, float x, float y, float rot, float hscale = 1.0f,
                float vscale = 0.0f) {
    if (Keeps(sprite, kRenderEx, x, y, rot, hscale, vscale)) return sprite.RenderQuad(quad_);
    sprite.RenderEx(x, y, rot, hscale, vscale);
    Keep(sprite);
  }
  void RenderStretch(hgeSprite& sprite, float x1, float y1, float x2, float y2) {
    if (Keeps(sprite, kRenderStretch, x1, y1, x2, y2, 0.0f)) return sprite.RenderQuad(quad_);
    sprite.RenderStretch(x1, y1, x2, y2);
    Keep(sprite);
  }
  // The next call lays the quad out anew.
  void Forget() { sprite_ = nullptr; }

 private:
  enum Call : std::uint32_t { kRender, kRenderEx, kRenderStretch };

  static std::uint32_t Bits(float f) {
    std::uint32_t bits;
    std::memcpy(&bits, &f, sizeof bits);
    return bits;
  }
  // Compared by their bits: a NaN argument is kept like any other, and -0 is
  // not taken for 0 (the corners would differ in sign). Word by word in
  // registers: a key built in memory and compared whole would be read back
  // across its separate stores, which stalls.
  bool Keeps(const hgeSprite& sprite, Call call, float a, float b, float c, float d, float e) {
    const std::uint32_t ba = Bits(a), bb = Bits(b), bc = Bits(c), bd = Bits(d), be = Bits(e);
    const std::uint32_t differs = (call ^ key_[0]) | (ba ^ key_[1]) | (bb ^ key_[2]) |
                                  (bc ^ key_[3]) | (bd ^ key_[4]) | (be ^ key_[5]);
    if (differs == 0 && &sprite == sprite_ && sprite.Version() == version_) return true;
    sprite_ = nullptr;  // until laid out, should the call throw
    key_[0] = call;
    key_[1] = ba;
    key_[2] = bb;
    key_[3] = bc;
    key_[4] = bd;
    key_[5] = be;
    return false;
  }
  void Keep(const hgeSprite& sprite) {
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
