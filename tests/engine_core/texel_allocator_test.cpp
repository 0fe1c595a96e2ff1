// Texel memory: buffers below a large page come from the heap, larger ones
// are mapped apart; both keep what is written through copies, growth and
// shrinking, and large ones start on a large-page boundary.
#include "sdl/image_decode.h"

#include <gtest/gtest.h>

#include <cstdint>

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

}  // namespace
