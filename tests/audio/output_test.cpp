/*
 * Tests calls that act on the whole output at once: pausing and resuming all channels, the
 * effect-class volume, and stopping all. PauseAll holds positions, slides and newly started
 * channels without touching any channel's own paused state, so ResumeAll brings back only the
 * channels that were playing. The effect volume applies live to playing effect channels and
 * multiplies each channel's own volume instead of replacing it.
 */
#include "sound_fixture.h"

namespace audio_test {
namespace {

using WholeOutput = SoundTest;

TEST_P(WholeOutput, PauseAllKeepsEachChannelsOwnPause) {
  HEFFECT effect = sound->Effect_Load("short.wav", 0);
  HCHANNEL voiceLine = sound->Effect_PlayEx(effect, 100, 0, 1.0f, true);
  HCHANNEL ambient = sound->Effect_PlayEx(effect, 100, 0, 1.0f, true);
  sound->Advance(0.05f);
  sound->Channel_Pause(voiceLine);
  // A 0.2 s slide of ambient's volume to 0 is started just before PauseAll, so none of it has run
  // yet.
  sound->Channel_SlideTo(ambient, 0.2f, 0, -101, -1.0f);

  sound->Channel_PauseAll();
  const float heldAt = sound->Channel_GetPos(ambient);
  ExpectHeard(sound->Advance(0.5f), false);
  EXPECT_NEAR(sound->Channel_GetPos(ambient), heldAt, 0.001f);
  EXPECT_TRUE(sound->Channel_IsSliding(ambient));  // slides wait too
  EXPECT_EQ(sound->Channel_GetVolume(ambient), 100.0f);
  EXPECT_TRUE(sound->Channel_IsPlaying(ambient));  // its own state is untouched
  // A sound started meanwhile waits for the output as well.
  HCHANNEL late = sound->Effect_PlayEx(effect, 100, 0, 1.0f, false);
  sound->Advance(0.1f);
  EXPECT_NEAR(sound->Channel_GetPos(late), 0.0f, 0.001f);

  sound->Channel_ResumeAll();
  // voiceLine was paused by itself before PauseAll, so ResumeAll leaves it paused; only its own
  // Resume restarts it.
  EXPECT_FALSE(sound->Channel_IsPlaying(voiceLine));
  EXPECT_TRUE(sound->Channel_IsPlaying(ambient));
  sound->Advance(0.1f);
  EXPECT_NEAR(sound->Channel_GetPos(ambient), heldAt + 0.1f, kTolerance);
  EXPECT_NEAR(sound->Channel_GetPos(late), 0.1f, kTolerance);
  // After 0.1 s of the 0.2 s slide from 100 to 0, the volume is near 50.
  EXPECT_NEAR(sound->Channel_GetVolume(ambient), 50.0f, 6.0f);

  sound->Channel_Resume(voiceLine);
  EXPECT_TRUE(sound->Channel_IsPlaying(voiceLine));
}

TEST_P(WholeOutput, EffectVolumeAppliesLiveToEffectChannels) {
  HEFFECT effect = sound->Effect_Load("short.wav", 0);
  HCHANNEL channel = sound->Effect_PlayEx(effect, 100, 0, 1.0f, true);
  // RMS from frame 441 on, which skips the first 10 ms at 44100 Hz.
  const double full = Rms(sound->Advance(0.2f), 0, 441);
  sound->SetFxVolume(25);
  const double quarter = Rms(sound->Advance(0.2f), 0, 441);
  HCHANNEL later = sound->Effect_PlayEx(effect, 100, 0, 1.0f, true);
  sound->Channel_Stop(channel);
  const double started = Rms(sound->Advance(0.2f), 0, 441);
  sound->SetFxVolume(0);
  // Effect volume 0 silences a channel that is still playing.
  ExpectHeard(sound->Advance(0.1f), false, 441);
  EXPECT_TRUE(sound->Channel_IsPlaying(later));
  // The channel keeps its own volume; the class volume multiplies it.
  EXPECT_EQ(sound->Channel_GetVolume(later), 100.0f);
  if (!Loopback()) return;
  EXPECT_GT(full, 0.1);
  // At effect volume 25 the level is a quarter of full, within 3 %, and a channel started after
  // the change gets the same level.
  EXPECT_NEAR(quarter, full / 4, full * 0.03);
  EXPECT_NEAR(started, full / 4, full * 0.03);
}

TEST_P(WholeOutput, StopAllStopsEverything) {
  HEFFECT effect = sound->Effect_Load("short.wav", 0);
  HSTREAM stream = sound->Stream_Load("music.ogg", 0);
  HCHANNEL a = sound->Effect_PlayEx(effect, 100, 0, 1.0f, true);
  HCHANNEL b = sound->Stream_Play(stream, true, 100);
  sound->Advance(0.1f);
  sound->Channel_StopAll();
  EXPECT_FALSE(sound->Channel_IsPlaying(a));
  EXPECT_FALSE(sound->Channel_IsPlaying(b));
  ExpectHeard(sound->Advance(0.1f), false);
}

INSTANTIATE_TEST_SUITE_P(Outputs, WholeOutput,
                         ::testing::Values(Output::Loopback, Output::Silent), OutputName);

}  // namespace
}  // namespace audio_test
