#include "sdl/texel_allocator.h"

#include <sys/mman.h>

#include <cstdint>
#include <new>

namespace engine {
namespace {

bool Mapped(std::size_t bytes) { return kTexelBlocksMapped && bytes >= kTexelLargePage; }

}  // namespace

void* AllocateTexelBlock(std::size_t bytes) {
  if (!Mapped(bytes)) return ::operator new(bytes);
  // Mapped with a large page's room to spare, then trimmed to a block that
  // starts on a large-page boundary.
  const std::size_t span = bytes + kTexelLargePage;
  void* mapped = mmap(nullptr, span, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (mapped == MAP_FAILED) throw std::bad_alloc();
  const auto start = reinterpret_cast<std::uintptr_t>(mapped);
  const std::uintptr_t aligned = (start + kTexelLargePage - 1) & ~(kTexelLargePage - 1);
  if (aligned > start) munmap(mapped, aligned - start);
  const std::uintptr_t end = start + span;
  const std::uintptr_t blockEnd = aligned + ((bytes + 4095) & ~std::size_t{4095});
  if (end > blockEnd) munmap(reinterpret_cast<void*>(blockEnd), end - blockEnd);
  // Only whole large pages: a tail advised too would take a whole large page
  // for the part of one it uses.
  madvise(reinterpret_cast<void*>(aligned), bytes & ~(kTexelLargePage - 1), MADV_HUGEPAGE);
  return reinterpret_cast<void*>(aligned);
}

void FreeTexelBlock(void* block, std::size_t bytes) noexcept {
  if (!block) return;
  if (!Mapped(bytes)) {
    ::operator delete(block);
    return;
  }
  munmap(block, (bytes + 4095) & ~std::size_t{4095});
}

}  // namespace engine
