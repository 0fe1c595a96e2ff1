/*
 * Tests effect channels on both outputs. Each play of a loaded effect gets its own channel. The
 * channel moves with Advance, wraps when looped, pauses and seeks. It is released once it ends, is
 * stopped or its effect is freed. INSTANTIATE_TEST_SUITE_P runs every test once on the loopback
 * output and once on the silent one. ExpectHeard measures sound only on loopback, while positions,
 * lengths and handles are checked on both. Handles are checked never to repeat across loads and
 * plays, and stale or made-up handles must be ignored by every channel call.
 */
#include "sound_fixture.h"

namespace audio_test {
namespace {

using EffectChannel = SoundTest;

TEST_P(EffectChannel, PlaysFromTheStartAndIsReleasedAtTheEnd) {
  HEFFECT effect = sound->Effect_Load("short.wav", 0);
  ASSERT_NE(effect, 0u);
  HCHANNEL channel = sound->Effect_PlayEx(effect, 100, 0, 1.0f, false);
  ASSERT_NE(channel, 0u);
  EXPECT_TRUE(sound->Channel_IsPlaying(channel));
  // SetUp makes short.wav a 0.2 s tone, so the new channel reports a length of 0.2 s at position
  // 0.
  EXPECT_NEAR(sound->Channel_GetLength(channel), 0.2f, kTolerance);
  EXPECT_NEAR(sound->Channel_GetPos(channel), 0.0f, kTolerance);

  ExpectHeard(sound->Advance(0.1f), true);
  EXPECT_TRUE(sound->Channel_IsPlaying(channel));
  EXPECT_NEAR(sound->Channel_GetPos(channel), 0.1f, kTolerance);

  // 0.1 + 0.15 = 0.25 s runs past the 0.2 s end, so the channel is released; -1 is what position
  // and length give for a channel that no longer exists.
  sound->Advance(0.15f);
  EXPECT_FALSE(sound->Channel_IsPlaying(channel));
  EXPECT_EQ(sound->Channel_GetPos(channel), -1.0f);
  EXPECT_EQ(sound->Channel_GetLength(channel), -1.0f);
  // Rendering after the end is silent, so no voice is left sounding.
  ExpectHeard(sound->Advance(0.05f), false);
  // An ended effect channel cannot be brought back.
  sound->Channel_Resume(channel);
  EXPECT_FALSE(sound->Channel_IsPlaying(channel));
}

TEST_P(EffectChannel, LoopingWrapsThePosition) {
  HEFFECT effect = sound->Effect_Load("short.wav", 0);
  HCHANNEL channel = sound->Effect_PlayEx(effect, 100, 0, 1.0f, true);
  // 0.5 s through a 0.2 s loop is 0.5 - 2 × 0.2 = 0.1 s into the third pass.
  sound->Advance(0.5f);
  EXPECT_TRUE(sound->Channel_IsPlaying(channel));
  EXPECT_NEAR(sound->Channel_GetPos(channel), 0.1f, kTolerance);
}

TEST_P(EffectChannel, SetPosSeeksAndPauseHoldsThePosition) {
  HEFFECT effect = sound->Effect_Load("short.wav", 0);
  HCHANNEL channel = sound->Effect_PlayEx(effect, 100, 0, 1.0f, false);
  // As the video does: rewind, pause, and start later with Resume.
  sound->Channel_SetPos(channel, 0.0f);
  sound->Channel_Pause(channel);
  EXPECT_FALSE(sound->Channel_IsPlaying(channel));
  // While paused, 0.3 s of rendering is silent and does not move the position, although 0.3 s
  // would have passed the end.
  ExpectHeard(sound->Advance(0.3f), false);
  EXPECT_NEAR(sound->Channel_GetPos(channel), 0.0f, kTolerance);

  sound->Channel_Resume(channel);
  // The seek comes after Resume; 0.15 + 0.03 gives 0.18, and 0.05 more reaches 0.23, past the 0.2
  // s end, so the channel ends.
  sound->Channel_SetPos(channel, 0.15f);
  EXPECT_NEAR(sound->Channel_GetPos(channel), 0.15f, kTolerance);
  sound->Advance(0.03f);
  EXPECT_NEAR(sound->Channel_GetPos(channel), 0.18f, kTolerance);
  sound->Advance(0.05f);
  EXPECT_FALSE(sound->Channel_IsPlaying(channel));
}

TEST_P(EffectChannel, PlaysOfOneEffectOverlapOnNewChannels) {
  HEFFECT effect = sound->Effect_Load("short.wav", 0);
  HCHANNEL first = sound->Effect_PlayEx(effect, 100, 0, 1.0f, false);
  sound->Advance(0.1f);
  // The same effect played again while the first channel is at 0.1 s gets a second, distinct
  // channel starting at 0; stopping one leaves the other playing.
  HCHANNEL second = sound->Effect_PlayEx(effect, 100, 0, 1.0f, false);
  EXPECT_NE(first, second);
  EXPECT_NEAR(sound->Channel_GetPos(first), 0.1f, kTolerance);
  EXPECT_NEAR(sound->Channel_GetPos(second), 0.0f, kTolerance);
  sound->Channel_Stop(first);
  EXPECT_FALSE(sound->Channel_IsPlaying(first));
  EXPECT_TRUE(sound->Channel_IsPlaying(second));
}

TEST_P(EffectChannel, FreeingTheEffectStopsItsChannels) {
  HEFFECT effect = sound->Effect_Load("short.wav", 0);
  // Two loads of one file give two separate effects, so freeing one must end only the channels
  // played from it.
  HEFFECT other = sound->Effect_Load("short.wav", 0);
  HCHANNEL channel = sound->Effect_PlayEx(effect, 100, 0, 1.0f, true);
  HCHANNEL kept = sound->Effect_PlayEx(other, 100, 0, 1.0f, true);
  sound->Effect_Free(effect);
  EXPECT_FALSE(sound->Channel_IsPlaying(channel));
  EXPECT_EQ(sound->Channel_GetLength(channel), -1.0f);
  EXPECT_TRUE(sound->Channel_IsPlaying(kept));
  // A freed effect handle plays nothing, and PlayEx returns 0.
  EXPECT_EQ(sound->Effect_PlayEx(effect, 100, 0, 1.0f, false), 0u);
}

TEST_P(EffectChannel, HandlesAreNeverReusedAndStaleOnesAreHarmless) {
  std::vector<std::uint32_t> seen;
  for (int round = 0; round < 3; ++round) {
    HEFFECT effect = sound->Effect_Load("short.wav", 0);
    HSTREAM stream = sound->Stream_Load("music.ogg", 0);
    HCHANNEL a = sound->Effect_PlayEx(effect, 100, 0, 1.0f, false);
    HCHANNEL b = sound->Effect_PlayEx(effect, 100, 0, 1.0f, false);
    HCHANNEL c = sound->Stream_Play(stream, false, 100);
    // Effects, streams and channels of all three rounds go into one list; after sorting, no two
    // neighbours may be equal, so no value was handed out twice, and none may be 0.
    seen.insert(seen.end(), {effect, stream, a, b, c});
    sound->Channel_Stop(a);
    sound->Effect_Free(effect);
    sound->Stream_Free(stream);
  }
  std::vector<std::uint32_t> sorted = seen;
  std::sort(sorted.begin(), sorted.end());
  EXPECT_EQ(std::adjacent_find(sorted.begin(), sorted.end()), sorted.end());
  EXPECT_EQ(std::count(sorted.begin(), sorted.end(), 0u), 0);

  // seen[2] to seen[4] are the first round's channels: a was stopped, and b and c were released
  // when their effect and stream were freed. 0 and a made-up value join them. Every channel call
  // must leave them alone and report not playing, not sliding and -1.
  for (std::uint32_t stale : {seen[2], seen[3], seen[4], 0u, 0xDEADBEEFu}) {
    sound->Channel_Pause(stale);
    sound->Channel_Resume(stale);
    sound->Channel_SetPos(stale, 1.0f);
    sound->Channel_SlideTo(stale, 0.1f, -2, -101, -1.0f);
    sound->Channel_Stop(stale);
    EXPECT_FALSE(sound->Channel_IsPlaying(stale));
    EXPECT_FALSE(sound->Channel_IsSliding(stale));
    EXPECT_EQ(sound->Channel_GetPos(stale), -1.0f);
    EXPECT_EQ(sound->Channel_GetLength(stale), -1.0f);
  }
  // The freed effect and stream give no channel. Freeing them again, or passing the effect handle
  // to Music_Free, only has to do nothing harmful.
  EXPECT_EQ(sound->Effect_PlayEx(seen[0], 100, 0, 1.0f, false), 0u);
  EXPECT_EQ(sound->Stream_Play(seen[1], false, 100), 0u);
  sound->Effect_Free(seen[0]);
  sound->Stream_Free(seen[1]);
  sound->Music_Free(seen[0]);
}

TEST_P(EffectChannel, RunningOutOfVoicesGivesNoChannelAndLogsOnce) {
  HEFFECT effect = sound->Effect_Load("short.wav", 0);
  // The log is emptied after the load, so only messages from the plays below are counted.
  log.clear();
  std::vector<HCHANNEL> channels;
  int refused = 0;
  // On loopback at least one of 600 looping plays must be refused, and the refusal logged once
  // rather than once per refused play. The silent output may accept every play, so both outputs
  // check only that more than 100 channels were given.
  for (int i = 0; i < 600; ++i) {
    HCHANNEL channel = sound->Effect_PlayEx(effect, 10, 0, 1.0f, true);
    if (channel)
      channels.push_back(channel);
    else
      ++refused;
  }
  EXPECT_GT(channels.size(), 100u);
  if (Loopback()) {
    EXPECT_GT(refused, 0);
    EXPECT_EQ(log.size(), 1u);
  }
  // A voice given back is free again.
  sound->Channel_Stop(channels.front());
  EXPECT_NE(sound->Effect_PlayEx(effect, 10, 0, 1.0f, true), 0u);
}

// Every EffectChannel test runs once per output, named Loopback and Silent by OutputName.
INSTANTIATE_TEST_SUITE_P(Outputs, EffectChannel,
                         ::testing::Values(Output::Loopback, Output::Silent), OutputName);

}  // namespace
}  // namespace audio_test
