/*
 * Draws one sprite twice over a box, once as it is on the left half and once mirrored on the right
 * half.
 */
#include "controls/mirrored_back.h"

#include "hgesprite.h"

void RenderMirroredBack(hgeSprite& back, const hgeRect& box, const hgeRect& offset,
                        std::uint32_t color) {
  const float half = (box.x2 - box.x1) * 0.5f;
  back.SetColor(color);
  back.RenderStretch(box.x1 + offset.x1, box.y1 + offset.y1, box.x2 - half + offset.x2,
                     box.y2 + offset.y2);
  back.SetFlip(true, false, false);
  back.RenderStretch(box.x1 + half + offset.x1, box.y1 + offset.y1, box.x2 + offset.x2,
                     box.y2 + offset.y2);
  // The flip is undone so later draws of the same sprite come out unmirrored.
  back.SetFlip(false, false, false);
}
