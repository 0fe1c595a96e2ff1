// The demo font drawn by the real engine offscreen and read back.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

#include "hgefont.h"
#include "support/offscreen_engine_test.h"

namespace {

// Adds a pixel probe over the offscreen engine shared as s_engine.
class FontRenderTest : public OffscreenEngineTest {
 protected:
  // The brightest red, green and blue inside the rectangle, packed as RGB.
  static std::uint32_t Brightest(int x, int y, int w, int h) {
    // Each channel keeps its own maximum, so the packed result can mix channels from different
    // pixels.
    std::uint32_t r = 0, g = 0, b = 0;
    for (std::uint32_t p : s_engine->Gfx_ReadPixels(x, y, w, h)) {
      r = std::max(r, p >> 16 & 0xFF);
      g = std::max(g, p >> 8 & 0xFF);
      b = std::max(b, p & 0xFF);
    }
    return r << 16 | g << 8 | b;
  }

};

TEST_F(FontRenderTest, GlyphsAppearInTheFontColourWhereTheyAreDrawn) {
  hgeFont font(HARROWMERE_SOURCE_DIR "/demo/assets/fonts/main.fnt");
  ASSERT_TRUE(font.HasGlyph(0x416));
  const float width = font.GetStringWidth("\xD0\x96\xD0\x96");
  const float height = font.GetHeight();
  ASSERT_GT(width, 10);

  font.SetColor(0xFFFF0000);
  ASSERT_TRUE(s_engine->Gfx_BeginScene());
  s_engine->Gfx_Clear(0xFF000000);
  font.Render(100, 100, HGETEXT_LEFT, "\xD0\x96\xD0\x96");
  // The probe covers exactly the measured width and height from the pen position.
  const std::uint32_t inside = Brightest(100, 100, static_cast<int>(width), static_cast<int>(height));
  // The second probe starts 2 pixels past the measured width, so glyphs that overrun their advance
  // would show up there.
  const std::uint32_t beside = Brightest(100 + static_cast<int>(width) + 2, 100, 40, static_cast<int>(height));
  s_engine->Gfx_EndScene();

  EXPECT_GT(inside >> 16 & 0xFF, 200u) << std::hex << inside;
  // Green and blue must both stay zero: the glyphs are pure red on black, with no other colour
  // mixed in.
  EXPECT_EQ(inside & 0xFFFF, 0u) << std::hex << inside;
  EXPECT_EQ(beside, 0u) << std::hex << beside;
}

}  // namespace
