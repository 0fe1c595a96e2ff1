/*
 * Maps a screen point into the texture of a sprite or animation frame and asks the engine whether
 * that texel is transparent. TestPointOnAnimation builds a temporary sprite for the current frame
 * and passes it to TestPointOnSprite. That function undoes position, rotation and scale, adds the
 * hot spot, offsets by the sprite's texture rectangle and ends in IsTexelTransparent.
 */
#include "core/pixel_hit_test.h"

#include <cmath>

#include "core/debug.h"
#include "hge_engine_ref.h"
#include "hgeanim.h"
#include "hgesprite.h"
#include "core/math_2d.h"

bool IsTexelTransparent(HTEXTURE texture, const hgeVector* point) {
  // A null input or an absent engine answers "not transparent".
  if (!texture || !point) return false;
  hgeEngineRef hge;
  if (!hge) return false;
  const int width = hge->Texture_GetWidth(texture, true);
  const int height = hge->Texture_GetHeight(texture, true);
  // The test is written as a negated conjunction so that a NaN coordinate fails it.
  if (!(point->x >= 0.0f && point->x < static_cast<float>(width) && point->y >= 0.0f &&
        point->y < static_cast<float>(height)))
    return false;
  const int x = static_cast<int>(point->x);
  const int y = static_cast<int>(point->y);
  bool transparent = false;
  if (!hge->Texture_IsTexelTransparent(texture, x, y, &transparent))
    throw crush_exception("src\\common.cpp", 662, "can't lock texture.");
  return transparent;
}

bool IsSpriteTexelTransparent(hgeSprite* sprite, const hgeVector* origin, const hgeVector* point) {
  if (!sprite || !origin || !point) return false;
  const hgeVector local = *point - *origin;
  return IsTexelTransparent(sprite->GetTexture(), &local);
}

bool TestPointOnSpriteXY(float x, float y, hgeSprite* sprite, const hgeVector* position,
                         float scaleX, float scaleY, float rotation) {
  if (!sprite || !position) return false;
  // ToLocalXY divides by each scale, so a zero scale is rejected before that happens.
  if (scaleX == 0.0f || scaleY == 0.0f) return false;
  float hotX = 0.0f;
  float hotY = 0.0f;
  sprite->GetHotSpot(&hotX, &hotY);
  const hgeVector local =
      ToLocalXY(position->x, position->y, scaleX, scaleY, rotation, hgeVector(x, y)) +
      hgeVector(hotX, hotY);
  // NaN and huge values fail these tests before any conversion to int.
  if (!(local.x > -1.0f && local.x < sprite->GetWidth() && local.y > -1.0f &&
        local.y < sprite->GetHeight()))
    return false;
  const int ix = static_cast<int>(local.x);
  const int iy = static_cast<int>(local.y);
  if (ix < 0 || iy < 0) return false;
  float tx, ty, tw, th;
  sprite->GetTextureRect(&tx, &ty, &tw, &th);
  // The sprite's pixel plus the origin of its texture rectangle gives the texel in the whole
  // texture.
  const hgeVector texel(static_cast<float>(ix) + tx, static_cast<float>(iy) + ty);
  // A point counts as a hit when its texel is not transparent.
  return !IsTexelTransparent(sprite->GetTexture(), &texel);
}

bool TestPointOnSprite(float x, float y, hgeSprite* sprite, const hgeVector* position, float scale,
                       float rotation) {
  return TestPointOnSpriteXY(x, y, sprite, position, scale, scale, rotation);
}

bool TestPointOnAnimation(float x, float y, hgeAnimation* animation, const hgeVector* position,
                          float scale, float rotation) {
  if (!animation || !animation->GetTexture()) return false;
  hgeEngineRef hge;
  if (!hge) return false;
  float tx, ty, w, h;
  animation->GetTextureRect(&tx, &ty, &w, &h);
  const int frameWidth = static_cast<int>(w);
  // A zero frame width or frame count would divide by zero below.
  if (frameWidth <= 0 || animation->GetFrames() <= 0) return false;
  const float textureWidth = static_cast<float>(hge->Texture_GetWidth(animation->GetTexture(), true));
  const int columns = static_cast<int>(textureWidth) / frameWidth;
  // The modulo keeps the frame index within the frame count.
  int n = animation->GetFrame() % animation->GetFrames();
  float fx = static_cast<float>(n) * w + tx;
  float fy = ty;
  // Frames run left to right from (tx, ty) and wrap onto later rows that start at x 0. For
  // example, texture 256, w 64, tx 128 and n 3 give fx 320 > 192, so n becomes 3 - 2 = 1, fx
  // becomes 64 and fy becomes ty + h.
  if (fx > textureWidth - w) {
    // columns is 0 when the texture is narrower than one frame, and the modulo below would then
    // divide by zero.
    if (columns <= 0) return false;
    n -= static_cast<int>(textureWidth - tx) / frameWidth;
    fx = static_cast<float>(n % columns) * w;
    fy = ty + static_cast<float>(n / columns + 1) * h;
  }
  hgeSprite frame(animation->GetTexture(), fx, fy, w, h);
  // Zeroing the hot spot measures the point from the frame's top-left corner.
  frame.SetHotSpot(0.0f, 0.0f);
  return TestPointOnSprite(x, y, &frame, position, scale, rotation);
}
