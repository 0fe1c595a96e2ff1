/*
 * Tests stream channels. A stream has one channel, which Stream_Play reuses and restarts,
 * cancelling any slide and taking the new volume. Unlike an effect channel, it survives reaching
 * its end and being stopped, and it keeps its position so Resume carries on from there. Only
 * Stream_Free invalidates it. Its samples are not scaled a second time by the stream or effect
 * volume.
 */
#include "sound_fixture.h"

namespace audio_test {
namespace {

using StreamChannel = SoundTest;

TEST_P(StreamChannel, PositionLengthAndSeek) {
  HSTREAM stream = sound->Stream_Load("music.ogg", 0);
  ASSERT_NE(stream, 0u);
  HCHANNEL channel = sound->Stream_Play(stream, false, 100);
  ASSERT_NE(channel, 0u);
  EXPECT_TRUE(sound->Channel_IsPlaying(channel));
  EXPECT_NEAR(sound->Channel_GetLength(channel), 1.0f, kTolerance);

  ExpectHeard(sound->Advance(0.3f), true);
  EXPECT_NEAR(sound->Channel_GetPos(channel), 0.3f, kTolerance);

  sound->Channel_SetPos(channel, 0.8f);
  EXPECT_NEAR(sound->Channel_GetPos(channel), 0.8f, kTolerance);
  ExpectHeard(sound->Advance(0.1f), true);
  EXPECT_NEAR(sound->Channel_GetPos(channel), 0.9f, kTolerance);

  // At its end a stream keeps its channel, stopped at the end.
  sound->Advance(0.3f);
  // 0.9 + 0.3 s runs past the 1 s length, so the position holds at 1.0 instead of wrapping.
  EXPECT_FALSE(sound->Channel_IsPlaying(channel));
  EXPECT_NEAR(sound->Channel_GetLength(channel), 1.0f, kTolerance);
  EXPECT_NEAR(sound->Channel_GetPos(channel), 1.0f, kTolerance);
}

TEST_P(StreamChannel, LoopingWrapsThePosition) {
  HSTREAM stream = sound->Stream_Load("music.ogg", 0);
  HCHANNEL channel = sound->Stream_Play(stream, true, 100);
  // 2.3 s through a 1 s loop is 2.3 - 2 × 1.0 = 0.3 s. Measuring from frame 1.9 × 44100 checks
  // that sound goes on after the second wrap.
  ExpectHeard(sound->Advance(2.3f), true, std::size_t(1.9 * 44100));
  EXPECT_TRUE(sound->Channel_IsPlaying(channel));
  EXPECT_NEAR(sound->Channel_GetPos(channel), 0.3f, kTolerance);
}

TEST_P(StreamChannel, PlayRestartsOnTheSameChannelAndCancelsTheSlide) {
  HSTREAM stream = sound->Stream_Load("music.ogg", 0);
  HCHANNEL channel = sound->Stream_Play(stream, true, 100);
  sound->Advance(0.4f);
  // A 5 s slide is still running when the stream is played again.
  sound->Channel_SlideTo(channel, 5.0f, -1, -101, -1.0f);
  sound->Advance(0.1f);
  EXPECT_TRUE(sound->Channel_IsSliding(channel));

  EXPECT_EQ(sound->Stream_Play(stream, true, 60), channel);
  EXPECT_FALSE(sound->Channel_IsSliding(channel));
  EXPECT_EQ(sound->Channel_GetVolume(channel), 60.0f);
  EXPECT_NEAR(sound->Channel_GetPos(channel), 0.0f, kTolerance);
  EXPECT_TRUE(sound->Channel_IsPlaying(channel));
}

TEST_P(StreamChannel, StoppedStreamResumesWhereItStopped) {
  HSTREAM stream = sound->Stream_Load("music.ogg", 0);
  HCHANNEL channel = sound->Stream_Play(stream, false, 100);
  sound->Advance(0.4f);
  sound->Channel_Stop(channel);
  EXPECT_FALSE(sound->Channel_IsPlaying(channel));
  ExpectHeard(sound->Advance(0.3f), false);
  // Stop holds the position at 0.4 s through 0.3 s of silence.
  EXPECT_NEAR(sound->Channel_GetPos(channel), 0.4f, kTolerance);

  sound->Channel_Resume(channel);
  EXPECT_TRUE(sound->Channel_IsPlaying(channel));
  ExpectHeard(sound->Advance(0.2f), true);
  EXPECT_NEAR(sound->Channel_GetPos(channel), 0.6f, kTolerance);
}

TEST_P(StreamChannel, FreeInvalidatesTheChannel) {
  HSTREAM stream = sound->Stream_Load("music.ogg", 0);
  HCHANNEL channel = sound->Stream_Play(stream, true, 100);
  sound->Stream_Free(stream);
  EXPECT_FALSE(sound->Channel_IsPlaying(channel));
  EXPECT_EQ(sound->Channel_GetPos(channel), -1.0f);
  ExpectHeard(sound->Advance(0.1f), false);
}

TEST_P(StreamChannel, StreamVolumeIsNotAppliedAgain) {
  HSTREAM stream = sound->Stream_Load("music.ogg", 0);
  HCHANNEL channel = sound->Stream_Play(stream, true, 100);
  // RMS from frame 2205, 50 ms in.
  const double full = Rms(sound->Advance(0.2f), 0, 2205);
  sound->SetStreamVolume(10);
  sound->SetFxVolume(10);
  const double after = Rms(sound->Advance(0.2f), 0, 2205);
  if (Loopback()) {
    // With stream volume 10 and effect volume 10, the level stays within 10 % of what it was
    // before.
    EXPECT_NEAR(after, full, full * 0.1);
  }
  EXPECT_EQ(sound->Channel_GetVolume(channel), 100.0f);
}

INSTANTIATE_TEST_SUITE_P(Outputs, StreamChannel,
                         ::testing::Values(Output::Loopback, Output::Silent), OutputName);

}  // namespace
}  // namespace audio_test
