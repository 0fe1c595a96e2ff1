// A loaded picture lets its CPU copy go once the device holds it: a lock
// reads the texels back, a write through a lock reaches the screen, and the
// bit a texel kept for hit tests says what the texels say. The draw states'
// warm-up leaves every pixel as it was.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "support/offscreen_engine_test.h"
#include "support/png_picture.h"

namespace {

constexpr int kMaskedWidth = 70, kMaskedHeight = 5;  // rows of more than one 64-texel word

// Alphas of every kind, with 0 where x + y is a multiple of 3 and on the last
// column (the end of a row's second word), and the least one, 1, on the second
// column.
std::vector<std::uint32_t> MaskedPicture() {
  std::vector<std::uint32_t> texels;
  for (int y = 0; y < kMaskedHeight; ++y)
    for (int x = 0; x < kMaskedWidth; ++x) {
      const std::uint32_t alpha =
          (x + y) % 3 == 0 || x == kMaskedWidth - 1 ? 0u
          : x == 1                                   ? 1u
                                                     : 1u + (x * 7 + y * 13) % 255u;
      texels.push_back(alpha << 24 | static_cast<std::uint32_t>(x * 3) << 16 |
                       static_cast<std::uint32_t>(y * 50) << 8 | 0x5Au);
    }
  return texels;
}

class TextureCopiesTest : public OffscreenEngineTest {
 protected:
  static HTEXTURE Load(const std::string& png) {
    return s_engine->Texture_Load(png.data(), static_cast<std::uint32_t>(png.size()));
  }

  static void ExpectTexels(HTEXTURE tex, const std::vector<std::uint32_t>& expected,
                           const char* what) {
    const std::uint32_t* p = s_engine->Texture_Lock(tex);
    ASSERT_NE(p, nullptr) << what;
    const int pitch = s_engine->Texture_GetWidth(tex);
    for (int i = 0; i < kMaskedWidth * kMaskedHeight; ++i)
      ASSERT_EQ(p[(i / kMaskedWidth) * pitch + i % kMaskedWidth], expected[i]) << what << ", texel " << i;
    s_engine->Texture_Unlock(tex);
  }

  static void ExpectMask(HTEXTURE tex, const std::vector<std::uint32_t>& expected,
                         const char* what) {
    for (int y = 0; y < kMaskedHeight; ++y)
      for (int x = 0; x < kMaskedWidth; ++x) {
        bool transparent = false;
        ASSERT_TRUE(s_engine->Texture_IsTexelTransparent(tex, x, y, &transparent)) << what;
        ASSERT_EQ(transparent, (expected[y * kMaskedWidth + x] >> 24) == 0)
            << what << ", texel " << x << ", " << y;
      }
  }

