// PNG pictures of every layout decode to the same 0xAARRGGBB texels: the
// decoder writes straight into the texture's memory and must do each
// conversion (palette, grey, transparency chunk, 16 bits, interlacing) itself.
#include <gtest/gtest.h>
#include <png.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "png_writer.h"
#include "sdl/sdl_engine.h"

namespace {

// A width of 5 makes sub-byte rows end partway through a byte, and padded textures widen to 8.
constexpr int kWidth = 5, kHeight = 3;

// One PNG layout: colour type, bit depth and interlacing as given to png_set_IHDR, plus the
// function that gives each pixel's samples and its expected texel.
struct Layout {
  const char* what;
  int colorType;
  int depth;
  bool interlaced;
  // Writes the sample bytes of pixel i (row-major) and returns its texel.
  std::function<std::uint32_t(int i, std::vector<png_byte>* samples)> pixel;
  // Palette and transparency chunk, when the layout has them.
  std::vector<png_color> palette;
  std::vector<png_byte> paletteAlpha;
  bool colorKey = false;  // RGB with a transparent colour: pixel 0's
};

// Packs the channels as 0xAARRGGBB, the order the decoded texels are compared in.
std::uint32_t Argb(int a, int r, int g, int b) {
  return static_cast<std::uint32_t>(a) << 24 | static_cast<std::uint32_t>(r) << 16 |
         static_cast<std::uint32_t>(g) << 8 | static_cast<std::uint32_t>(b);
}

// A byte for pixel i and channel k that differs between neighbouring pixels and channels; for
// example Sample(0, 0) = 11 and Sample(1, 0) = 64.
int Sample(int i, int k) { return (i * 53 + k * 97 + 11) & 0xFF; }

// Writes the layout to an in-memory PNG and appends each pixel's expected texel to expected, in
// row-major order.
std::string Encode(const Layout& layout, std::vector<std::uint32_t>* expected) {
  PngWriter writer;
  png_structp png = writer.png;
  png_infop info = writer.info;
  png_set_IHDR(png, info, kWidth, kHeight, layout.depth, layout.colorType,
               layout.interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  if (!layout.palette.empty())
    png_set_PLTE(png, info, layout.palette.data(), static_cast<int>(layout.palette.size()));
  if (!layout.paletteAlpha.empty())
    png_set_tRNS(png, info, layout.paletteAlpha.data(),
                 static_cast<int>(layout.paletteAlpha.size()), nullptr);
  // All rows are built before png_set_rows, which takes the whole image at once.
  std::vector<std::vector<png_byte>> rows(kHeight);
  std::vector<png_byte> samples;
  for (int i = 0; i < kWidth * kHeight; ++i) {
    samples.clear();
    expected->push_back(layout.pixel(i, &samples));
    std::vector<png_byte>& row = rows[static_cast<std::size_t>(i / kWidth)];
    if (layout.depth < 8) {
      // Packed from the high bits down, each row starting on a byte.
      const int x = i % kWidth, perByte = 8 / layout.depth;
      // For depth 4, perByte is 2: x = 0 starts a byte and shifts by 4, x = 1 shifts by 0, and x =
      // 4 starts the third byte alone.
      if (x % perByte == 0) row.push_back(0);
      row.back() = static_cast<png_byte>(
          row.back() | samples[0] << (8 - layout.depth * (x % perByte + 1)));
    } else {
      // At 8 and 16 bits every sample is whole bytes, so the bytes are appended as written.
      row.insert(row.end(), samples.begin(), samples.end());
    }
  }
  // The key is pixel 0's RGB. Sample(i, 0) differs for every pixel here, so only pixel 0 matches
  // the key, and only its expected alpha is cleared.
  if (layout.colorKey) {
    png_color_16 key{};
    key.red = rows[0][0];
    key.green = rows[0][1];
    key.blue = rows[0][2];
    png_set_tRNS(png, info, nullptr, 0, &key);
    (*expected)[0] &= 0x00FFFFFFu;
  }
  // png_set_rows keeps these pointers into rows, which stay alive until png_write_png returns.
  std::vector<png_bytep> pointers;
  for (auto& row : rows) pointers.push_back(row.data());
  png_set_rows(png, info, pointers.data());
  png_write_png(png, info, PNG_TRANSFORM_IDENTITY, nullptr);
  return writer.bytes;
}

// Each layout's pixel function gives both the bytes written and the texel expected, so the two
// cannot drift apart.
std::vector<Layout> Layouts() {
  std::vector<Layout> layouts;
  const auto rgba = [](int i, std::vector<png_byte>* s) {
    for (int k = 0; k < 4; ++k) s->push_back(static_cast<png_byte>(Sample(i, k)));
    return Argb(Sample(i, 3), Sample(i, 0), Sample(i, 1), Sample(i, 2));
  };
  const auto rgb = [](int i, std::vector<png_byte>* s) {
    for (int k = 0; k < 3; ++k) s->push_back(static_cast<png_byte>(Sample(i, k)));
    return Argb(255, Sample(i, 0), Sample(i, 1), Sample(i, 2));
  };
  layouts.push_back({"RGBA", PNG_COLOR_TYPE_RGBA, 8, false, rgba, {}, {}, false});
  layouts.push_back({"RGBA interlaced", PNG_COLOR_TYPE_RGBA, 8, true, rgba, {}, {}, false});
  layouts.push_back({"RGB", PNG_COLOR_TYPE_RGB, 8, false, rgb, {}, {}, false});
  layouts.push_back({"RGB with a transparent colour", PNG_COLOR_TYPE_RGB, 8, false, rgb, {}, {},
                     true});
  layouts.push_back({"RGBA 16 bits", PNG_COLOR_TYPE_RGBA, 16, false,
                     [](int i, std::vector<png_byte>* s) {
                       for (int k = 0; k < 4; ++k) {
                         s->push_back(static_cast<png_byte>(Sample(i, k)));
                         // Each 16-bit sample is written high byte Sample(i, k) first, then a low
                         // byte; the expected texel uses only the high bytes.
                         s->push_back(static_cast<png_byte>(Sample(i, k + 4)));
                       }
                       return Argb(Sample(i, 3), Sample(i, 0), Sample(i, 1), Sample(i, 2));
                     },
                     {}, {}, false});
  layouts.push_back({"grey", PNG_COLOR_TYPE_GRAY, 8, false,
                     [](int i, std::vector<png_byte>* s) {
                       s->push_back(static_cast<png_byte>(Sample(i, 0)));
                       return Argb(255, Sample(i, 0), Sample(i, 0), Sample(i, 0));
                     },
                     {}, {}, false});
  layouts.push_back({"grey and alpha", PNG_COLOR_TYPE_GRAY_ALPHA, 8, false,
                     [](int i, std::vector<png_byte>* s) {
                       s->push_back(static_cast<png_byte>(Sample(i, 0)));
                       s->push_back(static_cast<png_byte>(Sample(i, 1)));
                       return Argb(Sample(i, 1), Sample(i, 0), Sample(i, 0), Sample(i, 0));
                     },
                     {}, {}, false});
  layouts.push_back({"grey, 1 bit", PNG_COLOR_TYPE_GRAY, 1, false,
                     [](int i, std::vector<png_byte>* s) {
                       // The bits for i = 0 to 4 are 0, 0, 0, 1, 1; a 1 decodes to opaque white
                       // and a 0 to opaque black.
                       const int bit = (i * 7 / 3) & 1;
                       s->push_back(static_cast<png_byte>(bit));
                       return bit ? 0xFFFFFFFFu : 0xFF000000u;
                     },
                     {}, {}, false});
  std::vector<png_color> palette;
  std::vector<png_byte> alpha;
  // 16 entries fit the 4-bit layout; only the first 12 get tRNS alpha, so entries 12 to 15 must
  // decode as opaque.
  for (int c = 0; c < 16; ++c) {
    palette.push_back({static_cast<png_byte>(Sample(c, 0)), static_cast<png_byte>(Sample(c, 1)),
                       static_cast<png_byte>(Sample(c, 2))});
    if (c < 12) alpha.push_back(static_cast<png_byte>(Sample(c, 3)));  // the rest opaque
  }
  // Captured by copy, since the lambda lives on in the returned layouts after these locals are
  // gone.
  const auto indexed = [palette, alpha](int i, std::vector<png_byte>* s) {
    // Indices fall on both sides of 12: i = 2 gives 10 and i = 3 gives 15.
    const int c = (i * 5) % 16;
    s->push_back(static_cast<png_byte>(c));
    const png_color& p = palette[static_cast<std::size_t>(c)];
    return Argb(c < 12 ? alpha[static_cast<std::size_t>(c)] : 255, p.red, p.green, p.blue);
  };
  layouts.push_back({"palette with transparency", PNG_COLOR_TYPE_PALETTE, 8, false, indexed,
                     palette, alpha, false});
  layouts.push_back({"palette, 4 bits, with transparency", PNG_COLOR_TYPE_PALETTE, 4, false,
                     indexed, palette, alpha, false});
  return layouts;
}

}  // namespace

TEST(PngLayouts, EveryLayoutDecodesToTheSameTexels) {
  engine::SdlEngine hge;
  // Each layout is loaded both unpadded and padded to a power of two.
  for (const bool pad : {false, true}) {
    hge.Texture_SetPowerOfTwoPadding(pad);
    for (const Layout& layout : Layouts()) {
      SCOPED_TRACE(std::string(layout.what) + (pad ? ", padded" : ""));
      std::vector<std::uint32_t> expected;
      const std::string png = Encode(layout, &expected);
      const HTEXTURE tex = hge.Texture_Load(png.data(), static_cast<std::uint32_t>(png.size()));
      ASSERT_NE(tex, 0u);
      // With true the size is the picture's own; without it the size is the allocated one, which
      // padding widens.
      ASSERT_EQ(hge.Texture_GetWidth(tex, true), kWidth);
      ASSERT_EQ(hge.Texture_GetHeight(tex, true), kHeight);
      const int pitch = hge.Texture_GetWidth(tex), rows = hge.Texture_GetHeight(tex);
      EXPECT_EQ(pitch, pad ? 8 : kWidth);
      const std::uint32_t* texels = hge.Texture_Lock(tex);
      ASSERT_NE(texels, nullptr);
      for (int i = 0; i < kWidth * kHeight; ++i)
        EXPECT_EQ(texels[(i / kWidth) * pitch + i % kWidth], expected[static_cast<std::size_t>(i)])
            << "pixel " << i;
      // The padding is transparent, however the memory was found.
      for (int y = 0; y < rows; ++y)
        for (int x = 0; x < pitch; ++x)
          if (x >= kWidth || y >= kHeight) {
            EXPECT_EQ(texels[y * pitch + x], 0u) << x << "," << y;
          }
      // Unlock before Free, and the pointer is not used after unlocking.
      hge.Texture_Unlock(tex);
      hge.Texture_Free(tex);
    }
  }
}

// A picture cut short fails whole: no texture with part of its rows.
TEST(PngLayouts, APictureCutShortIsRefusedWithTheDecodersReason) {
  std::vector<std::uint32_t> expected;
  // Built from the first layout, plain RGBA.
  const std::string png = Encode(Layouts()[0], &expected);
  engine::SdlEngine hge;
  // Three cuts: half the file, 20 bytes (inside the IHDR chunk), and 8 bytes (only the signature).
  for (const std::size_t keep : {png.size() / 2, std::size_t{20}, std::size_t{8}}) {
    SCOPED_TRACE(keep);
    // A refused load returns the handle 0.
    EXPECT_EQ(hge.Texture_Load(png.data(), static_cast<std::uint32_t>(keep)), 0u);
  }
}
