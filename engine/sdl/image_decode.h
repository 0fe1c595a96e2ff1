// Pictures decoded straight into the texel memory a texture is made from:
// no intermediate surfaces, no clearing of memory the decoder fills anyway.
// Pure functions of their input: safe on any thread.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <new>
#include <string>
#include <vector>

namespace engine {

// Leaves new elements uninitialised: texel buffers are written whole by their
// maker, so a clearing pass first would only cost a full pass over memory.
template <class T>
struct UninitializedAllocator : std::allocator<T> {
  template <class U>
  struct rebind {
    using other = UninitializedAllocator<U>;
  };
  UninitializedAllocator() = default;
  template <class U>
  UninitializedAllocator(const UninitializedAllocator<U>&) noexcept {}
  template <class U>
  void construct(U* p) noexcept {
    ::new (static_cast<void*>(p)) U;
  }
  template <class U, class... Args>
  void construct(U* p, Args&&... args) {
    ::new (static_cast<void*>(p)) U(std::forward<Args>(args)...);
  }
};

using TexelBuffer = std::vector<std::uint32_t, UninitializedAllocator<std::uint32_t>>;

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
