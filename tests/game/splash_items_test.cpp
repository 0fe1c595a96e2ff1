// The splash picture's phases and skip, against the fake engine.
#include <gtest/gtest.h>

#include "support/fake_engine.h"
#include "screens/splash_items.h"

namespace {

class SplashPicture : public testing::Test {
 protected:
  void SetUp() override {
    m_engine.AddTexture("splash.png", 64, 48);
    m_engine.System_SetState(HGE_SCREENWIDTH, 1024);
    m_engine.System_SetState(HGE_SCREENHEIGHT, 768);
  }
  std::uint32_t Alpha(const SplashItemPicture& item) { return item.GetColor() >> 24; }

  FakeEngine m_engine;
  FakeEngine::Scope m_scope{m_engine};
};

}  // namespace

TEST_F(SplashPicture, FadesInWaitsFadesOutThenReportsDone) {
  SplashItemPicture item(&m_engine, "splash.png", 1.0f, 1.0f, 1.0f, false);
  EXPECT_EQ(item.GetColor(), 0xFF000000u);  // black until the first update
  EXPECT_FALSE(item.Update(0.5f));
  EXPECT_EQ(Alpha(item), 128u);
  EXPECT_FALSE(item.Update(0.75f));  // clamped: the fade-in ends here
  EXPECT_EQ(item.GetColor(), 0xFFFFFFFFu);
  EXPECT_FALSE(item.Update(0.5f));
  EXPECT_FALSE(item.Update(0.5f));  // the wait runs out
  EXPECT_FALSE(item.Update(0.25f));
  EXPECT_EQ(Alpha(item), 191u);
  EXPECT_FALSE(item.Update(1.0f));
  EXPECT_EQ(Alpha(item), 0u);
  EXPECT_TRUE(item.Update(0.1f));
}

TEST_F(SplashPicture, SkipEndsOnlyTheWaitAndOnlyWhenAllowed) {
  SplashItemPicture skippable(&m_engine, "splash.png", 10.0f, 1.0f, 1.0f, true);
  SplashItemPicture fixed(&m_engine, "splash.png", 10.0f, 1.0f, 1.0f, false);
  for (SplashItemPicture* item : {&skippable, &fixed}) {
    item->Update(0.5f);
    item->Skip();  // during the fade-in
  }
  int skippableFrames = 0, fixedFrames = 0;
  while (!skippable.Update(0.5f)) ++skippableFrames;
  while (!fixed.Update(0.5f) && fixedFrames < 100) ++fixedFrames;
  EXPECT_EQ(skippableFrames, 3);  // the rest of the fade-in, then the fade-out
  EXPECT_GT(fixedFrames, 20);
}

TEST_F(SplashPicture, DrawsStretchedOverTheScreenInItsColour) {
  SplashItemPicture item(&m_engine, "splash.png", 1.0f, 1.0f, 1.0f, false);
  item.Update(0.5f);
  m_engine.ClearRecords();
  item.Render();
  ASSERT_EQ(m_engine.quads.size(), 1u);
  const hgeQuad& q = m_engine.quads[0];
  EXPECT_EQ(q.v[0].x, 0.0f);
  EXPECT_EQ(q.v[0].y, 0.0f);
  EXPECT_EQ(q.v[2].x, 1024.0f);
  EXPECT_EQ(q.v[2].y, 768.0f);
  for (const hgeVertex& v : q.v) EXPECT_EQ(v.col, item.GetColor());
}

TEST_F(SplashPicture, MissingPictureThrowsItsText) {
  try {
    SplashItemPicture item(&m_engine, "missing.png", 1.0f, 1.0f, 1.0f, false);
    FAIL();
  } catch (const std::exception& e) {
    EXPECT_NE(std::string(e.what()).find("can't load texture: missing.png"), std::string::npos);
  }
}
