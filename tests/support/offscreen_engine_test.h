// One SDL engine per test suite, drawing offscreen at 1024 x 768 and installed
// as the program-wide engine, so helper classes draw through it.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

#include "sdl/sdl_engine.h"

class OffscreenEngineTest : public ::testing::Test {
 protected:
  // The driver variables are set before the engine is made so that SDL picks them up, and an
  // overwrite flag of 0 keeps any value the caller already set. Vsync alone is forced off.
  static void SetUpTestSuite() {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    setenv("ALSOFT_DRIVERS", "null", 0);
    setenv("HARROWMERE_VSYNC", "0", 1);
    s_engine = new engine::SdlEngine;
    s_engine->System_SetState(HGE_WINDOWED, true);
    s_engine->System_SetState(HGE_USESOUND, false);
    s_engine->System_SetState(HGE_TEXTUREFILTER, false);
    s_engine->System_SetState(HGE_SCREENWIDTH, 1024);
    s_engine->System_SetState(HGE_SCREENHEIGHT, 768);
    // The result is stored rather than asserted here, so SetUp can fail each test with the
    // engine's error message.
    s_up = s_engine->System_Initiate();
    hgeInstall(s_engine);
  }
  static void TearDownTestSuite() {
    // The engine is uninstalled before it is shut down and deleted, so no helper can draw through
    // a freed engine.
    hgeInstall(nullptr);
    s_engine->System_Shutdown();
    delete s_engine;
    s_engine = nullptr;
  }
  void SetUp() override { ASSERT_TRUE(s_up) << s_engine->System_GetErrorMessage(); }

  static std::uint32_t Pixel(int x, int y) {
    const std::vector<std::uint32_t> p = s_engine->Gfx_ReadPixels(x, y, 1, 1);
    // Returns the fixed value shown when the read gives back no pixel, instead of indexing an
    // empty vector.
    return p.empty() ? 0xDEADBEEFu : p[0];
  }

  static hgeQuad Rect(float x1, float y1, float x2, float y2, std::uint32_t color,
                      HTEXTURE tex = 0, int blend = BLEND_DEFAULT) {
    hgeQuad q{};
    // Corners run (x1,y1), (x2,y1), (x2,y2), (x1,y2), and the UVs cover the whole texture from 0
    // to 1. For example, Rect(0,0,10,5,c) puts its third vertex at (10,5) with UV (1,1).
    const float xs[4] = {x1, x2, x2, x1}, ys[4] = {y1, y1, y2, y2};
    const float us[4] = {0, 1, 1, 0}, vs[4] = {0, 0, 1, 1};
    for (int i = 0; i < 4; ++i) q.v[i] = hgeVertex{xs[i], ys[i], 0.5f, color, us[i], vs[i]};
    q.tex = tex;
    q.blend = blend;
    return q;
  }

  static void Draw(const hgeQuad& quad) { s_engine->Gfx_RenderQuad(&quad); }

  // One engine is shared by every test in the suite, from SetUpTestSuite to TearDownTestSuite.
  static inline engine::SdlEngine* s_engine = nullptr;
  static inline bool s_up = false;
};
