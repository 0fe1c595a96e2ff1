// The running system: the default output device (OpenAL's null backend in
// the test environment), sound switched off, or not opened yet; the audio
// thread keeps time in each.
#include "audio/sound_system.h"
#include "tone_files.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <thread>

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

INSTANTIATE_TEST_SUITE_P(Devices, RunningSound,
                         ::testing::Values(Start::DefaultDevice, Start::SoundOff,
                                           Start::NotOpened),
                         StartName);

}  // namespace
}  // namespace audio_test
