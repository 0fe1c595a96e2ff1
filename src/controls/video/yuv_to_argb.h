// YUV 4:2:0 (BT.601 studio range) to 32-bit ARGB through three lookup tables.
// The tables hold, per index byte, signed words for blue, green, red and
// alpha scaled by 64; each pixel is (Y + U + V) >> 6 per lane, saturated to
// 0..255, with alpha forced opaque.
#pragma once

#include <cstdint>

struct YuvTables {
  // [index][lane]: lanes blue, green, red, alpha.
  std::int16_t y[256][4];
  std::int16_t u[256][4];
  std::int16_t v[256][4];
};

// Built once for the program's life.
const YuvTables& GetYuvTables();

// One 4:2:0 picture. Strides may be negative (bottom-up planes).
struct YuvPlanes {
  const std::uint8_t* y = nullptr;
  const std::uint8_t* u = nullptr;
  const std::uint8_t* v = nullptr;
  int yStride = 0;
  int uvStride = 0;
};

// Converts the region (left, top, width, height) of the luma plane into
// dst, whose rows are dstPitch pixels apart. Chroma of luma (x, y) is at
// (x / 2, y / 2), so odd offsets, widths and heights are fine.
void YuvToArgb(const YuvPlanes& planes, int left, int top, int width, int height,
               std::uint32_t* dst, int dstPitch);

// The reference for one pixel (tests and the converter agree bit for bit).
std::uint32_t YuvPixelToArgb(std::uint8_t y, std::uint8_t u, std::uint8_t v);
