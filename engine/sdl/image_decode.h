// Pictures decoded straight into the texel memory a texture is made from:
// no intermediate surfaces, no clearing of memory the decoder fills anyway.
// Pure functions of their input: safe on any thread.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "sdl/texel_allocator.h"

namespace engine {

using TexelBuffer = std::vector<std::uint32_t, TexelAllocator<std::uint32_t>>;

struct DecodedImage {
  int width = 0, height = 0;              // allocated size
  int imageWidth = 0, imageHeight = 0;    // the picture's own size
  TexelBuffer texels;                     // 0xAARRGGBB, row pitch = width
  std::string error;                      // why nothing was decoded
  bool ok() const { return !texels.empty(); }
};

// PNG through libpng, row by row into the buffer; JPEG, BMP and TGA through
// SDL_image, converted once into the buffer. The name's extension picks TGA,
// which has no signature. With padToPowerOfTwo the buffer's sides round up
// to powers of two, the picture at the top left and the padding transparent.
DecodedImage DecodeImage(const void* data, std::size_t size, const std::string& name,
                         bool padToPowerOfTwo);

}  // namespace engine
