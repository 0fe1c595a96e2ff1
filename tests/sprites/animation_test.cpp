#include "hgeanim.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <stdexcept>
#include <string>
#include <vector>

#include "support/fake_engine.h"

namespace {

class AnimationTest : public FakeEngineTest, public ::testing::WithParamInterface<bool> {
 protected:
  void SetUp() override {
    engine.SetPadTextures(GetParam());
    engine.AddTexture("frames.png", 100, 100);
    tex = engine.Texture_Load("frames.png", 0, false);
    texW = static_cast<float>(engine.Texture_GetWidth(tex, false));
    texH = static_cast<float>(engine.Texture_GetHeight(tex, false));
  }
  // The top-left pixel of the frame the animation currently shows.
  void ExpectFrameOrigin(const hgeAnimation& anim, float left, float top) const {
    EXPECT_NEAR(anim.GetQuad().v[0].tx * texW, left, 1e-3f);
    EXPECT_NEAR(anim.GetQuad().v[0].ty * texH, top, 1e-3f);
  }
  HTEXTURE tex = 0;
  float texW = 0, texH = 0;
};

INSTANTIATE_TEST_SUITE_P(Padding, AnimationTest, ::testing::Bool());

// The frame rule one step at a time, as an update applies it: the time since
// the last frame loses one frame time per step, and a step past an end stops,
// turns or wraps by the mode.
struct StepByStep {
  StepByStep(int frames, float fps, int mode)
      : frames(frames), mode(mode), speed(1.0f / fps) {
    const bool reverse = (mode & 1) != 0;
    frame = reverse ? frames - 1 : 0;
    delta = reverse ? -1 : 1;
  }
  void Update(float dt) {
    if (!playing) return;
    time = time == -1.0f ? 0.0f : time + dt;
    while (time >= speed) {
      time -= speed;
      const bool past_last = frame + delta == frames;
      const bool past_first = !past_last && frame + delta < 0;
      if ((past_last && (mode == 0 || mode == 3)) || (past_first && (mode == 1 || mode == 2)))
        playing = false;
      if ((past_last && (mode == 2 || mode == 6 || mode == 7)) ||
          (past_first && (mode == 3 || mode == 6 || mode == 7)))
        delta = -delta;
      if (playing) frame = ((frame + delta) % frames + frames) % frames;
    }
  }
  int frames, mode, frame = 0, delta = 1;
  bool playing = true;
  float speed, time = -1.0f;
};

// Frames shown by each mode, 3 frames at 1 fps, one second per update; -1
// marks where playing has stopped (the frame then stays).
TEST_P(AnimationTest, ModeTableFrameByFrame) {
  struct Case {
    int mode;
    std::vector<int> frames;
  };
  const Case cases[] = {
      {0, {0, 1, 2, -1}},                       // forward
      {1, {2, 1, 0, -1}},                       // reverse
      {2, {0, 1, 2, 1, 0, -1}},                 // forward ping-pong
      {3, {2, 1, 0, 1, 2, -1}},                 // reverse ping-pong
      {4, {0, 1, 2, 0, 1, 2, 0}},               // forward loop
      {5, {2, 1, 0, 2, 1, 0, 2}},               // reverse loop
      {6, {0, 1, 2, 1, 0, 1, 2, 1}},            // forward ping-pong loop
      {7, {2, 1, 0, 1, 2, 1, 0, 1}},            // reverse ping-pong loop
  };
  for (const Case& c : cases) {
    hgeAnimation anim(tex, 3, 1.0f, 0, 0, 10, 10);
    anim.SetMode(c.mode);
    anim.Play();
    anim.Update(5.0f);  // the first update only starts the clock
    std::vector<int> seen = {anim.GetFrame()};
    while (seen.size() < c.frames.size()) {
      anim.Update(1.0f);
      seen.push_back(anim.IsPlaying() ? anim.GetFrame() : -1);
      if (!anim.IsPlaying()) break;
    }
    EXPECT_EQ(seen, c.frames) << "mode " << c.mode;
  }
}

TEST_P(AnimationTest, UpdateStepsSeveralFramesAndKeepsTheRemainder) {
  hgeAnimation anim(tex, 10, 4.0f, 0, 0, 10, 10);  // 0.25 s per frame
  anim.Update(1.0f);
  EXPECT_EQ(anim.GetFrame(), 0);  // not playing: nothing happens
  anim.Play();
  anim.Update(1.0f);
  EXPECT_EQ(anim.GetFrame(), 0);
  anim.Update(0.6f);
  EXPECT_EQ(anim.GetFrame(), 2);
  anim.Update(0.15f);  // 0.1 left over + 0.15
  EXPECT_EQ(anim.GetFrame(), 3);
  anim.Stop();
  anim.Update(10.0f);
  EXPECT_EQ(anim.GetFrame(), 3);
}

TEST_P(AnimationTest, SetFrameWrapsBothWays) {
  hgeAnimation anim(tex, 10, 1.0f, 0, 0, 10, 10);
  anim.SetFrame(-1);
  EXPECT_EQ(anim.GetFrame(), 9);
  ExpectFrameOrigin(anim, 90, 0);
  anim.SetFrame(23);
  EXPECT_EQ(anim.GetFrame(), 3);
  ExpectFrameOrigin(anim, 30, 0);
  anim.SetFrame(-21);
  EXPECT_EQ(anim.GetFrame(), 9);
}

TEST_P(AnimationTest, FramesWrapOntoFurtherRowsOfTheImage) {
  // 30 x 20 frames from x = 10: three fit on the first row (10, 40, 70), the
  // rest continue from the left edge on the rows below.
  hgeAnimation anim(tex, 8, 1.0f, 10, 0, 30, 20);
  const std::pair<float, float> expected[] = {{10, 0}, {40, 0}, {70, 0}, {0, 20},
                                              {30, 20}, {60, 20}, {0, 40}, {30, 40}};
  for (int n = 0; n < 8; ++n) {
    anim.SetFrame(n);
    SCOPED_TRACE("frame " + std::to_string(n));
    ExpectFrameOrigin(anim, expected[n].first, expected[n].second);
    EXPECT_NEAR(anim.GetQuad().v[2].tx * texW, expected[n].first + 30, 1e-3f);
    EXPECT_NEAR(anim.GetQuad().v[2].ty * texH, expected[n].second + 20, 1e-3f);
  }
}

TEST_P(AnimationTest, FlipsSurviveFrameChanges) {
  hgeAnimation anim(tex, 4, 1.0f, 0, 0, 20, 10);
  anim.SetFlip(true, false);
  anim.SetFrame(2);
  EXPECT_NEAR(anim.GetQuad().v[0].tx * texW, 60, 1e-3f);  // right edge first
  EXPECT_NEAR(anim.GetQuad().v[1].tx * texW, 40, 1e-3f);
  const hgeAnimation copy(anim);
  EXPECT_EQ(copy.GetFrame(), 2);
  EXPECT_FLOAT_EQ(copy.GetQuad().v[0].tx, anim.GetQuad().v[0].tx);
}

TEST_P(AnimationTest, TextureNarrowerThanAFrameShowsTheWholeTexture) {
  engine.AddTexture("thin.png", 20, 20);
  const HTEXTURE thin = engine.Texture_Load("thin.png", 0, false);
  hgeAnimation anim(thin, 3, 1.0f, 0, 0, 30, 20);
  anim.SetFrame(1);
  EXPECT_FLOAT_EQ(anim.GetQuad().v[0].tx, 0.0f);
  EXPECT_FLOAT_EQ(anim.GetQuad().v[2].tx, 1.0f);
  EXPECT_FLOAT_EQ(anim.GetQuad().v[2].ty, 1.0f);
}

TEST_P(AnimationTest, LayoutsWithoutFramesAreRefused) {
  EXPECT_THROW(hgeAnimation(tex, 0, 10.0f, 0, 0, 10, 10), std::invalid_argument);
  EXPECT_THROW(hgeAnimation(tex, 4, 10.0f, 0, 0, 0, 10), std::invalid_argument);
  EXPECT_THROW(hgeAnimation(tex, 4, 10.0f, 0, 0, 0.5f, 10), std::invalid_argument);
  EXPECT_FALSE(hgeAnimation::IsValidLayout(-1, 10));
  EXPECT_TRUE(hgeAnimation::IsValidLayout(1, 1));
}

TEST_P(AnimationTest, ZeroFrameRateNeverAdvancesNorHangs) {
  hgeAnimation anim(tex, 4, 0.0f, 0, 0, 10, 10);
  anim.Play();
  anim.Update(0.0f);
  anim.Update(1.0f);
  EXPECT_EQ(anim.GetFrame(), 0);
  hgeAnimation negative(tex, 4, -5.0f, 0, 0, 10, 10);
  negative.Play();
  negative.Update(0.0f);
  negative.Update(1.0f);
  EXPECT_EQ(negative.GetFrame(), 0);
}

// Ordinary rates take every step as before; past a few thousand steps in one
// update they are counted, and land on the same frame. The rates and times
// here are powers of two, so the step-by-step time is exact as well.
TEST_P(AnimationTest, CountedStepsLandWhereStepByStepDoes) {
  struct Rate {
    float fps;
    std::vector<float> dts;
    int updates;
  };
  const float s = 1.0f / 65536.0f;  // one frame time at 65536 fps
  const Rate rates[] = {
      {12.0f, {1.0f / 60.0f}, 300},
      {30.0f, {1.0f / 60.0f, 0.25f, 0.1f}, 200},
      {60.0f, {1.0f / 60.0f}, 200},
      {1000.0f, {0.25f, 1.0f / 60.0f, 0.1f}, 120},
      {65536.0f, {0.25f, 4096 * s, 4097 * s, 0.1875f, 3 * s, 70001 * s}, 24},
  };
  for (const Rate& rate : rates) {
    for (int frames : {1, 2, 3, 8, 4095, 5000, 70000}) {
      for (int mode : {0, 1, 2, 3, 4, 5, 6, 7, 8, 13}) {
        SCOPED_TRACE("fps " + std::to_string(rate.fps) + ", frames " + std::to_string(frames) +
                     ", mode " + std::to_string(mode));
        hgeAnimation anim(tex, frames, rate.fps, 0, 0, 10, 10);
        anim.SetMode(mode);
        anim.Play();
        StepByStep expected(frames, rate.fps, mode);
        for (int i = 0; i < rate.updates; ++i) {
          const float dt = rate.dts[static_cast<std::size_t>(i) % rate.dts.size()];
          anim.Update(dt);
          expected.Update(dt);
          ASSERT_EQ(anim.GetFrame(), expected.frame) << "update " << i;
          ASSERT_EQ(anim.IsPlaying(), expected.playing) << "update " << i;
        }
      }
    }
  }
}

// A frame time too small for the time left to notice its subtraction, or a
// time too large to be spent a frame at a time: every update ends, and what
// can stop stops at its end.
TEST_P(AnimationTest, RatesAndTimesBeyondAFloatsStepEndTheirUpdate) {
  const float inf = std::numeric_limits<float>::infinity();
  struct Case {
    float fps;
    float dt;
  };
  const Case cases[] = {
      {1e9f, 0.25f}, {1e12f, 0.1f}, {std::numeric_limits<float>::max(), 0.25f},
      {12.0f, 1e30f}, {12.0f, inf},
  };
  for (const Case& c : cases) {
    for (int frames : {1, 8, 1 << 30}) {
      for (int mode = 0; mode < 8; ++mode) {
        SCOPED_TRACE("fps " + std::to_string(c.fps) + ", dt " + std::to_string(c.dt) +
                     ", frames " + std::to_string(frames) + ", mode " + std::to_string(mode));
        hgeAnimation anim(tex, frames, c.fps, 0, 0, 10, 10);
        anim.SetMode(mode);
        anim.Play();
        for (int i = 0; i < 12; ++i) anim.Update(c.dt);
        EXPECT_GE(anim.GetFrame(), 0);
        EXPECT_LT(anim.GetFrame(), frames);
        if (mode >= 4) {
          EXPECT_TRUE(anim.IsPlaying());
        } else if (frames == 8) {
          EXPECT_FALSE(anim.IsPlaying());
          // Forward and reverse ping-pong stop on the last frame, reverse and
          // forward ping-pong on the first.
          EXPECT_EQ(anim.GetFrame(), mode == 0 || mode == 3 ? 7 : 0);
        }
      }
    }
  }
}

}  // namespace
