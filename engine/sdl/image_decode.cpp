#include "sdl/image_decode.h"

#include <SDL.h>
#include <SDL_image.h>
#include <png.h>

#include <csetjmp>
#include <cstring>
#include <mutex>

#include "sdl/resource_paths.h"

namespace engine {
namespace {

constexpr int kMaxSide = 16384;

int Allocated(int size, bool pad) {
  if (!pad) return size;
  int p = 1;
  while (p < size) p <<= 1;
  return p;
}

// The buffer for a picture of the size its file gives; the padding (right of
// and below the picture) cleared, the picture's own texels left for the
// decoder.
bool AllocateTexels(DecodedImage& image, long long fileWidth, long long fileHeight, bool pad) {
  if (fileWidth <= 0 || fileHeight <= 0 || fileWidth > kMaxSide || fileHeight > kMaxSide) {
    image.error = "picture size " + std::to_string(fileWidth) + "x" +
                  std::to_string(fileHeight) + " out of range";
    return false;
  }
  const int width = static_cast<int>(fileWidth);
  const int height = static_cast<int>(fileHeight);
  image.imageWidth = width;
  image.imageHeight = height;
  image.width = Allocated(width, pad);
  image.height = Allocated(height, pad);
  image.texels.resize(static_cast<std::size_t>(image.width) * image.height);
  if (image.width > width)
    for (int y = 0; y < height; ++y)
      std::memset(&image.texels[static_cast<std::size_t>(y) * image.width + width], 0,
                  static_cast<std::size_t>(image.width - width) * 4);
  if (image.height > height)
    std::memset(&image.texels[static_cast<std::size_t>(height) * image.width], 0,
                static_cast<std::size_t>(image.height - height) * image.width * 4);
  return true;
}

// ---- PNG ----

struct PngInput {
  const png_byte* data;
  std::size_t size;
  std::size_t offset;
  std::string* error;
};

void PngRead(png_structp png, png_bytep out, png_size_t count) {
  auto* input = static_cast<PngInput*>(png_get_io_ptr(png));
  if (count > input->size - input->offset) png_error(png, "file ends inside the picture");
  std::memcpy(out, input->data + input->offset, count);
  input->offset += count;
}

void PngError(png_structp png, png_const_charp message) {
  auto* input = static_cast<PngInput*>(png_get_io_ptr(png));
  if (input && input->error && input->error->empty()) *input->error = message;
  std::longjmp(png_jmpbuf(png), 1);
}

void PngWarning(png_structp, png_const_charp) {}

// The two steps that may jump back on an error hold nothing with a
// destructor: the jump leaves only their own frames and libpng's.
bool PngReadHeader(png_structp png, png_infop info, png_uint_32* width, png_uint_32* height) {
  if (setjmp(png_jmpbuf(png))) return false;
  png_read_info(png, info);
  *width = png_get_image_width(png, info);
  *height = png_get_image_height(png, info);
  const int color = png_get_color_type(png, info);
  const int depth = png_get_bit_depth(png, info);
  // To 8-bit B, G, R, A bytes: 0xAARRGGBB as a little-endian word.
  if (depth == 16) png_set_strip_16(png);
  if (color == PNG_COLOR_TYPE_PALETTE) png_set_palette_to_rgb(png);
  if (color == PNG_COLOR_TYPE_GRAY && depth < 8) png_set_expand_gray_1_2_4_to_8(png);
  if (png_get_valid(png, info, PNG_INFO_tRNS)) png_set_tRNS_to_alpha(png);
  if (color == PNG_COLOR_TYPE_GRAY || color == PNG_COLOR_TYPE_GRAY_ALPHA)
    png_set_gray_to_rgb(png);
  if (depth < 8) png_set_packing(png);
  png_set_bgr(png);
  png_set_filler(png, 0xFF, PNG_FILLER_AFTER);
  png_set_interlace_handling(png);
  png_read_update_info(png, info);
  return png_get_rowbytes(png, info) == static_cast<png_size_t>(*width) * 4;
}

bool PngReadRows(png_structp png, png_bytepp rows) {
  if (setjmp(png_jmpbuf(png))) return false;
  png_read_image(png, rows);
  return true;
}

DecodedImage DecodePng(const void* data, std::size_t size, bool pad) {
  DecodedImage image;
  PngInput input{static_cast<const png_byte*>(data), size, 0, &image.error};
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, PngError, PngWarning);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  if (!info) {
    if (png) png_destroy_read_struct(&png, nullptr, nullptr);
    image.error = "out of memory";
    return image;
  }
  png_set_read_fn(png, &input, PngRead);
  png_uint_32 width = 0, height = 0;
  bool ok = PngReadHeader(png, info, &width, &height);
  if (!ok && image.error.empty()) image.error = "unsupported PNG layout";
  if (ok) ok = AllocateTexels(image, width, height, pad);
  if (ok) {
    std::vector<png_bytep> rows(static_cast<std::size_t>(image.imageHeight));
    for (int y = 0; y < image.imageHeight; ++y)
      rows[static_cast<std::size_t>(y)] =
          reinterpret_cast<png_bytep>(&image.texels[static_cast<std::size_t>(y) * image.width]);
    ok = PngReadRows(png, rows.data());
  }
  png_destroy_read_struct(&png, &info, nullptr);
  if (!ok) image.texels = TexelBuffer();
  return image;
}

// ---- everything else SDL_image reads ----

DecodedImage DecodeWithSdlImage(const void* data, std::size_t size, const std::string& name,
                                bool pad) {
  DecodedImage image;
  const std::string lower = ToLowerAscii(name);
  const bool tga = lower.size() >= 4 && lower.compare(lower.size() - 4, 4, ".tga") == 0;
  // SDL_image sets its loaders up on first use, in globals: one picture at a
  // time through it (pictures are also decoded ahead on a worker).
  static std::mutex sdlImage;
  std::lock_guard<std::mutex> lock(sdlImage);
  SDL_Surface* surface = nullptr;
  if (!tga) {
    surface = IMG_Load_RW(SDL_RWFromConstMem(data, static_cast<int>(size)), 1);
    // The TGA attempt below would hide why the picture's own format failed.
    if (!surface) image.error = IMG_GetError();
  }
  if (!surface) {
    surface = IMG_LoadTyped_RW(SDL_RWFromConstMem(data, static_cast<int>(size)), 1, "TGA");
    if (!surface && image.error.empty()) image.error = IMG_GetError();
  }
  if (!surface) return image;
  image.error.clear();
  if (!AllocateTexels(image, surface->w, surface->h, pad)) {
    SDL_FreeSurface(surface);
    return image;
  }
  // Converted by one blit straight into the texels: every texel written, the
  // alpha of pictures without one made opaque.
  SDL_Surface* target = SDL_CreateRGBSurfaceWithFormatFrom(
      image.texels.data(), surface->w, surface->h, 32, image.width * 4, SDL_PIXELFORMAT_ARGB8888);
  bool ok = target != nullptr;
  if (ok) {
    SDL_SetColorKey(surface, SDL_FALSE, 0);
    SDL_SetSurfaceBlendMode(surface, SDL_BLENDMODE_NONE);
    ok = SDL_BlitSurface(surface, nullptr, target, nullptr) == 0;
    SDL_FreeSurface(target);
  }
  if (!ok) {
    image.error = SDL_GetError();
    image.texels = TexelBuffer();
  }
  SDL_FreeSurface(surface);
  return image;
}

}  // namespace

DecodedImage DecodeImage(const void* data, std::size_t size, const std::string& name,
                         bool padToPowerOfTwo) {
  if (!data || size == 0 || size > 0x7FFFFFFF) {
    DecodedImage image;
    image.error = size == 0 ? "empty file" : "file too large";
    return image;
  }
  if (size >= 8 && png_sig_cmp(static_cast<png_const_bytep>(data), 0, 8) == 0)
    return DecodePng(data, size, padToPowerOfTwo);
  return DecodeWithSdlImage(data, size, name, padToPowerOfTwo);
}

}  // namespace engine
