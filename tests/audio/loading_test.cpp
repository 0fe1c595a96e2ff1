/*
 * Tests loading. WAV and Ogg Vorbis sounds, mono and stereo, decode both as effects and as streams
 * with the right length. A pointer passed with a nonzero size is read as bytes in memory instead
 * of as a file name. Missing, broken or null input gives handle 0, with one log line per failed
 * load. Tracker music loads but renders nothing.
 */
#include "sound_fixture.h"

namespace audio_test {
namespace {

using SoundLoading = SoundTest;

TEST_P(SoundLoading, DecodesWavAndOggMonoAndStereo) {
  struct Case {
    const char* name;
    ToneFormat format;
    int channels;
    double seconds;
  };
  for (const Case& c : {Case{"a.wav", ToneFormat::Wav, 2, 0.3}, Case{"b.ogg", ToneFormat::Ogg, 1, 0.4},
                        Case{"c.ogg", ToneFormat::Ogg, 2, 0.25}}) {
    SCOPED_TRACE(c.name);
    // Each case writes its own tone at 44100 Hz into the fixture's file map, then loads it by
    // name.
    files[c.name] = MakeTone(c.format, c.seconds, c.channels, 44100);
    HEFFECT effect = sound->Effect_Load(c.name, 0);
    ASSERT_NE(effect, 0u);
    HCHANNEL channel = sound->Effect_PlayEx(effect, 100, 0, 1.0f, false);
    EXPECT_NEAR(sound->Channel_GetLength(channel), c.seconds, kTolerance);
    ExpectHeard(sound->Advance(0.1f), true);
    sound->Channel_Stop(channel);
    HSTREAM stream = sound->Stream_Load(c.name, 0);
    ASSERT_NE(stream, 0u);
    EXPECT_NEAR(sound->Channel_GetLength(sound->Stream_Play(stream, false, 100)), c.seconds,
                kTolerance);
    sound->Stream_Free(stream);
  }
}

TEST_P(SoundLoading, LoadsFromMemoryWhenASizeIsGiven) {
  const std::vector<std::uint8_t>& bytes = files["short.wav"];
  const auto* data = reinterpret_cast<const char*>(bytes.data());
  const auto size = std::uint32_t(bytes.size());
  HEFFECT effect = sound->Effect_Load(data, size);
  HSTREAM stream = sound->Stream_Load(data, size);
  ASSERT_NE(effect, 0u);
  ASSERT_NE(stream, 0u);
  EXPECT_NEAR(sound->Channel_GetLength(sound->Effect_PlayEx(effect, 100, 0, 1.0f, false)), 0.2f,
              kTolerance);
  EXPECT_NEAR(sound->Channel_GetLength(sound->Stream_Play(stream, false, 100)), 0.2f, kTolerance);
}

TEST_P(SoundLoading, MissingOrBrokenFilesGiveNoHandle) {
  // A RIFF header cut off after seven bytes, so decoding fails.
  files["broken.wav"] = {'R', 'I', 'F', 'F', 1, 2, 3};
  for (const char* name : {"missing.wav", "broken.wav"}) {
    SCOPED_TRACE(name);
    log.clear();
    EXPECT_EQ(sound->Effect_Load(name, 0), 0u);
    EXPECT_EQ(sound->Stream_Load(name, 0), 0u);
    // The failed effect load and the failed stream load each log one line.
    EXPECT_EQ(log.size(), 2u);
  }
  EXPECT_EQ(sound->Effect_Load(nullptr, 0), 0u);
  EXPECT_EQ(sound->Music_Load("missing.xm", 0), 0u);
}

TEST_P(SoundLoading, TrackerMusicLoadsButNeverPlays) {
  // Only a short header is given; the load still returns a handle, yet nothing is heard even after
  // amplification and music volume are set.
  files["theme.xm"] = {'E', 'x', 't', 'e', 'n', 'd', 'e', 'd'};
  HMUSIC music = sound->Music_Load("theme.xm", 0);
  EXPECT_NE(music, 0u);
  sound->Music_SetAmplification(music, 80);
  sound->SetMusVolume(50);
  ExpectHeard(sound->Advance(0.05f), false);
  sound->Music_Free(music);
  sound->Music_SetAmplification(music, 80);  // stale: harmless
}

INSTANTIATE_TEST_SUITE_P(Outputs, SoundLoading,
                         ::testing::Values(Output::Loopback, Output::Silent), OutputName);

}  // namespace
}  // namespace audio_test
