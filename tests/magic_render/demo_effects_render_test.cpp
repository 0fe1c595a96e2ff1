// The demo particle effects loaded, packed and drawn by the real engine
// offscreen, and read back.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <string>

#include "particles/magic/magic_particle_manager.h"
#include "support/offscreen_engine_test.h"

namespace {

class DemoEffectsRender : public OffscreenEngineTest {
 protected:
  static void SetUpTestSuite() {
    char cwd[4096];
    s_cwd = getcwd(cwd, sizeof cwd) ? cwd : ".";
    // The manager reads "assets/particles/" from the working folder, as the game does.
    s_inDemo = chdir(HARROWMERE_SOURCE_DIR "/demo") == 0;
    OffscreenEngineTest::SetUpTestSuite();
  }
  static void TearDownTestSuite() {
    OffscreenEngineTest::TearDownTestSuite();
    if (chdir(s_cwd.c_str()) != 0) ADD_FAILURE() << "can't go back to " << s_cwd;
  }
  void SetUp() override {
    ASSERT_TRUE(s_inDemo);
    OffscreenEngineTest::SetUp();
  }

  // How many pixels of the square around (x, y) are lit.
  static int LitPixels(int x, int y, int half) {
    int lit = 0;
    for (std::uint32_t p : s_engine->Gfx_ReadPixels(x - half, y - half, 2 * half, 2 * half)) {
      if ((p >> 16 & 0xFF) + (p >> 8 & 0xFF) + (p & 0xFF) > 60) ++lit;
    }
    return lit;
  }

  static inline bool s_inDemo = false;
  static inline std::string s_cwd;
};

TEST_F(DemoEffectsRender, EffectsShowWhereTheyAreStartedAndNowhereElse) {
  MagicParticlesManager manager(s_engine, "assets/particles/");
  // Sparks, the coin burst and the price; the glow and the smoke puff; the
  // location's hint.
  ASSERT_EQ(manager.GetLoadedEmitterCount(), 6);
  manager.StartEffect("spark_found", 300, 300, "");
  manager.StartEffect("hint_glow", 200, 150, "");
  MagicParticles glow = manager.CreateEffect("glow_loop", 700, 400, false, "");
  for (int frame = 0; frame < 6; ++frame) {
    manager.UpdateEffects(1.0f / 60.0f);
    glow.Update(1.0f / 60.0f);
  }
  ASSERT_TRUE(s_engine->Gfx_BeginScene());
  s_engine->Gfx_Clear(0xFF000000);
  manager.RenderEffects();
  EXPECT_GT(glow.Render(), 0);
  EXPECT_GT(manager.GetRunningEffects().at(0).GetState(), 0);
  const int sparks = LitPixels(300, 300, 60);
  const int glowing = LitPixels(700, 400, 40);
  // The hint, a tenth of a second in: a glow wide enough to be seen at once.
  const int hint = LitPixels(200, 150, 60);
  const int elsewhere = LitPixels(500, 650, 60);
  s_engine->Gfx_EndScene();
  EXPECT_GT(sparks, 20);
  EXPECT_GT(glowing, 20);
  EXPECT_GT(hint, 6000);
  EXPECT_EQ(elsewhere, 0);
}

TEST_F(DemoEffectsRender, AFireAndForgetBurstLeavesAndDrawsNothingAfterwards) {
  MagicParticlesManager manager(s_engine, "assets/particles/");
  manager.StartEffect("coin_burst", 512, 384, "");
  int frames = 0;
  while (!manager.GetRunningEffects().empty() && frames < 300) {
    manager.UpdateEffects(1.0f / 60.0f);
    ASSERT_TRUE(s_engine->Gfx_BeginScene());
    manager.RenderEffects();
    s_engine->Gfx_EndScene();
    ++frames;
  }
  EXPECT_LT(frames, 300);
  EXPECT_GT(frames, 30);  // the bits fly for 600 to 900 ms
  ASSERT_TRUE(s_engine->Gfx_BeginScene());
  s_engine->Gfx_Clear(0xFF000000);
  manager.RenderEffects();
  EXPECT_EQ(LitPixels(512, 384, 100), 0);
  s_engine->Gfx_EndScene();
}

}  // namespace
