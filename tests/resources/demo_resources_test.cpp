// The demo game's two resource scripts load cleanly, whole.
#include <gtest/gtest.h>

#include "hgeanim.h"
#include "hgefont.h"
#include "hgesprite.h"
#include "managers/resource_manager.h"
#include "support/fake_engine.h"

namespace {

TEST(DemoResources, BothSetsLoadEveryGroupWithoutAComplaint) {
  FakeEngine engine;
  FakeEngine::Scope scope(engine);
  // Script and asset paths are looked up under the demo folder of the source tree.
  engine.SetDiskRoot(HARROWMERE_SOURCE_DIR "/demo");

  ResourseManager::Initialize("assets/data/res/static.res", "assets/data/res/dynamic.res");
  ResourseManager& rm = *ResourseManager::Instance();
  // Groups 1 to 16 of the static set are each precached, and a failure names its group through the
  // streamed number.
  for (int group = 1; group <= 16; ++group) EXPECT_TRUE(rm.PrecacheStatic(group)) << group;
  EXPECT_TRUE(rm.PrecacheDynamic(0));
  // The streamed front() runs only when the expectation fails, so it never reads an empty log.
  EXPECT_TRUE(engine.log.empty()) << engine.log.front();

  std::shared_ptr<hgeSprite> lit = rm.GetSprite("button_lit");
  ASSERT_NE(lit, nullptr);
  EXPECT_EQ(lit->GetTexture(), rm.GetTexture("ui_buttons"));
  EXPECT_EQ(engine.Texture_GetWidth(lit->GetTexture(), true), 128);
  float x, y;
  lit->GetHotSpot(&x, &y);
  EXPECT_FLOAT_EQ(x, 64.0f);

  std::shared_ptr<hgeAnimation> coin = rm.GetAnimation("coin_spin");
  ASSERT_NE(coin, nullptr);
  EXPECT_EQ(coin->GetFrames(), 8);

  for (const char* font : {"main_font", "list_font", "console_font"}) {
    ASSERT_NE(rm.GetFont(font), nullptr) << font;
    EXPECT_GT(rm.GetFont(font)->GetHeight(), 0.0f) << font;
  }

  std::shared_ptr<hgeSprite> key = rm.GetSprite("meadow_key");
  ASSERT_NE(key, nullptr);
  EXPECT_NE(key->GetTexture(), 0u);

  // What the test keeps outlives the sets, and goes with its last share.
  ResourseManager::Shutdown();
  // Shutdown drops both sets, but the shares still held in lit, coin and key keep three textures
  // live between them.
  EXPECT_EQ(engine.LiveTextures(), 3);
  lit.reset();
  coin.reset();
  key.reset();
  // With the last shares reset, nothing keeps any texture.
  EXPECT_EQ(engine.LiveTextures(), 0);
}

}  // namespace
