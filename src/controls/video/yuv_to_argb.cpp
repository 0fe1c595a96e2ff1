/*
 * Converts YUV 4:2:0 pictures to ARGB through lookup tables built on first use. YuvToArgb splits
 * each row into a lone pixel at an odd left edge, SSE2 groups of four when available, pairs that
 * share one chroma sample, and one trailing pixel. YuvPixelToArgb sums the same table rows for a
 * single pixel.
 */
#include "controls/video/yuv_to_argb.h"

#include <cstddef>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

// Adding 0.5 and then casting truncates toward zero, so negative words round the other way:
// Word(-25.024, 235, 128) is -2677.568 + 0.5, which gives -2677.
std::int16_t Word(double k, int c, int offset) {
  // Truncation toward zero after adding a half, as the tables always were.
  return static_cast<std::int16_t>(static_cast<int>(k * (c - offset) + 0.5));
}

YuvTables BuildYuvTables() {
  YuvTables t{};
  for (int i = 0; i < 256; ++i) {
    // Indices are clamped to 16..235 first, so a Y of 0 gives the words of Y 16, which are all
    // zero, and a chroma of 128 gives zero words.
    const int c = i < 16 ? 16 : (i > 235 ? 235 : i);
    for (int lane = 0; lane < 4; ++lane) t.y[i][lane] = Word(74.496, c, 16);
    t.u[i][0] = Word(129.152, c, 128);
    t.u[i][1] = Word(-25.024, c, 128);
    // U feeds only blue and green, and V only green and red; the zero lanes let the SSE2 path add
    // whole four-lane rows.
    t.u[i][2] = 0;
    t.u[i][3] = 0;
    t.v[i][0] = 0;
    t.v[i][1] = Word(-52.032, c, 128);
    t.v[i][2] = Word(102.144, c, 128);
    t.v[i][3] = 0;
  }
  return t;
}

// Sums stay within [-14000, 31000], so (sum >> 6) lies in this window.
constexpr int kClampBias = 512;
struct ClampTable {
  std::uint8_t v[1024];
  ClampTable() {
    for (int i = 0; i < 1024; ++i) {
      const int x = i - kClampBias;
      v[i] = static_cast<std::uint8_t>(x < 0 ? 0 : (x > 255 ? 255 : x));
    }
  }
};
const ClampTable kClamp;

// A sum of -14000 shifts to -219 and reads index 293, which holds 0; a sum of 31000 shifts to 484
// and reads index 996, which holds 255.
inline std::uint8_t Saturate(int sum) { return kClamp.v[(sum >> 6) + kClampBias]; }

inline std::uint32_t Pixel(const std::int16_t* y, int b, int g, int r) {
  return 0xFF000000u | (static_cast<std::uint32_t>(Saturate(y[2] + r)) << 16) |
         (static_cast<std::uint32_t>(Saturate(y[1] + g)) << 8) | Saturate(y[0] + b);
}

}  // namespace

const YuvTables& GetYuvTables() {
  // Initialised once, on the first call, even when threads race to it.
  static const YuvTables tables = BuildYuvTables();
  return tables;
}

std::uint32_t YuvPixelToArgb(std::uint8_t y, std::uint8_t u, std::uint8_t v) {
  const YuvTables& t = GetYuvTables();
  return Pixel(t.y[y], t.u[u][0] + t.v[v][0], t.u[u][1] + t.v[v][1], t.u[u][2] + t.v[v][2]);
}

