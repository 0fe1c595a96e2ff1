// Pictures that controls stretch over their rectangle.
#pragma once

#include <cstdint>

#include "hgerect.h"

class hgeSprite;
class KeptQuad;

// Draws the picture (if any) in that colour over rect moved by the offset
// rect, edge by edge.
void RenderStretchedPicture(hgeSprite* picture, std::uint32_t color, const hgeRect& rect,
                            const hgeRect& offset);
// The same through the drawer's kept quad (see KeptQuad): what it draws is
// the same quad.
void RenderStretchedPicture(hgeSprite* picture, std::uint32_t color, const hgeRect& rect,
                            const hgeRect& offset, KeptQuad& kept);
// Is (x, y) on an opaque texel of the picture stretched over rect, its hot
// spot placed at the top-left corner? A picture without size is no mask:
// then the rectangle decides.
bool HitsStretchedPicture(hgeSprite* picture, const hgeRect& rect, float x, float y);
