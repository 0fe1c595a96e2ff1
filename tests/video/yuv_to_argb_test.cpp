/*
 * Checks the YUV-to-ARGB converter against a BT.601 formula computed here in doubles: inputs
 * clamped to 16..235, each term scaled to 6-bit fixed point with rounding, the sum shifted down by
 * 6 and saturated to 0..255, alpha always FF. The first test sweeps every triple drawn from values
 * at and around the clamp edges. The second reads bottom-up planes through negative strides under
 * several crops, into an output wider than the picture.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "controls/video/yuv_to_argb.h"

namespace {

// The BT.601 formula written out independently of the converter's tables.
std::uint32_t Reference(int y, int u, int v) {
  auto clamp = [](int c) { return c < 16 ? 16 : (c > 235 ? 235 : c); };
  // Adds 0.5 and truncates toward zero, so a negative term such as -25.024 x 112 = -2802.7 becomes
  // -2802.
  auto word = [](double k, int c, int off) { return static_cast<int>(k * (c - off) + 0.5); };
  auto sat = [](int s) {
    // The shift by 6 divides by 64, undoing the fixed-point scale; luma 16 with chroma 128 sums to
    // 0, which is black.
    const int x = s >> 6;
    return static_cast<std::uint32_t>(x < 0 ? 0 : (x > 255 ? 255 : x));
  };
  const int cy = clamp(y), cu = clamp(u), cv = clamp(v);
  const int yw = word(74.496, cy, 16);
  const std::uint32_t b = sat(yw + word(129.152, cu, 128));
  const std::uint32_t g = sat(yw + word(-25.024, cu, 128) + word(-52.032, cv, 128));
  const std::uint32_t r = sat(yw + word(102.144, cv, 128));
  return 0xFF000000u | (r << 16) | (g << 8) | b;
}

// Both sides of each clamp edge and both byte extremes, so triples mix in-range, clamped and
// saturating inputs.
const int kEdges[] = {0, 1, 15, 16, 17, 64, 128, 200, 234, 235, 236, 254, 255};

}  // namespace

TEST(YuvToArgb, EveryPixelMatchesTheFormulaAtTheClampEdges) {
  for (int y : kEdges)
    for (int u : kEdges)
      for (int v : kEdges)
        ASSERT_EQ(YuvPixelToArgb(y, u, v), Reference(y, u, v)) << y << " " << u << " " << v;
  // Luma and chroma outside 16..235 give the colours of the range ends.
  EXPECT_EQ(YuvPixelToArgb(0, 0, 255), YuvPixelToArgb(16, 16, 235));
  EXPECT_EQ(YuvPixelToArgb(255, 255, 0), YuvPixelToArgb(235, 235, 16));
  EXPECT_EQ(YuvPixelToArgb(16, 128, 128), 0xFF000000u);
  EXPECT_EQ(YuvPixelToArgb(235, 128, 128), 0xFFFEFEFEu);  // 74.496 x 219 / 64 = 254.9
}

TEST(YuvToArgb, PlanesWithNegativeStridesAndAnOddCrop) {
  // A 6 x 6 picture stored bottom-up: each plane pointer is its top row,
  // strides negative and wider than the rows.
  const int w = 6, h = 6, yStride = 8, uvStride = 5;
  std::vector<std::uint8_t> yMem(yStride * h), uMem(uvStride * h / 2), vMem(uvStride * h / 2);
  // Row 0 is the last row in memory, so starting at its address and stepping by a negative stride
  // walks backward through the buffer.
  auto yAt = [&](int x, int row) -> std::uint8_t& { return yMem[(h - 1 - row) * yStride + x]; };
  auto cAt = [&](std::vector<std::uint8_t>& m, int x, int row) -> std::uint8_t& {
    // Chroma has half the rows and columns; pixel (x, y) takes its chroma from (x / 2, y / 2).
    return m[(h / 2 - 1 - row) * uvStride + x];
  };
  for (int row = 0; row < h; ++row)
    for (int x = 0; x < w; ++x) yAt(x, row) = static_cast<std::uint8_t>(x * 51 + row * 7);
  for (int row = 0; row < h / 2; ++row)
    for (int x = 0; x < w / 2; ++x) {
      cAt(uMem, x, row) = static_cast<std::uint8_t>(x * 120 + row * 3);
      cAt(vMem, x, row) = static_cast<std::uint8_t>(255 - x * 100 - row * 9);
    }
  YuvPlanes planes;
  planes.y = &yAt(0, 0);
  planes.u = &cAt(uMem, 0, 0);
  planes.v = &cAt(vMem, 0, 0);
  planes.yStride = -yStride;
  planes.uvStride = -uvStride;

  struct Crop {
    int left, top, width, height;
  };
  // Odd left and top edges make a crop start on the second pixel of a chroma pair; the last crop
  // is a single column.
  for (const Crop c : {Crop{0, 0, 6, 6}, Crop{1, 1, 5, 5}, Crop{1, 2, 3, 3}, Crop{3, 0, 1, 6}}) {
    const int pitch = c.width + 3;  // the texture may be wider than the picture
    // The 0x12345678 fill marks texels past the picture's width; the check after each row shows
    // the converter writes none of them.
    std::vector<std::uint32_t> out(pitch * c.height, 0x12345678u);
    YuvToArgb(planes, c.left, c.top, c.width, c.height, out.data(), pitch);
    for (int row = 0; row < c.height; ++row) {
      for (int x = 0; x < c.width; ++x) {
        const int sx = c.left + x, sy = c.top + row;
        ASSERT_EQ(out[row * pitch + x],
                  Reference(yAt(sx, sy), cAt(uMem, sx / 2, sy / 2), cAt(vMem, sx / 2, sy / 2)))
            << "crop " << c.left << "," << c.top << " pixel " << x << "," << row;
      }
      for (int x = c.width; x < pitch; ++x) ASSERT_EQ(out[row * pitch + x], 0x12345678u);
    }
  }
}
