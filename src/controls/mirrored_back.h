// The background of dialogs and hints: the picture holds the left half of the
// box, drawn stretched over it and mirrored over the right half.
#pragma once

#include <cstdint>

#include "hgerect.h"

class hgeSprite;

// box is the control's rectangle, offset its shake or shift added to each edge.
void RenderMirroredBack(hgeSprite& back, const hgeRect& box, const hgeRect& offset,
                        std::uint32_t color);
