// Texel memory: buffers below a large page come from the heap, larger ones
// are mapped apart; both keep what is written through copies, growth and
// shrinking, and large ones start on a large-page boundary.
#include "sdl/image_decode.h"

#include "sdl/texel_allocator.h"

#include <gtest/gtest.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <vector>

namespace {

using engine::TexelBuffer;

void Fill(TexelBuffer& texels, std::uint32_t seed) {
  for (std::size_t i = 0; i < texels.size(); ++i)
    texels[i] = static_cast<std::uint32_t>(i * 2654435761u) ^ seed;
}

bool Holds(const TexelBuffer& texels, std::size_t count, std::uint32_t seed) {
  for (std::size_t i = 0; i < count; ++i)
    if (texels[i] != (static_cast<std::uint32_t>(i * 2654435761u) ^ seed)) return false;
  return true;
}

TEST(TexelAllocator, BuffersOfEverySizeKeepTheirTexels) {
  constexpr std::size_t kPage = engine::kTexelLargePage / 4;  // texels in a large page
  for (const std::size_t count : {std::size_t{1}, std::size_t{1000}, kPage - 1, kPage,
                                  kPage + 3, 2 * kPage, 3 * kPage + 17}) {
    SCOPED_TRACE(count);
    TexelBuffer texels(count);
    Fill(texels, 7);
    if (engine::kTexelBlocksMapped && count >= kPage) {
      EXPECT_EQ(reinterpret_cast<std::uintptr_t>(texels.data()) % engine::kTexelLargePage, 0u);
    }

    TexelBuffer copy = texels;
    EXPECT_TRUE(Holds(copy, count, 7));
    copy.resize(count * 2 + 5);  // grows across the boundary for the small ones
    EXPECT_TRUE(Holds(copy, count, 7));
    copy.resize(count / 2);
    copy.shrink_to_fit();
    EXPECT_TRUE(Holds(copy, count / 2, 7));
    texels = std::move(copy);
    EXPECT_TRUE(Holds(texels, count / 2, 7));
  }
}

// A mapping is cut to its block in whole pages of the system's size (4, 16
// or 64 KiB): the head and the tail go back whole, nothing of the mapping
// stays beside the block, and the block starts on a large-page boundary.
TEST(TexelAllocator, TheMappingIsTrimmedInWholePagesOfEverySize) {
  constexpr std::size_t kLarge = engine::kTexelLargePage;
  for (const std::size_t page : {std::size_t{4096}, std::size_t{16384}, std::size_t{65536}}) {
    for (const std::size_t bytes : {kLarge, kLarge + 1, kLarge + 4096 + 3, 3 * kLarge + 17}) {
      for (const std::uintptr_t start :
           {std::uintptr_t{0x7f0000000000}, std::uintptr_t{0x7f0000000000} + page,
            std::uintptr_t{0x7f0000000000} + kLarge - page}) {
        SCOPED_TRACE(testing::Message() << "page " << page << ", " << bytes << " bytes at 0x"
                                        << std::hex << start);
        const engine::TexelBlockTrim trim = engine::TrimTexelMapping(start, bytes, page);
        EXPECT_EQ(trim.block % kLarge, 0u);
        EXPECT_EQ(trim.headLength % page, 0u);
        EXPECT_EQ(trim.tail % page, 0u);
        EXPECT_EQ(trim.tailLength % page, 0u);
        EXPECT_EQ(start + trim.headLength, trim.block);
        EXPECT_EQ(trim.block + trim.blockLength, trim.tail);
        EXPECT_GE(trim.blockLength, bytes);
        EXPECT_LT(trim.blockLength - bytes, page);
        EXPECT_EQ(trim.headLength + trim.blockLength + trim.tailLength,
                  (bytes + kLarge + page - 1) / page * page);
      }
    }
  }
}

// What the trim gave back is unmapped: the page after a block is not there.
TEST(TexelAllocator, NothingStaysMappedAfterABlock) {
  if (!engine::kTexelBlocksMapped) GTEST_SKIP() << "the sanitizers' heap gives the blocks";
  const std::size_t page = static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
  const std::size_t bytes = 3 * engine::kTexelLargePage + 17;
  void* block = engine::AllocateTexelBlock(bytes);
  const std::uintptr_t end =
      reinterpret_cast<std::uintptr_t>(block) + (bytes + page - 1) / page * page;
  std::vector<unsigned char> resident(1);
  errno = 0;
  EXPECT_EQ(mincore(reinterpret_cast<void*>(end), page, resident.data()), -1);
  EXPECT_EQ(errno, ENOMEM);
  EXPECT_EQ(mincore(reinterpret_cast<void*>(end - page), page, resident.data()), 0);
  engine::FreeTexelBlock(block, bytes);
}

}  // namespace
