/*
 * Tests Channel_SlideTo, which moves a channel's volume, and its pan, over a time counted in
 * rendered seconds. A target of -2 fades to 0 and then stops the channel: a stream channel keeps
 * its position and can be resumed, while an effect channel is released. A target of -1 fades to 0
 * and keeps playing silently. A time of 0 applies at once, and a new slide replaces a running one.
 */
#include "sound_fixture.h"

namespace audio_test {
namespace {

using ChannelSlide = SoundTest;

TEST_P(ChannelSlide, ToMinusTwoEndsStoppedAtZeroAndAStreamResumes) {
  HSTREAM stream = sound->Stream_Load("music.ogg", 0);
  HCHANNEL channel = sound->Stream_Play(stream, true, 80);
  sound->Advance(0.2f);
  sound->Channel_SlideTo(channel, 0.2f, -2, -101, -1.0f);
  sound->Advance(0.1f);
  EXPECT_TRUE(sound->Channel_IsSliding(channel));
  EXPECT_TRUE(sound->Channel_IsPlaying(channel));
  // Halfway through the 0.2 s slide from 80 to 0, the volume is near 40.
  EXPECT_NEAR(sound->Channel_GetVolume(channel), 40.0f, 6.0f);

  sound->Advance(0.15f);
  EXPECT_FALSE(sound->Channel_IsSliding(channel));
  EXPECT_FALSE(sound->Channel_IsPlaying(channel));
  EXPECT_EQ(sound->Channel_GetVolume(channel), 0.0f);
  const float stoppedAt = sound->Channel_GetPos(channel);
  // 0.2 s played before the slide plus the slide's 0.2 s: the stream stops at 0.4 s.
  EXPECT_NEAR(stoppedAt, 0.4f, kTolerance);
  ExpectHeard(sound->Advance(0.2f), false);

  // The music cycle: pause the faded channel, resume it and fade it in.
  sound->Channel_Pause(channel);
  sound->Channel_Resume(channel);
  EXPECT_TRUE(sound->Channel_IsPlaying(channel));
  EXPECT_NEAR(sound->Channel_GetPos(channel), stoppedAt, kTolerance);
  ExpectHeard(sound->Advance(0.1f), false);
  sound->Channel_SlideTo(channel, 0.1f, 80, -101, -1.0f);
  // The channel resumes at volume 0, so 0.1 s passes silent. Then 0.3 s runs with a 0.1 s fade to
  // 80, moving the position 0.4 s in all. Measured from frame 4410, after the fade, the tone is
  // loud.
  ExpectHeard(sound->Advance(0.3f), true, 4410);
  EXPECT_EQ(sound->Channel_GetVolume(channel), 80.0f);
  EXPECT_NEAR(sound->Channel_GetPos(channel), stoppedAt + 0.4f, kTolerance);
}

TEST_P(ChannelSlide, ToMinusTwoReleasesAnEffectChannel) {
  HEFFECT effect = sound->Effect_Load("short.wav", 0);
  HCHANNEL channel = sound->Effect_PlayEx(effect, 100, 0, 1.0f, true);
  sound->Channel_SlideTo(channel, 0.05f, -2, -101, -1.0f);
  // The 0.05 s slide ends inside the 0.1 s advance, which releases the effect channel for good.
  sound->Advance(0.1f);
  EXPECT_FALSE(sound->Channel_IsPlaying(channel));
  EXPECT_EQ(sound->Channel_GetPos(channel), -1.0f);
  sound->Channel_Resume(channel);
  EXPECT_FALSE(sound->Channel_IsPlaying(channel));
}

TEST_P(ChannelSlide, ToMinusOneKeepsPlayingSilent) {
  HSTREAM stream = sound->Stream_Load("music.ogg", 0);
  HCHANNEL channel = sound->Stream_Play(stream, true, 100);
  sound->Channel_SlideTo(channel, 0.1f, -1, -101, -1.0f);
  sound->Advance(0.2f);
  EXPECT_FALSE(sound->Channel_IsSliding(channel));
  EXPECT_TRUE(sound->Channel_IsPlaying(channel));
  EXPECT_EQ(sound->Channel_GetVolume(channel), 0.0f);
  ExpectHeard(sound->Advance(0.2f), false);
  // 0.2 + 0.2 s into the 1 s looping stream puts the position at 0.4.
  EXPECT_NEAR(sound->Channel_GetPos(channel), 0.4f, kTolerance);
}

TEST_P(ChannelSlide, ZeroTimeAppliesAtOnceAndANewSlideReplacesTheOld) {
  HEFFECT effect = sound->Effect_Load("short.wav", 0);
  // The channel starts at volume 0.
  HCHANNEL channel = sound->Effect_PlayEx(effect, 0, 0, 1.0f, true);
  sound->Channel_SlideTo(channel, 0.0f, 70, -101, -1.0f);
  EXPECT_FALSE(sound->Channel_IsSliding(channel));
  EXPECT_EQ(sound->Channel_GetVolume(channel), 70.0f);

  // A 1 s fade to -2 is half done after 0.5 s. Replacing it with a 0.2 s slide to 100 keeps the
  // channel playing, because the stop that ends a -2 slide never comes.
  sound->Channel_SlideTo(channel, 1.0f, -2, -101, -1.0f);
  sound->Advance(0.5f);
  sound->Channel_SlideTo(channel, 0.2f, 100, -101, -1.0f);
  sound->Advance(1.0f);
  EXPECT_TRUE(sound->Channel_IsPlaying(channel));
  EXPECT_EQ(sound->Channel_GetVolume(channel), 100.0f);

  // With zero time, -2 stops the channel at once.
  sound->Channel_SlideTo(channel, 0.0f, -2, -101, -1.0f);
  EXPECT_FALSE(sound->Channel_IsPlaying(channel));
}

TEST_P(ChannelSlide, PanMovesAMonoSoundAcross) {
  if (!Loopback()) GTEST_SKIP() << "pan is not heard on the silent output";
  HEFFECT effect = sound->Effect_Load("short.wav", 0);
  HCHANNEL channel = sound->Effect_PlayEx(effect, 100, -100, 1.0f, true);
  auto left = sound->Advance(0.1f);
  // Pan -100 puts the mono tone on channel 0 only; an instant slide to pan 100 moves it to channel
  // 1. Each time the loud side must be more than ten times the other.
  sound->Channel_SlideTo(channel, 0.0f, 100, 100, -1.0f);
  auto right = sound->Advance(0.1f);
  EXPECT_GT(Rms(left, 0, 441), 10 * Rms(left, 1, 441));
  EXPECT_GT(Rms(right, 1, 441), 10 * Rms(right, 0, 441));
}

INSTANTIATE_TEST_SUITE_P(Outputs, ChannelSlide,
                         ::testing::Values(Output::Loopback, Output::Silent), OutputName);

}  // namespace
}  // namespace audio_test
