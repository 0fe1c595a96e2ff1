// Pixel-exact hit tests: is a screen point on a texel of a drawn sprite or
// animation frame that is not fully transparent? Texels are read through the
// engine's Texture_IsTexelTransparent.
#pragma once

#include <hge.h>

#include "hgevector.h"

class hgeSprite;
class hgeAnimation;

// True when the texel at point (texture pixels) has alpha 0. A null texture
// and a point outside the texture as loaded give false.
bool IsTexelTransparent(HTEXTURE texture, const hgeVector* point);
// False for a null sprite; else the texel at point - origin of its texture.
bool IsSpriteTexelTransparent(hgeSprite* sprite, const hgeVector* origin, const hgeVector* point);
// The sprite drawn at position with that scale and rotation (radians), hot
// spot included; a zero scale draws nothing and is never hit.
bool TestPointOnSprite(float x, float y, hgeSprite* sprite, const hgeVector* position, float scale,
                       float rotation);
bool TestPointOnSpriteXY(float x, float y, hgeSprite* sprite, const hgeVector* position,
                         float scaleX, float scaleY, float rotation);
// The same against the animation's current frame; the animation's own hot
// spot is not applied.
bool TestPointOnAnimation(float x, float y, hgeAnimation* animation, const hgeVector* position,
                          float scale, float rotation);
