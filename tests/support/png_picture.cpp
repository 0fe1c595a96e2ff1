/*
 * Turns a caller's array of ARGB texels into the bytes of a PNG file. It copies the texels row by
 * row into an SDL surface, then has SDL_image save that surface into a fixed buffer in memory. The
 * number of bytes written becomes the length of the returned string, and any failure gives an
 * empty string.
 */
#include "support/png_picture.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cstring>
#include <vector>

std::string PngOfTexels(const std::uint32_t* texels, int width, int height) {
  SDL_Surface* surface =
      SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
  if (!surface) return {};
  const std::size_t rowBytes = static_cast<std::size_t>(width) * 4;
  // Rows are copied one at a time because the surface pitch may be wider than width * 4 bytes.
  for (int y = 0; y < height; ++y)
    std::memcpy(static_cast<std::uint8_t*>(surface->pixels) + y * surface->pitch,
                texels + static_cast<std::size_t>(y) * width, rowBytes);
  // Room for the texels stored as they are, should nothing compress, with
  // the file's own framing.
  std::vector<char> buffer(rowBytes * height + static_cast<std::size_t>(height) + 64 * 1024);
  SDL_RWops* out = SDL_RWFromMem(buffer.data(), static_cast<int>(buffer.size()));
  const bool written = out && IMG_SavePNG_RW(surface, out, 0) == 0;
  // After the save, the position of the memory stream is the number of bytes written.
  const Sint64 size = written ? SDL_RWtell(out) : -1;
  if (out) SDL_RWclose(out);
  SDL_FreeSurface(surface);
  if (size <= 0) return {};
  return std::string(buffer.data(), static_cast<std::size_t>(size));
}
