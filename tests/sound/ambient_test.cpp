/*
 * Tests drive the ambient sounds of an AudioManager against a fake engine that records every sound
 * call. A set is an .ini file whose sections each name one sound, loaded by section name from the
 * ambient folder; keys such as loop, fade, volume, pan, delay, pause and playtime decide how and
 * when it plays. LoadAmbient reads a set and leaves it stopped, PlayAmbient starts it, and
 * UpdateAmbient advances its clocks by the given seconds. The tests check starts, slides, frees
 * and log lines by reading back the recorded calls.
 */
#include <gtest/gtest.h>

#include "sound_fixture.h"

using Call = FakeEngine::SoundCall;

namespace {

class AmbientTest : public SoundTest {
 protected:
  void SetUp() override {
    SoundTest::SetUp();
    audio = MakeManager();
  }
  void WriteSet(const std::string& name, const std::string& text) {
    // Bare set names are looked up as env/<name>.ini, so sets are written there.
    folder.Write("env/" + name + ".ini", text);
  }
  // The channel the last Effect_PlayEx of this sound file started.
  HCHANNEL LastStart(const std::string& file) const {
    // Scans every recorded start and keeps the last one whose channel still maps to that file; it
    // gives 0 when the file never started.
    HCHANNEL channel = 0;
    for (const Call& c : engine.SoundCallsOf("Effect_PlayEx"))
      if (engine.GetChannel(c.channel) && engine.GetChannel(c.channel)->name == file)
        channel = c.channel;
    return channel;
  }
  // Counts every Effect_PlayEx recorded so far, across all sounds.
  int Starts() const { return static_cast<int>(engine.SoundCallsOf("Effect_PlayEx").size()); }

  std::unique_ptr<AudioManager> audio;
};

}  // namespace

TEST_F(AmbientTest, LoopsFadeInAtOnceAndOtherSoundsFollowDelayAndPause) {
  engine.AddFile(folder.Path("ambient/wind.wav"), "RIFF");
  WriteSet("forest",
           "; a forest\n[wind]\nloop = 1\nfade = 2\nvolume = 0.5\npan = -0.5\n\n"
           "[Birds]\ndelay = 1\npause = 3\n");
  audio->LoadAmbient("forest", "");
  const auto loads = engine.SoundCallsOf("Effect_Load");
  ASSERT_EQ(loads.size(), 2u);
  EXPECT_EQ(loads[0].name, folder.Path("ambient/wind.wav"));
  EXPECT_EQ(loads[1].name, folder.Path("ambient/Birds.ogg"));
  EXPECT_TRUE(audio->IsAmbientStopped());

  audio->UpdateAmbient(5.0f);  // stopped: nothing moves
  EXPECT_EQ(Starts(), 0);
  audio->PlayAmbient();
  ASSERT_EQ(Starts(), 1);
  const Call wind = engine.SoundCallsOf("Effect_PlayEx")[0];
  // A fading loop starts silent and slides over the fade time to its volume. Volume 0.5 becomes 50
  // and pan -0.5 becomes -50, so values are scaled by 100.
  EXPECT_EQ(wind.volume, 0);
  EXPECT_EQ(wind.pan, -50);
  EXPECT_TRUE(wind.loop);
  const Call fade = engine.SoundCallsOf("Channel_SlideTo")[0];
  EXPECT_EQ(fade.channel, wind.channel);
  EXPECT_FLOAT_EQ(fade.time, 2.0f);
  EXPECT_EQ(fade.volume, 50);
  EXPECT_EQ(fade.pan, -50);
  EXPECT_FLOAT_EQ(fade.pitch, 1.0f);
  audio->PlayAmbient();  // running: nothing
  EXPECT_EQ(Starts(), 1);

  audio->UpdateAmbient(0.5f);
  EXPECT_EQ(Starts(), 1);
  // Two updates of 0.5 s sum to the delay of 1 s, so Birds starts now, at the default volume of
  // 100.
  audio->UpdateAmbient(0.5f);  // delay 1 reached
  ASSERT_EQ(Starts(), 2);
  const HCHANNEL birds = LastStart(folder.Path("ambient/Birds.ogg"));
  const Call first = engine.SoundCallsOf("Effect_PlayEx")[1];
  EXPECT_EQ(first.volume, 100);
  EXPECT_FALSE(first.loop);

  engine.SetChannelPlaying(birds, false);
  audio->UpdateAmbient(2.0f);  // 2 s since the start, pause is 3
  EXPECT_EQ(Starts(), 2);
  audio->UpdateAmbient(1.0f);
  EXPECT_EQ(Starts(), 3);
  EXPECT_FALSE(audio->UpdateAmbient(0.0f));
}

// With no delay the sound starts at PlayAmbient itself, then restarts on the first update after
// its channel stops.
TEST_F(AmbientTest, ASoundWithoutDelayRestartsAsSoonAsItsFirstPlayEnds) {
  WriteSet("drip", "[drip]\npause = 4\n");
  audio->LoadAmbient("drip", "");
  audio->PlayAmbient();
  ASSERT_EQ(Starts(), 1);
  const HCHANNEL first = engine.LastChannel();
  audio->UpdateAmbient(1.0f);
  EXPECT_EQ(Starts(), 1);
  engine.SetChannelPlaying(first, false);
  audio->UpdateAmbient(0.5f);
  EXPECT_EQ(Starts(), 2);
  // The clock was not reset by that start (its delay is 0): the pause of 4 s
  // counts from the first start.
  engine.SetChannelPlaying(engine.LastChannel(), false);
  // Here 1.0 + 0.5 + 2.0 = 3.5 s have passed since the first start, under the pause of 4; the next
  // 0.5 s reaches it.
  audio->UpdateAmbient(2.0f);
  EXPECT_EQ(Starts(), 2);
  audio->UpdateAmbient(0.5f);
  EXPECT_EQ(Starts(), 3);
}