  static void DrawOnce(HTEXTURE tex) {
    ASSERT_TRUE(s_engine->Gfx_BeginScene());
    s_engine->Gfx_Clear(0);
    Draw(Rect(0, 0, kMaskedWidth, kMaskedHeight, ~0u, tex));
    s_engine->Gfx_EndScene();
  }
};

TEST_F(TextureCopiesTest, ALoadedPictureDrawnLetsItsCopyGoAndReadsBackItsTexels) {
  const std::vector<std::uint32_t> picture = MaskedPicture();
  for (const bool ahead : {false, true}) {
    SCOPED_TRACE(ahead ? "uploaded ahead" : "uploaded at its draw");
    const HTEXTURE tex = Load(PngOfTexels(picture.data(), kMaskedWidth, kMaskedHeight));
    ASSERT_NE(tex, 0u);
    EXPECT_TRUE(s_engine->Texture_HasCpuCopy(tex));
    ExpectMask(tex, picture, "before the upload");
    if (ahead) {
      s_engine->Gfx_UploadTextures();
    } else {
      DrawOnce(tex);
    }
    EXPECT_FALSE(s_engine->Texture_HasCpuCopy(tex));
    ExpectMask(tex, picture, "from the mask");
    bool transparent = false;
    EXPECT_FALSE(s_engine->Texture_IsTexelTransparent(tex, kMaskedWidth, 0, &transparent));
    EXPECT_FALSE(s_engine->Texture_IsTexelTransparent(tex, 0, -1, &transparent));
    ExpectTexels(tex, picture, "read back");
    // The reader is done and nothing changed: the copy goes again.
    EXPECT_FALSE(s_engine->Texture_HasCpuCopy(tex));
    ExpectTexels(tex, picture, "read back twice");
    s_engine->Texture_Free(tex);
  }
}

TEST_F(TextureCopiesTest, AWriteAfterTheCopyWentReachesTheScreenTheTexelsAndTheMask) {
  std::vector<std::uint32_t> picture = MaskedPicture();
  const HTEXTURE tex = Load(PngOfTexels(picture.data(), kMaskedWidth, kMaskedHeight));
  DrawOnce(tex);
  ASSERT_FALSE(s_engine->Texture_HasCpuCopy(tex));
  // (0, 0) is transparent, (1, 0) is not: swap them.
  ASSERT_EQ(picture[0] >> 24, 0u);
  ASSERT_NE(picture[1] >> 24, 0u);
  std::uint32_t* p = s_engine->Texture_Lock(tex, false, 0, 0, 2, 1);
  ASSERT_NE(p, nullptr);
  p[0] = 0xFFFF0000u;
  p[1] = 0x00000000u;
  s_engine->Texture_Unlock(tex);
  picture[0] = 0xFFFF0000u;
  picture[1] = 0;
  EXPECT_TRUE(s_engine->Texture_HasCpuCopy(tex));  // until the device has the change
  ExpectMask(tex, picture, "before the upload");

  ASSERT_TRUE(s_engine->Gfx_BeginScene());
  s_engine->Gfx_Clear(0xFF000000u);
  Draw(Rect(0, 0, kMaskedWidth, kMaskedHeight, ~0u, tex));
  EXPECT_EQ(Pixel(0, 0), 0xFFFF0000u);
  EXPECT_EQ(Pixel(1, 0), 0xFF000000u);
  s_engine->Gfx_EndScene();
  EXPECT_FALSE(s_engine->Texture_HasCpuCopy(tex));
  ExpectMask(tex, picture, "after the upload");
  ExpectTexels(tex, picture, "read back");
  s_engine->Texture_Free(tex);
}

// Locks of one picture nest: closing the inner one leaves the outer pointer
// good (unlocks beyond the locks opened before change nothing), and a write
// through either lock reaches the texels, the mask and the screen. A picture
// of 3 MiB, whose copy the system would take back at once.
TEST_F(TextureCopiesTest, NestedLocksKeepTheOuterPointerAndEitherWrite) {
  constexpr int kWidth = 1024, kHeight = 768;
  std::vector<std::uint32_t> picture;
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x)
      picture.push_back(((x + y) % 3 == 0 ? 0u : 0xFF000000u) |
                        static_cast<std::uint32_t>(x % 256) << 8 |
                        static_cast<std::uint32_t>(y % 256));
  const std::string png = PngOfTexels(picture.data(), kWidth, kHeight);
  // (0, 0) is transparent, (1, 0) is not: a write swaps them.
  ASSERT_EQ(picture[0] >> 24, 0u);
  ASSERT_NE(picture[1] >> 24, 0u);
  std::vector<std::uint32_t> written = picture;
  written[0] = 0xFFFF0000u;
  written[1] = 0;
  const auto write = [](std::uint32_t* p) {
    p[0] = 0xFFFF0000u;
    p[1] = 0;
  };
  const auto same = [&](const std::uint32_t* p, const std::vector<std::uint32_t>& expected) {
    for (std::size_t i = 0; i < expected.size(); ++i)
      if (p[i] != expected[i]) return testing::AssertionFailure() << "texel " << i;
    return testing::AssertionSuccess();
  };

