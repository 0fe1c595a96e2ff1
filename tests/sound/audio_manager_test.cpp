/*
 * Checks AudioManager's effects, music, voice lines and long effects against the fake engine. Each
 * test builds a manager with MakeManager over the fixture's default effects table. It then drives
 * the manager through its public calls and timed UpdateMusic steps. Finally it reads back what
 * reached the engine: the recorded calls by name (Slides gives the Channel_SlideTo ones) and the
 * fake's channel state. ClearRecords between phases keeps only the calls of the phase under check,
 * so counts and back() refer to the newest step.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "sound_fixture.h"

using Call = FakeEngine::SoundCall;

TEST_F(SoundTest, ListedEffectsPlayAtTheirVolumeAndUnlistedOnesPlainly) {
  auto audio = MakeManager();
  // door is listed as v70 in the default table, so its play call carries volume 70 along with the
  // loop flag passed in.
  const HCHANNEL door = audio->PlayEffect("door", true);
  ASSERT_NE(door, 0u);
  const Call listed = engine.SoundCallsOf("Effect_PlayEx").back();
  EXPECT_EQ(listed.volume, 70);
  EXPECT_TRUE(listed.loop);

  // The fake records Effect_Play as Effect_PlayEx at full volume.
  const HCHANNEL plain = audio->PlayEffect("plain", false);
  // plain has no line in the effects table, so it is played with no volume of its own and the fake
  // records 100.
  const Call once = engine.SoundCallsOf("Effect_PlayEx").back();
  EXPECT_EQ(once.channel, plain);
  EXPECT_EQ(once.volume, 100);
  EXPECT_FALSE(once.loop);
  // The loop flag still reaches the engine for an effect the table does not list.
  audio->PlayEffect("plain", true);
  const Call looped = engine.SoundCallsOf("Effect_PlayEx").back();
  EXPECT_EQ(looped.volume, 100);
  EXPECT_TRUE(looped.loop);

  // StopEffect takes the channel PlayEffect returned and leaves it not playing.
  audio->StopEffect(door);
  EXPECT_FALSE(engine.Channel_IsPlaying(door));
}

TEST_F(SoundTest, MissingEffectsAreLoggedAndGiveNoChannel) {
  auto audio = MakeManager();
  engine.soundFilesMustExist = true;  // an undeclared name is tried as a file
  // nowhere is neither a resource nor an existing file, so PlayEffect logs a warning and returns
  // channel 0.
  EXPECT_EQ(audio->PlayEffect("nowhere", false), 0u);
  EXPECT_TRUE(engine.LogContains("Warning: not found sound(PlayEffect):  nowhere"));
  // The other entry points report the same missing sound as a length of -1 and a long-effect
  // channel of 0.
  EXPECT_FLOAT_EQ(audio->PlayEffectGetLength("nowhere"), -1.0f);
  EXPECT_EQ(audio->PlayLongEffect("nowhere"), 0u);
}

TEST_F(SoundTest, EffectsTheResourcesDoNotDeclareAreLoggedWithTheirLine) {
  auto audio = MakeManager("door v70 t2 m30\n; comment\nchime v60 t5 m50\nbell v1 t1 m1\n");
  // Only chime is logged, with its file line number; the declared door and bell produce no
  // message.
  audio->LogUndeclaredEffects(*ResourseManager::Instance());
  EXPECT_TRUE(engine.LogContains("effects.ini line 3: the effect 'chime' is neither a resource"));
  EXPECT_FALSE(engine.LogContains("'door'"));
  EXPECT_FALSE(engine.LogContains("'bell'"));
}

TEST_F(SoundTest, MutedEffectsPlayNothingButLengthAndLongEffectsStillPlay) {
  auto audio = MakeManager();
  // While muted, PlayEffect returns 0 without any Effect_PlayEx call, but PlayLongEffect still
  // gets a channel.
  audio->SetEffectsMuted(true);
  EXPECT_EQ(audio->PlayEffect("door", false), 0u);
  EXPECT_TRUE(engine.SoundCallsOf("Effect_PlayEx").empty());
  EXPECT_NE(audio->PlayLongEffect("plain"), 0u);
  // Unmuting restores normal play of listed effects.
  audio->SetEffectsMuted(false);
  EXPECT_NE(audio->PlayEffect("door", false), 0u);
}

TEST_F(SoundTest, OverlappingLoweringsKeepTheMusicDownForTheLongestTime) {
  auto audio = MakeManager();
  // Volume -1 takes the stream volume the fixture set, 80, as the music's level to lower from and
  // return to.
  audio->PlayMusic("theme", -1, 5.0f, true);
  const HCHANNEL music = audio->GetMusicChannel();
  engine.ClearRecords();

  // door lowers the music to 30 for 2 s; bell then slides it to 50 for 5 s. thud's 90 is not below
  // 80, so it adds no slide.
  audio->PlayEffect("door", false);  // 30 for 2 s
  audio->PlayEffect("bell", false);  // 50 for 5 s
  audio->PlayEffect("thud", false);  // 90 is not below 80: no change
  auto slides = Slides();
  ASSERT_EQ(slides.size(), 2u);
  EXPECT_EQ(slides[0].channel, music);
  EXPECT_EQ(slides[0].volume, 30);
  EXPECT_EQ(slides[1].volume, 50);
  // Each lowering slide takes 0.3 s and passes pan -101 and pitch -1, as recorded.
  EXPECT_FLOAT_EQ(slides[1].time, 0.3f);
  EXPECT_EQ(slides[1].pan, -101);
  EXPECT_FLOAT_EQ(slides[1].pitch, -1.0f);

  // After 4 s, door's 2 s has passed but bell's 5 s has not, so no restoring slide is issued yet.
  for (int i = 0; i < 4; ++i) audio->UpdateMusic(1.0f);
  EXPECT_TRUE(audio->IsMusicLowered());
  EXPECT_EQ(Slides().size(), 2u);
  // The fifth second reaches bell's 5 s: the music slides back to 80 over the same 0.3 s.
  audio->UpdateMusic(1.0f);
  EXPECT_FALSE(audio->IsMusicLowered());
  slides = Slides();
  ASSERT_EQ(slides.size(), 3u);
  EXPECT_EQ(slides[2].volume, 80);
  EXPECT_FLOAT_EQ(slides[2].time, 0.3f);
}

TEST_F(SoundTest, PlayMusicStopsTheOldOneAndRestartingTheSameSlidesItsChannel) {
  auto audio = MakeManager();
  // An explicit volume of 60 and loop false go straight to Stream_Play, and a fresh start needs no
  // slide.
  audio->PlayMusic("theme", 60, 5.0f, false);
  const HCHANNEL theme = audio->GetMusicChannel();
  const Call play = engine.SoundCallsOf("Stream_Play").back();
  EXPECT_EQ(play.volume, 60);
  EXPECT_FALSE(play.loop);
  EXPECT_EQ(audio->GetMusicName(), "theme");
  EXPECT_TRUE(Slides().empty());

  // Asking again for the music already playing keeps its channel and only slides it to the stream
  // volume, 80.
  audio->PlayMusic("theme", -1, 5.0f, true);
  EXPECT_EQ(audio->GetMusicChannel(), theme);
  ASSERT_EQ(Slides().size(), 1u);
  EXPECT_EQ(Slides()[0].volume, 80);
  EXPECT_FLOAT_EQ(Slides()[0].time, 0.3f);

  // A different name stops the old channel and starts a new one without a further slide.
  audio->PlayMusic("other", -1, 5.0f, true);
  EXPECT_NE(audio->GetMusicChannel(), theme);
  EXPECT_FALSE(engine.Channel_IsPlaying(theme));
  EXPECT_EQ(Slides().size(), 1u);

  engine.soundFilesMustExist = true;
  // With files required, silence is neither a resource nor a file: the manager logs it and is left
  // with channel 0 and no music.
  audio->PlayMusic("silence", -1, 5.0f, true);
  EXPECT_TRUE(engine.LogContains("can't play music with alies: silence."));
  EXPECT_EQ(audio->GetMusicChannel(), 0u);
  EXPECT_FALSE(audio->IsMusicPlaying());
}

TEST_F(SoundTest, TheMusicCyclePlaysFadesPausesAndFadesBackIn) {
  auto audio = MakeManager();
  audio->PlayMusic("theme", -1, 5.0f, true);
  const HCHANNEL music = audio->GetMusicChannel();
  // Play time 10 s, fade time 2 s, pause 3 s, as the steps below show.
  audio->SetMusicPlayData(10.0f, 2.0f, 3.0f);
  engine.ClearRecords();

  auto ops = [&] {
    std::vector<std::string> names;
    for (const Call& c : engine.soundCalls) names.push_back(c.op);
    return names;
  };
  // Nine one-second steps stay under the 10 s play time, so nothing reaches the engine.
  for (int i = 0; i < 9; ++i) audio->UpdateMusic(1.0f);
  EXPECT_TRUE(engine.soundCalls.empty());
  audio->UpdateMusic(1.0f);  // play time over: fade out and stop
  ASSERT_EQ(ops(), std::vector<std::string>{"Channel_SlideTo"});
  EXPECT_EQ(engine.soundCalls[0].volume, -2);
  EXPECT_FLOAT_EQ(engine.soundCalls[0].time, 2.0f);
  engine.ClearRecords();

  audio->UpdateMusic(1.0f);
  audio->UpdateMusic(1.0f);  // fade over: pause
  ASSERT_EQ(ops(), std::vector<std::string>{"Channel_Pause"});
  engine.ClearRecords();

  // 2 s plus 1 s completes the 3 s pause; the music resumes and fades in to 80 over the 2 s fade
  // time.
  audio->UpdateMusic(2.0f);
  audio->UpdateMusic(1.0f);  // pause over: resume and fade in
  ASSERT_EQ(ops(), (std::vector<std::string>{"Channel_Resume", "Channel_SlideTo"}));
  EXPECT_EQ(engine.soundCalls[1].channel, music);
  EXPECT_EQ(engine.soundCalls[1].volume, 80);
  EXPECT_FLOAT_EQ(engine.soundCalls[1].time, 2.0f);
  engine.ClearRecords();

  // The fade-in counts in the next play time: 10 + 2 s.
  for (int i = 0; i < 11; ++i) audio->UpdateMusic(1.0f);
  EXPECT_TRUE(engine.soundCalls.empty());
  audio->UpdateMusic(1.0f);
  EXPECT_EQ(ops(), std::vector<std::string>{"Channel_SlideTo"});

  // Play data without a positive play time leaves the cycle running.
  engine.ClearRecords();
  // The fade started at the twelfth second still runs and ends in a pause within the next 2 s
  // step.
  audio->SetMusicPlayData(-1.0f, 0.5f, -1.0f);
  audio->UpdateMusic(2.0f);
  EXPECT_EQ(ops(), std::vector<std::string>{"Channel_Pause"});
}

TEST_F(SoundTest, FadingOutMusicKeepsItsChannelAndAdoptedMusicHasNoName) {
  auto audio = MakeManager();
  audio->PlayMusic("theme", -1, 5.0f, true);
  const HCHANNEL theme = audio->GetMusicChannel();
  // FadeOutMusic slides the channel to -1 over 0.5 s but keeps it as the music channel.
  audio->FadeOutMusic();
  ASSERT_EQ(Slides().size(), 1u);
  EXPECT_EQ(Slides()[0].volume, -1);
  EXPECT_FLOAT_EQ(Slides()[0].time, 0.5f);
  EXPECT_EQ(audio->GetMusicChannel(), theme);

  // The test loads and plays a stream itself, outside the resources, to hand it to the manager.
  const HSTREAM stream = engine.Stream_Load("splash.ogg", 0);
  const HCHANNEL splash = engine.Stream_Play(stream, true, 80);
  // Adopting a stream and channel stops the previous music and leaves the manager with no music
  // name.
  audio->SetMusicChannel(stream, splash);
  EXPECT_FALSE(engine.Channel_IsPlaying(theme));
  EXPECT_EQ(audio->GetMusicChannel(), splash);
  EXPECT_EQ(audio->GetMusicName(), "");
  // A zero stream and channel are refused with a log line.
  audio->SetMusicChannel(0, 0);
  EXPECT_TRUE(engine.LogContains("can't set music channel."));
  audio->StopMusic();
  EXPECT_EQ(audio->GetMusicStream(), 0u);
}

TEST_F(SoundTest, VoiceLinesPauseResumeAndReportTheirLength) {
  auto audio = MakeManager();
  // 55.5 is truncated to 55 for the voice line's play volume.
  audio->SetCharactersVolume(55.5f);
  engine.ClearRecords();
  const float length = audio->PlayReplic("line1");
  const HCHANNEL line = audio->GetReplicChannel();
  ASSERT_NE(line, 0u);
  EXPECT_FLOAT_EQ(length, engine.Channel_GetLength(line));
  EXPECT_EQ(engine.SoundCallsOf("Effect_PlayEx").back().volume, 55);

  // Changing the fake's length after the line has started checks that the length returned above
  // was read at play time.
  engine.SetChannelLength(line, 2.5f);
  audio->PauseReplic();
  EXPECT_FALSE(engine.Channel_IsPlaying(line));
  // An empty name resumes a paused line and returns -1 instead of a length.
  EXPECT_FLOAT_EQ(audio->PlayReplic(""), -1.0f);  // resumes
  EXPECT_TRUE(engine.Channel_IsPlaying(line));
  // A second empty call finds nothing paused, so Channel_Resume stays at one call.
  EXPECT_FLOAT_EQ(audio->PlayReplic(""), -1.0f);  // not paused: nothing
  EXPECT_EQ(engine.SoundCallsOf("Channel_Resume").size(), 1u);

  // A new line leaves the old one playing and forgets it.
  audio->PlayReplic("line1");
  EXPECT_TRUE(engine.Channel_IsPlaying(line));
  EXPECT_NE(audio->GetReplicChannel(), line);
  // An unknown line name returns -1.
  EXPECT_FLOAT_EQ(audio->PlayReplic("nothing"), -1.0f);

  // FadeOutReplic slides to -2 over the given 0.4 s and forgets the channel, so StopReplic has
  // nothing to stop.
  audio->FadeOutReplic(0.4f);
  EXPECT_EQ(Slides().back().volume, -2);
  EXPECT_FLOAT_EQ(Slides().back().time, 0.4f);
  EXPECT_EQ(audio->GetReplicChannel(), 0u);
  audio->StopReplic();  // nothing left to stop
  EXPECT_TRUE(engine.SoundCallsOf("Channel_Stop").empty());
}

TEST_F(SoundTest, CharactersVolumeIsTruncatedAndClamped) {
  auto audio = MakeManager();
  // Values are truncated toward zero and clamped to 0..100: 42.9 gives 42, 150.7 and 1e30 give
  // 100, -3 and NaN give 0.
  const std::pair<float, int> cases[] = {{150.7f, 100},
                                         {-3.0f, 0},
                                         {42.9f, 42},
                                         {std::numeric_limits<float>::quiet_NaN(), 0},
                                         {1e30f, 100}};
  for (const auto& c : cases) {
    audio->SetCharactersVolume(c.first);
    EXPECT_EQ(audio->GetCharactersVolume(), c.second) << c.first;
  }
}

TEST_F(SoundTest, LongEffectsAreKeptUntilTheyEndOrFadeOut) {
  auto audio = MakeManager();
  const HCHANNEL a = audio->PlayLongEffect("door");
  const HCHANNEL b = audio->PlayLongEffect("plain");
  const HCHANNEL c = audio->PlayLongEffect("bell");
  // Long effects are played without looping; front() is door's call, the first of the three.
  EXPECT_FALSE(engine.SoundCallsOf("Effect_PlayEx").front().loop);

  // Marking a as finished in the fake stands for an effect that has run out.
  engine.SetChannelPlaying(a, false);
  // A finished channel gets no fade slide.
  audio->FadeOutLongEffect(a, 1.0f);  // already over: nothing
  EXPECT_TRUE(Slides().empty());
  // UpdateLongEffects drops channels that stopped playing and keeps the rest in play order.
  audio->UpdateLongEffects();
  EXPECT_EQ(audio->GetLongEffects(), (std::vector<HCHANNEL>{b, c}));

  // A fade-out slides b to -2 and removes it from the list at once.
  audio->FadeOutLongEffect(b, 1.0f);
  EXPECT_EQ(Slides().back().channel, b);
  EXPECT_EQ(Slides().back().volume, -2);
  EXPECT_EQ(audio->GetLongEffects(), std::vector<HCHANNEL>{c});

  audio->FadeOutAllLongEffects(0.4f);
  EXPECT_EQ(Slides().back().channel, c);
  EXPECT_TRUE(audio->GetLongEffects().empty());
}
