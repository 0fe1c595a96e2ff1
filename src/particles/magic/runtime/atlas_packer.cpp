/*
 * Shelf packing of particle frames into atlases. FitSize shrinks each frame to fit one atlas,
 * PackShelves places frames tallest first from left to right on shelves and opens a new shelf or
 * atlas when one is full, and TrimmedAtlasSizes then gives each atlas the power-of-two bounds of
 * what it holds.
 */
#include "particles/magic/runtime/atlas_packer.h"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace magic_runtime {
namespace {

std::pair<int, int> FitSize(int w, int h, int atlas_w, int atlas_h, float scale_step) {
  w = std::max(1, w);
  h = std::max(1, h);
  // Sizes below 1 count as 1; a frame that fits is kept unscaled.
  if (w <= atlas_w && h <= atlas_h) return {w, h};
  if (scale_step > 0.0f) {
    // With 512 x 512 and a step of 0.1, 600 x 300 tries 540 x 270, then fits as 480 x 240.
    for (int k = 1; k <= 10000; ++k) {
      const double scale = 1.0 - k * static_cast<double>(scale_step);
      if (scale <= 0.0) break;
      const int sw = std::max(1, static_cast<int>(std::lround(w * scale)));
      const int sh = std::max(1, static_cast<int>(std::lround(h * scale)));
      if (sw <= atlas_w && sh <= atlas_h) return {sw, sh};
    }
  }
  // The steps ran out: take the largest scale that fits.
  const double fit = std::min(static_cast<double>(atlas_w) / w, static_cast<double>(atlas_h) / h);
  // Truncation keeps the result inside the atlas, and clamping keeps each side at least 1.
  return {std::clamp(static_cast<int>(w * fit), 1, atlas_w), std::clamp(static_cast<int>(h * fit), 1, atlas_h)};
}

}  // namespace

std::vector<PackPlacement> PackShelves(const std::vector<std::pair<int, int>>& frames, int atlas_width,
                                       int atlas_height, int step, float scale_step) {
  if (atlas_width <= 0 || atlas_height <= 0) return {};
  step = std::max(0, step);
  std::vector<PackPlacement> out(frames.size());
  for (std::size_t i = 0; i < frames.size(); ++i) {
    const auto [w, h] = FitSize(frames[i].first, frames[i].second, atlas_width, atlas_height, scale_step);
    out[i].width = w;
    out[i].height = h;
  }
  std::vector<std::size_t> order(frames.size());
  std::iota(order.begin(), order.end(), 0);
  // Stable sorting keeps input order among equal heights; out stays indexed by input order.
  std::stable_sort(order.begin(), order.end(),
                   [&](std::size_t a, std::size_t b) { return out[a].height > out[b].height; });
  int atlas = 0, x = 0, y = 0, shelf = 0;
  for (std::size_t i : order) {
    PackPlacement& p = out[i];
    // With a 256-wide atlas and step 2, a 100-wide frame at x = 202 wraps to a new shelf at y =
    // tallest + 2.
    if (x > 0 && x + p.width > atlas_width) {
      x = 0;
      y += shelf + step;
      shelf = 0;
    }
    // Only a shelf below the first can overflow, and fitted frames are never taller than the
    // atlas.
    if (y > 0 && y + p.height > atlas_height) {
      ++atlas;
      x = y = shelf = 0;
    }
    p.atlas = atlas;
    p.x = x;
    p.y = y;
    x += p.width + step;
    shelf = std::max(shelf, p.height);
  }
  return out;
}

std::vector<std::pair<int, int>> TrimmedAtlasSizes(const std::vector<PackPlacement>& placed,
                                                   int atlas_width, int atlas_height) {
  std::vector<std::pair<int, int>> extent;
  for (const PackPlacement& p : placed) {
    if (extent.size() <= static_cast<std::size_t>(p.atlas)) extent.resize(p.atlas + 1, {1, 1});
    auto& [w, h] = extent[static_cast<std::size_t>(p.atlas)];
    w = std::max(w, p.x + p.width);
    h = std::max(h, p.y + p.height);
  }
  const auto powerOfTwo = [](int size, int limit) {
    int p = 1;
    while (p < size && p < limit) p <<= 1;
    // A size of 600 within a limit of 1000 rises to 1024 and is capped at 1000.
    return std::min(p, limit);
  };
  for (auto& [w, h] : extent) {
    w = powerOfTwo(w, atlas_width);
    h = powerOfTwo(h, atlas_height);
  }
  return extent;
}

}  // namespace magic_runtime