TEST_F(AmbientTest, AlternativesHoldUntilTheNextStartAndRangesDrawAtEveryRead) {
  WriteSet("town", "[crowd]\nvolume = 0.2,0.8\npan = -1/1\ndelay = 1\npause = 0\n");
  audio->LoadAmbient("town", "");
  audio->PlayAmbient();
  // Each read of delay (one alternative) takes no random number.
  engine.QueueRandomInts({1, 0});
  engine.QueueRandomFloats({0.25f, -0.5f});
  audio->UpdateAmbient(1.0f);
  ASSERT_EQ(Starts(), 1);
  Call call = engine.SoundCallsOf("Effect_PlayEx")[0];
  EXPECT_EQ(call.volume, 80);
  EXPECT_EQ(call.pan, 25);
  engine.SetChannelPlaying(call.channel, false);
  audio->UpdateAmbient(0.0f);
  ASSERT_EQ(Starts(), 2);
  call = engine.SoundCallsOf("Effect_PlayEx")[1];
  EXPECT_EQ(call.volume, 20);
  EXPECT_EQ(call.pan, -50);
}

TEST_F(AmbientTest, APositivePlaytimeStopsTheSoundForGood) {
  WriteSet("storm", "[rain]\nloop = 1\nplaytime = 3\n[gust]\n");
  audio->LoadAmbient("storm", "");
  audio->PlayAmbient();
  const HCHANNEL rain = LastStart(folder.Path("ambient/rain.ogg"));
  ASSERT_NE(rain, 0u);
  // Rain has played 2 s of its 3 s playtime and still plays; the next second reaches 3 and stops
  // it. After that it is never started again, even after a further 10 s.
  audio->UpdateAmbient(2.0f);
  EXPECT_TRUE(engine.Channel_IsPlaying(rain));
  audio->UpdateAmbient(1.0f);
  EXPECT_FALSE(engine.Channel_IsPlaying(rain));
  const int starts = Starts();
  audio->UpdateAmbient(10.0f);
  EXPECT_EQ(LastStart(folder.Path("ambient/rain.ogg")), rain);
  EXPECT_GE(Starts(), starts);
  EXPECT_TRUE(audio->GetAmbientSounds().at("rain").finished);
  // -1 (the default) never stops the sound.
  EXPECT_FALSE(audio->GetAmbientSounds().at("gust").finished);
}

TEST_F(AmbientTest, ReloadingASoundStopsAndFreesTheOldOneAndEmptyValuesReadTheirDefault) {
  // Both an empty "volume =" and an empty "delay = ," fall back to the defaults, so the fade still
  // slides to 100.
  WriteSet("cave", "[hum]\nloop = 1\nvolume =\ndelay = ,\n");
  audio->LoadAmbient("cave", "");
  audio->PlayAmbient();
  const HCHANNEL hum = engine.LastChannel();
  EXPECT_EQ(engine.SoundCallsOf("Channel_SlideTo")[0].volume, 100);
  const HEFFECT oldEffect = engine.SoundCallsOf("Effect_Load")[0].handle;

  // The second argument replaces the sound folder, so hum is reloaded from other/. The old channel
  // stops and the old effect is freed exactly once.
  audio->LoadAmbient("cave", folder.Path("other/"));
  EXPECT_FALSE(engine.Channel_IsPlaying(hum));
  ASSERT_EQ(engine.SoundCallsOf("Effect_Free").size(), 1u);
  EXPECT_EQ(engine.SoundCallsOf("Effect_Free")[0].handle, oldEffect);
  EXPECT_EQ(engine.SoundCallsOf("Effect_Load").back().name, folder.Path("other/hum.ogg"));
  // Still running: the new sound starts after its delay.
  audio->UpdateAmbient(0.0f);
  EXPECT_TRUE(engine.Channel_IsPlaying(engine.LastChannel()));
  EXPECT_NE(engine.LastChannel(), hum);

  // Unloading stops the new channel, frees the second effect, empties the sound table and leaves
  // the set stopped.
  audio->UnloadAmbient();
  EXPECT_FALSE(engine.Channel_IsPlaying(engine.LastChannel()));
  EXPECT_EQ(engine.SoundCallsOf("Effect_Free").size(), 2u);
  EXPECT_TRUE(audio->GetAmbientSounds().empty());
  EXPECT_TRUE(audio->IsAmbientStopped());
}

TEST_F(AmbientTest, SetNamesAndFailures) {
  // A path to an existing .ini is loaded as given, while a bare name that finds no env file is
  // only logged.
  const std::string direct = folder.Write("sets/direct.ini", "[tick]\n");
  audio->LoadAmbient(direct, "");
  EXPECT_EQ(audio->GetAmbientSounds().count("tick"), 1u);

  audio->LoadAmbient("absent", "");
  EXPECT_TRUE(engine.LogContains("can't find ini file: " + folder.Path("env/absent.ini") + "\"."));

  // When sound files must exist, a section whose file fails to load is logged and dropped, and the
  // sections after it still load.
  engine.soundFilesMustExist = true;
  WriteSet("mixed", "[gone]\n[here]\n");
  engine.AddFile(folder.Write("ambient/here.wav", "RIFF"), "RIFF");
  audio->LoadAmbient("mixed", "");
  EXPECT_TRUE(engine.LogContains("can't load file: " + folder.Path("ambient/gone.ogg")));
  EXPECT_EQ(audio->GetAmbientSounds().count("gone"), 0u);
  EXPECT_EQ(audio->GetAmbientSounds().count("here"), 1u);
}
