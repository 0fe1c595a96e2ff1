#include "particles/magic/runtime/atlas_packer.h"

#include <gtest/gtest.h>

#include <random>

using magic_runtime::PackPlacement;
using magic_runtime::PackShelves;

namespace {

// Frames grown by the step on their right and bottom must not overlap, and
// every frame must lie inside its atlas.
void ExpectDisjoint(const std::vector<PackPlacement>& placed, int w, int h, int step) {
  for (std::size_t i = 0; i < placed.size(); ++i) {
    const PackPlacement& a = placed[i];
    EXPECT_GE(a.x, 0);
    EXPECT_GE(a.y, 0);
    EXPECT_LE(a.x + a.width, w);
    EXPECT_LE(a.y + a.height, h);
    for (std::size_t j = i + 1; j < placed.size(); ++j) {
      const PackPlacement& b = placed[j];
      if (a.atlas != b.atlas) continue;
      const bool apart = a.x + a.width + step <= b.x || b.x + b.width + step <= a.x ||
                         a.y + a.height + step <= b.y || b.y + b.height + step <= a.y;
      EXPECT_TRUE(apart) << i << " and " << j;
    }
  }
}

}  // namespace

TEST(AtlasPacker, ShelvesTallestFirstWithStepSpacing) {
  const auto placed = PackShelves({{10, 10}, {20, 30}, {50, 20}}, 64, 64, 4, 0.1f);
  ASSERT_EQ(placed.size(), 3u);
  // The tallest starts the first shelf; 24 + 50 > 64 opens a second shelf one
  // step below it, and the smallest goes beside the 50 px frame after a step.
  EXPECT_EQ(placed[1].x, 0);
  EXPECT_EQ(placed[1].y, 0);
  EXPECT_EQ(placed[2].x, 0);
  EXPECT_EQ(placed[2].y, 34);
  EXPECT_EQ(placed[0].x, 54);
  EXPECT_EQ(placed[0].y, 34);
  ExpectDisjoint(placed, 64, 64, 4);
}

TEST(AtlasPacker, ManyFramesNeverOverlapAndSpillIntoNewAtlases) {
  std::mt19937 rng(9);
  std::vector<std::pair<int, int>> frames;
  for (int i = 0; i < 300; ++i) {
    frames.emplace_back(1 + static_cast<int>(rng() % 60), 1 + static_cast<int>(rng() % 60));
  }
  const auto placed = PackShelves(frames, 256, 256, 2, 0.1f);
  ASSERT_EQ(placed.size(), frames.size());
  int atlases = 0;
  for (std::size_t i = 0; i < placed.size(); ++i) {
    EXPECT_EQ(placed[i].width, frames[i].first);
    EXPECT_EQ(placed[i].height, frames[i].second);
    atlases = std::max(atlases, placed[i].atlas + 1);
  }
  EXPECT_GT(atlases, 1);
  ExpectDisjoint(placed, 256, 256, 2);
}

TEST(AtlasPacker, OversizedFramesShrinkInScaleSteps) {
  struct Case {
    std::pair<int, int> frame;
    float scale_step;
    std::pair<int, int> expected;
  };
  const Case cases[] = {
      {{200, 50}, 0.1f, {100, 25}},    // 0.5 is the first step that fits 100
      {{110, 10}, 0.25f, {83, 8}},     // 0.75
      {{1000, 1000}, 0.5f, {100, 100}},  // steps run out: largest fit
      {{1000, 10}, 0.0f, {100, 1}},    // no steps: largest fit
  };
  for (const Case& c : cases) {
    const auto placed = PackShelves({c.frame}, 100, 100, 4, c.scale_step);
    ASSERT_EQ(placed.size(), 1u);
    EXPECT_EQ(std::make_pair(placed[0].width, placed[0].height), c.expected) << c.frame.first;
  }
}

TEST(AtlasPacker, NoAtlasSizeNoPlacements) {
  EXPECT_TRUE(PackShelves({{4, 4}}, 0, 64, 1, 0.1f).empty());
  EXPECT_TRUE(PackShelves({}, 64, 64, 1, 0.1f).empty());
}

// Each atlas is as large as the smallest powers of two that hold its frames,
// never larger than the size packed for: a few frames take a corner, not
// the whole size asked for.
TEST(AtlasPacker, EachAtlasTakesTheSmallestPowerOfTwoSizeThatHoldsItsFrames) {
  using magic_runtime::TrimmedAtlasSizes;
  struct Case {
    std::vector<std::pair<int, int>> frames;
    int width, height;
    std::vector<std::pair<int, int>> sizes;
  } cases[] = {
      {{{10, 10}}, 1024, 1024, {{16, 16}}},
      {{{16, 16}}, 1024, 1024, {{16, 16}}},                 // exactly a power of two
      {{{17, 3}}, 1024, 1024, {{32, 4}}},
      {{{20, 30}, {50, 20}, {10, 10}}, 64, 64, {{64, 64}}},  // two shelves
      {{{100, 20}}, 100, 64, {{100, 32}}},                  // never past the size asked for
      {{{60, 60}, {60, 60}, {10, 10}}, 64, 64, {{64, 64}, {64, 64}, {16, 16}}},
  };
  for (const Case& c : cases) {
    const auto placed = PackShelves(c.frames, c.width, c.height, 4, 0.1f);
    const auto sizes = TrimmedAtlasSizes(placed, c.width, c.height);
    EXPECT_EQ(sizes, c.sizes) << c.frames.size() << " frames in " << c.width << " x " << c.height;
    for (const PackPlacement& p : placed) {
      ASSERT_LT(static_cast<std::size_t>(p.atlas), sizes.size());
      EXPECT_LE(p.x + p.width, sizes[p.atlas].first);
      EXPECT_LE(p.y + p.height, sizes[p.atlas].second);
    }
  }
}
