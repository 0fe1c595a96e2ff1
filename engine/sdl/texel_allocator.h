// The allocator of texel memory. A picture's texels are written whole by
// their maker, so new elements are left uninitialised. Blocks of a few
// megabytes (a full-screen picture, an atlas, a video picture) are mapped on
// their own and asked for large pages: touching 4 MB of small pages costs a
// fault per 4 KB, which where faults are dear (virtual machines) is 15-20 ms,
// against well under one with large pages.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <new>
#include <utility>

namespace engine {

inline constexpr std::size_t kTexelLargePage = std::size_t{2} << 20;

#if defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer) || \
    __has_feature(memory_sanitizer)
#define HARROWMERE_SANITIZED_HEAP 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__) || defined(HARROWMERE_SANITIZED_HEAP)
// The sanitizers watch only what the heap hands out.
inline constexpr bool kTexelBlocksMapped = false;
#else
// Blocks of at least a large page are mapped on their own, starting on a
// large-page boundary.
inline constexpr bool kTexelBlocksMapped = true;
#endif

// Memory for `bytes`: large pages asked for where the block spans them.
void* AllocateTexelBlock(std::size_t bytes);
void FreeTexelBlock(void* block, std::size_t bytes) noexcept;

// How a mapped block is cut from a mapping of bytes + kTexelLargePage at
// `start` (which ends on a page boundary), for the system's page size: the head and the tail given back,
// each a run of whole pages, and the block between them, which starts on a
// large-page boundary and ends on a page boundary.
struct TexelBlockTrim {
  std::uintptr_t block = 0;
  std::size_t blockLength = 0;  // bytes rounded up to whole pages
  std::size_t headLength = 0;   // from start
  std::uintptr_t tail = 0;
  std::size_t tailLength = 0;
};
TexelBlockTrim TrimTexelMapping(std::uintptr_t start, std::size_t bytes, std::size_t pageSize);

template <class T>
struct TexelAllocator {
  using value_type = T;
  template <class U>
  struct rebind {
    using other = TexelAllocator<U>;
  };
  TexelAllocator() = default;
  template <class U>
  TexelAllocator(const TexelAllocator<U>&) noexcept {}

  T* allocate(std::size_t n) { return static_cast<T*>(AllocateTexelBlock(n * sizeof(T))); }
  void deallocate(T* p, std::size_t n) noexcept { FreeTexelBlock(p, n * sizeof(T)); }

  template <class U>
  void construct(U* p) noexcept {
    ::new (static_cast<void*>(p)) U;
  }
  template <class U, class... Args>
  void construct(U* p, Args&&... args) {
    ::new (static_cast<void*>(p)) U(std::forward<Args>(args)...);
  }

  template <class U>
  bool operator==(const TexelAllocator<U>&) const noexcept {
    return true;
  }
  template <class U>
  bool operator!=(const TexelAllocator<U>&) const noexcept {
    return false;
  }
};

}  // namespace engine
