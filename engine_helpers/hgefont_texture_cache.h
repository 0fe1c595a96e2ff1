// The program-wide cache of font bitmaps: fonts naming the same bitmap with
// the same mipmap flag share one texture, freed with the last of them.
#pragma once

#include <hge.h>

#include <string>

// Takes a reference on the bitmap, loading it on the first one. A bitmap that
// failed to load stays failed (0) while references to it remain.
HTEXTURE FontTextureAcquire(const std::string& path, bool mipmap);

// Gives back one reference taken with the same path and flag; the last one
// frees the texture.
void FontTextureRelease(const std::string& path, bool mipmap);
