// The demo font drawn by the real engine offscreen and read back.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

#include "hgefont.h"
#include "sdl/sdl_engine.h"

namespace {

class FontRenderTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    setenv("HARROWMERE_VSYNC", "0", 1);
    s_engine = new engine::SdlEngine;
    s_engine->System_SetState(HGE_WINDOWED, true);
    s_engine->System_SetState(HGE_USESOUND, false);
    s_engine->System_SetState(HGE_TEXTUREFILTER, false);
    s_up = s_engine->System_Initiate();
    hgeInstall(s_engine);
  }
  static void TearDownTestSuite() {
    hgeInstall(nullptr);
    s_engine->System_Shutdown();
    delete s_engine;
    s_engine = nullptr;
  }
  void SetUp() override { ASSERT_TRUE(s_up) << s_engine->System_GetErrorMessage(); }

  // The brightest red, green and blue inside the rectangle, packed as RGB.
  static std::uint32_t Brightest(int x, int y, int w, int h) {
    std::uint32_t r = 0, g = 0, b = 0;
    for (std::uint32_t p : s_engine->Gfx_ReadPixels(x, y, w, h)) {
      r = std::max(r, p >> 16 & 0xFF);
      g = std::max(g, p >> 8 & 0xFF);
      b = std::max(b, p & 0xFF);
    }
    return r << 16 | g << 8 | b;
  }

  static inline engine::SdlEngine* s_engine = nullptr;
  static inline bool s_up = false;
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
  const std::uint32_t inside = Brightest(100, 100, static_cast<int>(width), static_cast<int>(height));
  const std::uint32_t beside = Brightest(100 + static_cast<int>(width) + 2, 100, 40, static_cast<int>(height));
  s_engine->Gfx_EndScene();

  EXPECT_GT(inside >> 16 & 0xFF, 200u) << std::hex << inside;
  EXPECT_EQ(inside & 0xFFFF, 0u) << std::hex << inside;
  EXPECT_EQ(beside, 0u) << std::hex << beside;
}

}  // namespace