void YuvToArgb(const YuvPlanes& planes, int left, int top, int width, int height,
               std::uint32_t* dst, int dstPitch) {
  if (width <= 0 || height <= 0 || !dst) return;
  const YuvTables& t = GetYuvTables();
  for (int row = 0; row < height; ++row) {
    const int ly = top + row;
    const std::uint8_t* yRow =
        planes.y + static_cast<std::ptrdiff_t>(ly) * planes.yStride + left;
    // Luma rows 6 and 7 both read chroma row 3; offsets are multiplied in ptrdiff_t, so a negative
    // stride moves to lower addresses.
    const std::ptrdiff_t cOffset = static_cast<std::ptrdiff_t>(ly >> 1) * planes.uvStride;
    const std::uint8_t* uRow = planes.u + cOffset;
    const std::uint8_t* vRow = planes.v + cOffset;
    std::uint32_t* out = dst + static_cast<std::ptrdiff_t>(row) * dstPitch;
    int x = left;
    const int end = left + width;
    // An odd left edge starts in the middle of a chroma pair.
    if ((x & 1) && x < end) {
      // An odd x shares chroma with x - 1, so this pixel uses column x >> 1, and the loops below
      // start on an even x, where each chroma column covers two pixels.
      const int c = x >> 1;
      *out++ = Pixel(t.y[*yRow++], t.u[uRow[c]][0], t.u[uRow[c]][1] + t.v[vRow[c]][1],
                     t.v[vRow[c]][2]);
      ++x;
    }
#if defined(__SSE2__)
    // Four 16-bit lanes per pixel, two pixels per register: the same sums,
    // shifts and saturation as the scalar form, bit for bit (no sum leaves
    // the 16-bit range).
    const __m128i alpha = _mm_set1_epi32(static_cast<int>(0xFF000000u));
    for (; x + 3 < end; x += 4) {
      const int c = x >> 1;
      const __m128i c0 = _mm_add_epi16(
          _mm_loadl_epi64(reinterpret_cast<const __m128i*>(t.u[uRow[c]])),
          _mm_loadl_epi64(reinterpret_cast<const __m128i*>(t.v[vRow[c]])));
      const __m128i c1 = _mm_add_epi16(
          _mm_loadl_epi64(reinterpret_cast<const __m128i*>(t.u[uRow[c + 1]])),
          _mm_loadl_epi64(reinterpret_cast<const __m128i*>(t.v[vRow[c + 1]])));
      const __m128i y01 =
          _mm_unpacklo_epi64(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(t.y[yRow[0]])),
                             _mm_loadl_epi64(reinterpret_cast<const __m128i*>(t.y[yRow[1]])));
      const __m128i y23 =
          _mm_unpacklo_epi64(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(t.y[yRow[2]])),
                             _mm_loadl_epi64(reinterpret_cast<const __m128i*>(t.y[yRow[3]])));
      // unpacklo copies the four chroma lanes into both halves, one sample for two pixels; packus
      // saturates each word to a byte as Saturate does, and the OR makes alpha 0xFF.
      const __m128i s01 = _mm_srai_epi16(_mm_add_epi16(y01, _mm_unpacklo_epi64(c0, c0)), 6);
      const __m128i s23 = _mm_srai_epi16(_mm_add_epi16(y23, _mm_unpacklo_epi64(c1, c1)), 6);
      const __m128i pixels = _mm_or_si128(_mm_packus_epi16(s01, s23), alpha);
      _mm_storeu_si128(reinterpret_cast<__m128i*>(out), pixels);
      out += 4;
      yRow += 4;
    }
#endif
    for (; x + 1 < end; x += 2) {
      const int c = x >> 1;
      const std::int16_t* u = t.u[uRow[c]];
      const std::int16_t* v = t.v[vRow[c]];
      const int b = u[0];
      const int g = u[1] + v[1];
      const int r = v[2];
      out[0] = Pixel(t.y[yRow[0]], b, g, r);
      out[1] = Pixel(t.y[yRow[1]], b, g, r);
      out += 2;
      yRow += 2;
    }
    // At most one pixel is left after the pair loop, and it uses the chroma of its own even-x
    // pair.
    if (x < end) {
      const int c = x >> 1;
      *out = Pixel(t.y[*yRow], t.u[uRow[c]][0], t.u[uRow[c]][1] + t.v[vRow[c]][1],
                   t.v[vRow[c]][2]);
    }
  }
}
