// The running system: the default output device (OpenAL's null backend in
// the test environment), sound switched off, or not opened yet; the audio
// thread keeps time in each.
#include "audio/sound_system.h"
#include "tone_files.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <stdexcept>
#include <string>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

namespace audio_test {
namespace {

bool WaitFor(const std::function<bool()>& condition) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (!condition()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return true;
}

// Opens the system and plays its "tone.wav" to the end: "" when it played,
// else why the open failed (the system then silent, and loading still).
std::string OpenAndPlay(engine::SoundSystem& sound, bool useSound) {
  try {
    sound.Open(useSound, 44100);
  } catch (const std::runtime_error& e) {
    EXPECT_TRUE(sound.IsSilent());
    EXPECT_NE(sound.Effect_Load("tone.wav", 0), 0u);
    return e.what();
  }
  EXPECT_FALSE(sound.IsSilent());
  const HCHANNEL channel =
      sound.Effect_PlayEx(sound.Effect_Load("tone.wav", 0), 100, 0, 1.0f, false);
  EXPECT_TRUE(WaitFor([&] { return !sound.Channel_IsPlaying(channel); }));
  return "";
}

enum class Start { DefaultDevice, SoundOff, NotOpened };

std::string StartName(const ::testing::TestParamInfo<Start>& info) {
  switch (info.param) {
    case Start::DefaultDevice: return "DefaultDevice";
    case Start::SoundOff: return "SoundOff";
    case Start::NotOpened: break;
  }
  return "NotOpened";
}

class RunningSound : public ::testing::TestWithParam<Start> {
 protected:
  void SetUp() override {
    tone = MakeTone(ToneFormat::Wav, 0.1);
    sound = std::make_unique<engine::SoundSystem>(
        [this](const char*, std::vector<std::uint8_t>& bytes) {
          bytes = tone;
          return true;
        },
        [this](const std::string& line) { log.push_back(line); });
    if (GetParam() != Start::NotOpened) sound->Open(GetParam() == Start::DefaultDevice, 44100);
  }

