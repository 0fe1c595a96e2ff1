// The splash picture's phases and skip, against the fake engine.
#include <gtest/gtest.h>

#include "support/crush_text.h"
#include "support/fake_engine.h"
#include "controls/video.h"
#include "managers/resource_manager.h"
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

// A splash is built before its first frame: a picture shown later must not
// hold that frame up. It is decoded when its step is readied; a missing file
// still stops the start at once.
TEST_F(SplashPicture, ThePictureIsDecodedWhenTheStepIsReadied) {
  const int before = m_engine.LiveTextures();
  SplashItemPicture item(&m_engine, "splash.png", 1.0f, 1.0f, 1.0f, false);
  EXPECT_EQ(m_engine.LiveTextures(), before);
  EXPECT_FALSE(item.Prepared());
  m_engine.ClearRecords();
  item.Render();
  EXPECT_TRUE(m_engine.quads.empty());

  item.Prepare();
  EXPECT_TRUE(item.Prepared());
  EXPECT_EQ(m_engine.LiveTextures(), before + 1);
  item.Prepare();
  EXPECT_EQ(m_engine.LiveTextures(), before + 1);

  // An update readies it too: the first frame that shows it has it.
  SplashItemPicture unprepared(&m_engine, "splash.png", 1.0f, 1.0f, 1.0f, false);
  unprepared.Update(0.5f);
  EXPECT_TRUE(unprepared.Prepared());
  m_engine.ClearRecords();
  unprepared.Render();
  EXPECT_EQ(m_engine.quads.size(), 1u);
}

TEST_F(SplashPicture, AFileThatIsNoPictureFailsWithTheSameTextWhenReadied) {
  m_engine.AddFile("broken.png", "not a picture");
  SplashItemPicture item(&m_engine, "broken.png", 1.0f, 1.0f, 1.0f, false);
  EXPECT_EQ(CrushWholeText([&] { item.Prepare(); }),
            "src\\screens\\splash_screen(48):can't load texture: broken.png\n");
  SplashItemPicture updated(&m_engine, "broken.png", 1.0f, 1.0f, 1.0f, false);
  EXPECT_EQ(CrushText([&] { updated.Update(0.1f); }), "can't load texture: broken.png");
}

TEST_F(SplashPicture, MissingPictureThrowsItsText) {
  try {
    SplashItemPicture item(&m_engine, "missing.png", 1.0f, 1.0f, 1.0f, false);
    FAIL();
  } catch (const std::exception& e) {
    EXPECT_NE(std::string(e.what()).find("can't load texture: missing.png"), std::string::npos);
  }
}

namespace {

class SplashVideo : public testing::Test {
 protected:
  void SetUp() override {
    m_engine.System_SetState(HGE_SCREENWIDTH, 1024);
    m_engine.System_SetState(HGE_SCREENHEIGHT, 768);
  }
  const std::string m_path = std::string(HARROWMERE_SOURCE_DIR) + "/demo/assets/video/splash.ogg";
  FakeEngine m_engine;
  FakeEngine::Scope m_scope{m_engine};
};

}  // namespace

TEST_F(SplashVideo, PlaysOverTheScreenUntilTheVideoEnds) {
  SplashItemVideo item(&m_engine, m_path, "", false, true, false, 1.0f);
  EXPECT_TRUE(item.GetVideo().GetFlipY());
  int updates = 1;
  while (!item.Update(0.1f) && updates < 100) ++updates;
  EXPECT_EQ(updates, 13);  // 12 pictures, then the end of the file
  item.Skip();
  m_engine.ClearRecords();
  item.Render();
  EXPECT_TRUE(m_engine.quads.empty());
}

// The video opens when its step comes, not while the splash is built before
// the first frame: a missing file still stops the build, a file that is no
// video stops the run when its step comes.
TEST_F(SplashVideo, OpensWhenItsStepComesAndAMissingFileStopsTheBuild) {
  SplashItemVideo item(&m_engine, m_path, "", false, false, false, 1.0f);
  EXPECT_FALSE(item.GetVideo().IsOpen());
  item.Prepare();
  EXPECT_TRUE(item.GetVideo().IsOpen());

  EXPECT_EQ(CrushText([&] {
              SplashItemVideo missing(&m_engine, "assets/video/missing.ogg", "", false, false,
                                      false, 1.0f);
            }),
            "cannot open ogg-file assets/video/missing.ogg: No such file or directory");
  m_engine.AddFile("assets/video/broken.ogg", "not a video");
  SplashItemVideo broken(&m_engine, "assets/video/broken.ogg", "", false, false, false, 1.0f);
  EXPECT_EQ(CrushText([&] { broken.Update(0.1f); }),
            "eof searched, terminate... assets/video/broken.ogg");
}

TEST_F(SplashVideo, SkipIsObeyedOnlyWhenAllowedAndAfterSkipAfter) {
  SplashItemVideo fixed(&m_engine, m_path, "", false, false, false, 0.0f);
  SplashItemVideo skippable(&m_engine, m_path, "", false, false, true, 0.3f);
  for (SplashItemVideo* item : {&fixed, &skippable}) {
    EXPECT_FALSE(item->Update(0.1f));
    item->Skip();  // 0.1 s: too early for the skippable one
    EXPECT_FALSE(item->Update(0.1f));
    EXPECT_FALSE(item->Update(0.1f));
    item->Skip();  // 0.3 s
  }
  EXPECT_TRUE(skippable.Update(0.1f));
  EXPECT_FALSE(fixed.Update(0.1f));
  m_engine.ClearRecords();
  fixed.Render();
  EXPECT_EQ(m_engine.quads.size(), 1u);
}

TEST_F(SplashVideo, TheAudioStreamPlaysBesideAndIsFreedAtTheEnd) {
  SplashItemVideo item(&m_engine, m_path, "assets/audio/music/theme.wav", false, false, true, 0.0f);
  item.Update(0.1f);
  ASSERT_NE(item.GetAudioStream(), 0u);
  ASSERT_EQ(m_engine.SoundCallsOf("Stream_Play").size(), 1u);
  EXPECT_FALSE(m_engine.SoundCallsOf("Stream_Play")[0].loop);
  item.Skip();
  EXPECT_TRUE(item.Update(0.1f));
  EXPECT_EQ(item.GetAudioStream(), 0u);
  EXPECT_EQ(m_engine.SoundCallsOf("Stream_Free").size(), 1u);
}

namespace {

class SplashLoading : public testing::Test {
 protected:
  void TearDown() override { ResourseManager::Shutdown(); }

  FakeEngine m_engine;
  FakeEngine::Scope m_scope{m_engine};
};

}  // namespace

// While the loading step shows, where a wait is expected, each precache hands
// what it loaded to the device: the menu's first frames then draw at once.
TEST_F(SplashLoading, EachPrecacheStepUploadsWhatItLoaded) {
  SplashItemLoading item(&m_engine, nullptr, nullptr, SplashLoadingLayout());
  EXPECT_FALSE(item.Update(0.1f));  // the resource sets and the console
  EXPECT_EQ(m_engine.textureUploads, 0);
  for (int step = 1; step <= 16; ++step) {
    EXPECT_FALSE(item.Update(0.1f));
    EXPECT_EQ(m_engine.textureUploads, step);
  }
  EXPECT_TRUE(item.Update(0.1f));
  EXPECT_EQ(m_engine.textureUploads, 16);
}
