/*
 * Draws a sprite stretched over a control's rect, shifted edge by edge by an offset rect, either
 * directly or through a kept quad. Also tests whether a point lands on the stretched picture's
 * texels.
 */
#include "controls/stretched_picture.h"

#include "core/pixel_hit_test.h"
#include "hgesprite.h"
#include "hgevector.h"
#include "kept_quad.h"

void RenderStretchedPicture(hgeSprite* picture, std::uint32_t color, const hgeRect& rect,
                            const hgeRect& offset) {
  if (!picture) return;
  picture->SetColor(color);
  picture->RenderStretch(rect.x1 + offset.x1, rect.y1 + offset.y1, rect.x2 + offset.x2,
                         rect.y2 + offset.y2);
}

void RenderStretchedPicture(hgeSprite* picture, std::uint32_t color, const hgeRect& rect,
                            const hgeRect& offset, KeptQuad& kept) {
  if (!picture) return;
  picture->SetColor(color);  // an unchanged colour leaves the sprite's version
  kept.RenderStretch(*picture, rect.x1 + offset.x1, rect.y1 + offset.y1, rect.x2 + offset.x2,
                     rect.y2 + offset.y2);
}

bool HitsStretchedPicture(hgeSprite* picture, const hgeRect& rect, float x, float y) {
  // Unlike the drawing functions, this one needs a non-null picture.
  const float w = picture->GetWidth();
  const float h = picture->GetHeight();
  if (!(w > 0.0f) || !(h > 0.0f)) return rect.TestPoint(x, y);
  const hgeVector position(rect.x1, rect.y1);
  // The scale is rect size over picture size: a 64-wide picture over a 128-wide rect is scaled by
  // 2.
  return TestPointOnSpriteXY(x, y, picture, &position, (rect.x2 - rect.x1) / w,
                             (rect.y2 - rect.y1) / h, 0.0f);
}