  std::vector<std::uint8_t> tone;
  std::vector<std::string> log;
  std::unique_ptr<engine::SoundSystem> sound;
};

TEST_P(RunningSound, ChannelsEndAndSlidesFinishOnTheirOwn) {
  ASSERT_EQ(sound->IsSilent(), GetParam() != Start::DefaultDevice)
      << (log.empty() ? "" : log.front());
  EXPECT_TRUE(log.empty());

  HEFFECT effect = sound->Effect_Load("tone.wav", 0);
  HCHANNEL channel = sound->Effect_PlayEx(effect, 100, 0, 1.0f, false);
  EXPECT_TRUE(sound->Channel_IsPlaying(channel));
  EXPECT_TRUE(WaitFor([&] { return sound->Channel_GetPos(channel) > 0.0f; }));
  EXPECT_TRUE(WaitFor([&] { return !sound->Channel_IsPlaying(channel); }));

  HSTREAM stream = sound->Stream_Load("tone.wav", 0);
  HCHANNEL music = sound->Stream_Play(stream, true, 100);
  sound->Channel_SlideTo(music, 0.05f, -2, -101, -1.0f);
  EXPECT_TRUE(WaitFor([&] { return !sound->Channel_IsSliding(music); }));
  EXPECT_FALSE(sound->Channel_IsPlaying(music));
  EXPECT_EQ(sound->Channel_GetVolume(music), 0.0f);
  sound->Close();
  EXPECT_FALSE(sound->Channel_IsPlaying(music));
}

// The device opens beside the caller: whatever comes first after the open
// (a load, a close, another open, the end) waits for it.
TEST(SoundDevice, WhatFollowsAnOpenWaitsForTheDevice) {
  const std::vector<std::uint8_t> tone = MakeTone(ToneFormat::Wav, 0.1);
  std::vector<std::string> log;
  engine::SoundSystem sound(
      [&tone](const char*, std::vector<std::uint8_t>& bytes) {
        bytes = tone;
        return true;
      },
      [&log](const std::string& line) { log.push_back(line); });
  sound.Open(true, 44100);
  const HEFFECT effect = sound.Effect_Load("tone.wav", 0);
  EXPECT_NE(effect, 0u);
  EXPECT_NE(sound.Effect_PlayEx(effect, 100, 0, 1.0f, false), 0u);
  ASSERT_FALSE(sound.IsSilent()) << (log.empty() ? "" : log.front());
  sound.Open(true, 44100);
  sound.Close();
  sound.Open(true, 44100);
  sound.Open(false, 0);
  EXPECT_TRUE(sound.IsSilent());
  sound.Open(true, 44100);
  EXPECT_TRUE(log.empty());
}  // and ends with the device still opening

// A thread that cannot be started: without the opener's the device opens on
// the caller's thread and the sound plays; without the audio thread's the
// open fails with its reason, and the system still answers and closes (the
// fatal-error path of a start), with no wait for a device.
TEST(SoundDevice, AThreadThatCannotStartNeverLeavesACallWaiting) {
  const std::vector<std::uint8_t> tone = MakeTone(ToneFormat::Wav, 0.1);
  const std::string noOpener =
      "Sound: no thread to open the device on (no thread: Resource temporarily unavailable); "
      "it opens now.";
  const struct {
    const char* name;
    bool useSound;
    std::vector<int> failing;  // which starts fail, counted from 1
    bool opens;
    std::vector<std::string> log;
  } cases[] = {
      {"the opener's", true, {1}, true, {noOpener}},
      {"the audio thread's", true, {2}, false, {}},
      {"both", true, {1, 2}, false, {noOpener}},
      {"the audio thread's, sound off", false, {1}, false, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<std::string> log;
    int starts = -1;  // not counted before the open below
    engine::SoundSystem sound(
        [&tone](const char*, std::vector<std::uint8_t>& bytes) {
          bytes = tone;
          return true;
        },
        [&log](const std::string& line) { log.push_back(line); },
        [&](std::function<void()> run) {
          if (starts >= 0) ++starts;
          if (std::find(c.failing.begin(), c.failing.end(), starts) != c.failing.end())
            throw std::system_error(std::make_error_code(std::errc::resource_unavailable_try_again),
                                    "no thread");
          return std::thread(std::move(run));
        });
    starts = 0;
    EXPECT_EQ(OpenAndPlay(sound, c.useSound),
              c.opens ? "" : "the audio thread could not start (no thread: Resource temporarily "
                             "unavailable)");
    sound.Close();
    EXPECT_EQ(log, c.log);
  }
}

// An audio thread that cannot start as the system is made (inside
// hgeCreate, before any error box could show) is logged, not thrown: the
// system stays closed, and Open starts it, or throws naming it.
TEST(SoundDevice, AnAudioThreadThatCannotStartAtFirstIsStartedByOpen) {
  const std::vector<std::uint8_t> tone = MakeTone(ToneFormat::Wav, 0.1);
  for (const bool openStarts : {true, false}) {
    SCOPED_TRACE(openStarts ? "Open starts it" : "Open cannot either");
    std::vector<std::string> log;
    bool failing = true;
    engine::SoundSystem sound(
        [&tone](const char*, std::vector<std::uint8_t>& bytes) {
          bytes = tone;
          return true;
        },
        [&log](const std::string& line) { log.push_back(line); },
        [&failing](std::function<void()> run) {
          if (failing)
            throw std::system_error(
                std::make_error_code(std::errc::resource_unavailable_try_again));
          return std::thread(std::move(run));
        });
    EXPECT_EQ(log, std::vector<std::string>{"Sound: the audio thread could not start (Resource "
                                            "temporarily unavailable); it is started again when "
                                            "the sound opens."});
    EXPECT_TRUE(sound.IsSilent());
    EXPECT_NE(sound.Effect_Load("tone.wav", 0), 0u);
    failing = !openStarts;
    EXPECT_EQ(OpenAndPlay(sound, openStarts),
              openStarts ? "" : "the audio thread could not start (Resource temporarily "
                                "unavailable)");
    sound.Close();
    EXPECT_EQ(log.size(), 1u);
  }
}

INSTANTIATE_TEST_SUITE_P(Devices, RunningSound,
                         ::testing::Values(Start::DefaultDevice, Start::SoundOff,
                                           Start::NotOpened),
                         StartName);

}  // namespace
}  // namespace audio_test
