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
  // For a drawer that counts the changes of what it passes and so need not
  // compare the arguments: the quad kept was laid out from this sprite as it
  // stands. Redraw then draws it again.
  bool Holds(const hgeSprite& sprite) const {
    return &sprite == sprite_ && sprite.Version() == version_;
  }
  void Redraw() const { sprite_->RenderQuad(quad_); }

 private:
  enum Call : std::uint32_t { kRender, kRenderEx, kRenderStretch };
  struct Key {
    std::uint32_t call;
    float args[5];
  };

  // Compared by their bits: a NaN argument is kept like any other, and -0 is
  // not taken for 0 (the corners would differ in sign).
  bool Keeps(const hgeSprite& sprite, Call call, float a, float b, float c, float d, float e) {
    const Key key{call, {a, b, c, d, e}};
    if (&sprite == sprite_ && sprite.Version() == version_ &&
        std::memcmp(&key, &key_, sizeof key) == 0)
      return true;
    sprite_ = nullptr;  // until laid out, should the call throw
    key_ = key;
    return false;
  }
  void Keep(const hgeSprite& sprite) {
    quad_ = sprite.GetQuad();
    sprite_ = &sprite;
    version_ = sprite.Version();
  }

  // The redraw reads the first three; the key only on a miss.
  const hgeSprite* sprite_ = nullptr;
  std::uint32_t version_ = 0;
  hgeQuad quad_{};
  Key key_{};
};
