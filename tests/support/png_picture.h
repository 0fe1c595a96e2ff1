// Pictures a test chooses texel by texel, as the PNG files the game loads.
#pragma once

#include <cstdint>
#include <string>

// The PNG file of a `width` x `height` picture of 0xAARRGGBB texels, rows top
// down; empty where it could not be written.
std::string PngOfTexels(const std::uint32_t* texels, int width, int height);