  const struct {
    const char* what;
    bool outerReadOnly, innerReadOnly;
  } cases[] = {
      {"a reader inside a reader", true, true},
      {"a reader inside a writer", false, true},
      {"a writer inside a reader", true, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const bool writes = !c.outerReadOnly || !c.innerReadOnly;
    const std::vector<std::uint32_t>& after = writes ? written : picture;
    const HTEXTURE tex = Load(png);
    ASSERT_NE(tex, 0u);
    ASSERT_TRUE(s_engine->Gfx_BeginScene());
    Draw(Rect(0, 0, kWidth, kHeight, ~0u, tex));
    s_engine->Gfx_EndScene();
    ASSERT_FALSE(s_engine->Texture_HasCpuCopy(tex));
    // Unlocks with no lock open count for nothing: they close no later lock.
    s_engine->Texture_Unlock(tex);
    s_engine->Texture_Unlock(tex);

    std::uint32_t* outer = s_engine->Texture_Lock(tex, c.outerReadOnly);
    ASSERT_NE(outer, nullptr);
    std::uint32_t* inner = s_engine->Texture_Lock(tex, c.innerReadOnly, 0, 0, 2, 1);
    ASSERT_NE(inner, nullptr);
    if (!c.innerReadOnly) write(inner);
    s_engine->Texture_Unlock(tex);
    ASSERT_TRUE(s_engine->Texture_HasCpuCopy(tex)) << "the outer lock is still open";
    EXPECT_TRUE(same(outer, c.innerReadOnly ? picture : written));
    if (!c.outerReadOnly) write(outer);
    s_engine->Texture_Unlock(tex);

    // Unchanged, the copy goes with the last lock; changed, once the device has it.
    EXPECT_EQ(s_engine->Texture_HasCpuCopy(tex), writes);
    bool transparent = false;
    ASSERT_TRUE(s_engine->Texture_IsTexelTransparent(tex, 0, 0, &transparent));
    EXPECT_EQ(transparent, !writes);
    ASSERT_TRUE(s_engine->Texture_IsTexelTransparent(tex, 1, 0, &transparent));
    EXPECT_EQ(transparent, writes);
    ASSERT_TRUE(s_engine->Gfx_BeginScene());
    s_engine->Gfx_Clear(0xFF000000u);
    Draw(Rect(0, 0, kWidth, kHeight, ~0u, tex));
    EXPECT_EQ(Pixel(0, 0), writes ? 0xFFFF0000u : 0xFF000000u);
    EXPECT_EQ(Pixel(1, 0), writes ? 0xFF000000u : picture[1]);
    s_engine->Gfx_EndScene();
    EXPECT_FALSE(s_engine->Texture_HasCpuCopy(tex));
    ASSERT_TRUE(s_engine->Texture_IsTexelTransparent(tex, 0, 0, &transparent));
    EXPECT_EQ(transparent, !writes) << "from the mask";
    const std::uint32_t* read = s_engine->Texture_Lock(tex);
    ASSERT_NE(read, nullptr);
    EXPECT_TRUE(same(read, after)) << "read back";
    s_engine->Texture_Unlock(tex);
    s_engine->Texture_Free(tex);
  }
}

// Pictures the program makes are written through locks: they keep their copy.
TEST_F(TextureCopiesTest, AMadeTextureKeepsItsCopy) {
  const HTEXTURE tex = s_engine->Texture_Create(8, 8);
  *s_engine->Texture_Lock(tex, false, 3, 3, 1, 1) = 0xFF00FF00u;
  s_engine->Texture_Unlock(tex);
  DrawOnce(tex);
  EXPECT_TRUE(s_engine->Texture_HasCpuCopy(tex));
  bool transparent = false;
  ASSERT_TRUE(s_engine->Texture_IsTexelTransparent(tex, 3, 3, &transparent));
  EXPECT_FALSE(transparent);
  ASSERT_TRUE(s_engine->Texture_IsTexelTransparent(tex, 4, 3, &transparent));
  EXPECT_TRUE(transparent);
  s_engine->Texture_Free(tex);
}

// Every state of the warm-up is drawn over a picture of many colours, inside a
// scene as the game's own drawing would be: no pixel changes.
TEST_F(TextureCopiesTest, TheDrawStatesWarmUpDrawsNothingVisible) {
  ASSERT_TRUE(s_engine->Gfx_BeginScene());
  s_engine->Gfx_Clear(0xFF204060u);
  for (int i = 0; i < 8; ++i)
    Draw(Rect(i * 0.5f, i * 0.25f, 1.0f + i, 2.0f + i, 0xFF000000u | (0x1F3D5Bu * (i + 1))));
  const std::vector<std::uint32_t> before = s_engine->Gfx_ReadPixels(0, 0, 16, 16);
  s_engine->Gfx_WarmUpFromTheStart();
  int steps = 0;
  while (s_engine->Gfx_WarmUpStep()) ++steps;
  EXPECT_EQ(steps, engine::GlRenderer::WarmUpStates());
  EXPECT_EQ(s_engine->Gfx_ReadPixels(0, 0, 16, 16), before);
  EXPECT_FALSE(s_engine->Gfx_WarmUpStep());
  s_engine->Gfx_EndScene();
}

}  // namespace
