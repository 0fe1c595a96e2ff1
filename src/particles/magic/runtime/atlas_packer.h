// Shelf packing of frames into fixed-size atlases.
#pragma once

#include <utility>
#include <vector>

namespace magic_runtime {

struct PackPlacement {
  int atlas = 0;  // 0-based among the atlases of this packing
  int x = 0, y = 0;
  int width = 0, height = 0;  // after any down-scaling
};

// Places frames (width x height) on shelves, tallest first, `step` pixels
// apart. A frame larger than an atlas is scaled down in steps of `scale_step`
// until it fits. Returns one placement per frame, in input order; empty when
// the atlas size is not positive.
std::vector<PackPlacement> PackShelves(const std::vector<std::pair<int, int>>& frames, int atlas_width,
                                       int atlas_height, int step, float scale_step);

// The size each atlas of a packing needs: the smallest powers of two that
// hold its placements, at most the size packed for. An atlas is memory twice
// over (its texels and their copy on the device), and a packing of a few
// frames fills a small corner of the size asked for. One entry per atlas.
std::vector<std::pair<int, int>> TrimmedAtlasSizes(const std::vector<PackPlacement>& placed,
                                                   int atlas_width, int atlas_height);

}  // namespace magic_runtime
