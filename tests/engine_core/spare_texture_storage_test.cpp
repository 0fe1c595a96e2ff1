// Freed textures' device storage kept for the next texture of its size: only
// storages worth keeping, within the budget, the largest kept first, and each
// handed over once.
#include "sdl/spare_texture_storage.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using Names = std::vector<unsigned int>;

constexpr std::size_t kMiB = 1u << 20;

TEST(SpareTextureStorage, KeepsTheLargestWithinItsBudgetAndHandsEachOverOnce) {
  engine::SpareTextureStorage spares(kMiB, 4 * kMiB);
  struct Step {
    const char* what;
    unsigned int name;  // kept; 0 takes a storage of the size instead
    int width, height;
    Names result;  // deleted (Keep) or handed over (Take)
    std::size_t bytesAfter;
  } steps[] = {
      {"below the least worth keeping", 1, 512, 511, {1}, 0},
      {"a full-screen picture's", 2, 1024, 768, {}, 3 * kMiB},
      {"one that would pass the budget: the smaller goes", 3, 512, 608, {3}, 3 * kMiB},
      {"one larger than the budget", 4, 2048, 1024, {4}, 3 * kMiB},
      {"another of the same size: the older goes", 5, 1024, 768, {2}, 3 * kMiB},
      {"a size kept", 0, 1024, 768, {5}, 0},
      {"a size no longer kept", 0, 1024, 768, {0}, 0},
      {"a size never kept", 0, 512, 512, {0}, 0},
      {"the least worth keeping", 6, 512, 512, {}, kMiB},
      {"a second", 7, 1024, 256, {}, 2 * kMiB},
      {"a third", 8, 256, 1024, {}, 3 * kMiB},
      {"a larger one pushes out the oldest of the smallest", 9, 1024, 512, {6}, 4 * kMiB},
      {"sizes match exactly, not by area", 0, 512, 1024, {0}, 4 * kMiB},
      {"the one of that size", 0, 256, 1024, {8}, 3 * kMiB},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.what);
    if (step.name != 0) {
      EXPECT_EQ(spares.Keep(step.name, step.width, step.height), step.result);
    } else {
      EXPECT_EQ(Names{spares.Take(step.width, step.height)}, step.result);
    }
    EXPECT_EQ(spares.Bytes(), step.bytesAfter);
  }
  EXPECT_EQ(spares.TakeAll(), (Names{7, 9}));
  EXPECT_EQ(spares.Bytes(), 0u);
  EXPECT_EQ(spares.Take(1024, 512), 0u);
}

TEST(SpareTextureStorage, TheNewestOfASizeIsHandedOverFirst) {
  engine::SpareTextureStorage spares(kMiB, 8 * kMiB);
  EXPECT_EQ(spares.Keep(1, 1024, 512), Names{});
  EXPECT_EQ(spares.Keep(2, 1024, 512), Names{});
  EXPECT_EQ(spares.Take(1024, 512), 2u);
  EXPECT_EQ(spares.Take(1024, 512), 1u);
}

}  // namespace
