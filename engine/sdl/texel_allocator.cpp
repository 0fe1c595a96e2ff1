#include "sdl/texel_allocator.h"

#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <new>

namespace engine {
namespace {

bool Mapped(std::size_t bytes) { return kTexelBlocksMapped && bytes >= kTexelLargePage; }

// Kernels of 16 and 64 KiB pages exist (some ARM machines): a trim that
// is no whole number of pages fails.
std::size_t PageSize() {
  static const std::size_t size = [] {
    const long reported = sysconf(_SC_PAGESIZE);
    return reported > 0 ? static_cast<std::size_t>(reported) : std::size_t{4096};
  }();
  return size;
}

std::size_t RoundUp(std::size_t bytes, std::size_t unit) { return (bytes + unit - 1) & ~(unit - 1); }

}  // namespace

TexelBlockTrim TrimTexelMapping(std::uintptr_t start, std::size_t bytes, std::size_t pageSize) {
  TexelBlockTrim trim;
  trim.block = RoundUp(start, kTexelLargePage);
  trim.headLength = trim.block - start;
  trim.blockLength = RoundUp(bytes, pageSize);
  trim.tail = trim.block + trim.blockLength;
  // The mapping itself ends on a page boundary.
  const std::uintptr_t end = start + RoundUp(bytes + kTexelLargePage, pageSize);
  trim.tailLength = end > trim.tail ? end - trim.tail : 0;
  return trim;
}

void* AllocateTexelBlock(std::size_t bytes) {
  if (!Mapped(bytes)) return ::operator new(bytes);
  // Mapped with a large page's room to spare, then trimmed to a block that
  // starts on a large-page boundary.
  const std::size_t span = bytes + kTexelLargePage;
  void* mapped = mmap(nullptr, span, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (mapped == MAP_FAILED) throw std::bad_alloc();
  const TexelBlockTrim trim =
      TrimTexelMapping(reinterpret_cast<std::uintptr_t>(mapped), bytes, PageSize());
  const bool trimmed =
      (trim.headLength == 0 || munmap(mapped, trim.headLength) == 0) &&
      (trim.tailLength == 0 || munmap(reinterpret_cast<void*>(trim.tail), trim.tailLength) == 0);
  if (!trimmed) {
    // The free gives back only the block: what stayed mapped around it
    // would never go.
    munmap(mapped, span);
    throw std::bad_alloc();
  }
  // Only whole large pages: a tail advised too would take a whole large page
  // for the part of one it uses.
  madvise(reinterpret_cast<void*>(trim.block), bytes & ~(kTexelLargePage - 1), MADV_HUGEPAGE);
  return reinterpret_cast<void*>(trim.block);
}

void FreeTexelBlock(void* block, std::size_t bytes) noexcept {
  if (!block) return;
  if (!Mapped(bytes)) {
    ::operator delete(block);
    return;
  }
  munmap(block, RoundUp(bytes, PageSize()));
}

}  // namespace engine
