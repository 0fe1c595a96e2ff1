// A sound system over in-memory test tones, driven by hand: on OpenAL's
// loopback device (what is heard can be measured) or silent.
#pragma once

#include "audio/sound_system.h"
#include "tone_files.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace audio_test {

enum class Output { Loopback, Silent };

inline std::string OutputName(const ::testing::TestParamInfo<Output>& info) {
  return info.param == Output::Loopback ? "Loopback" : "Silent";
}

class SoundTest : public ::testing::TestWithParam<Output> {
 protected:
  void SetUp() override {
    files["short.wav"] = MakeTone(ToneFormat::Wav, 0.2);
    files["music.ogg"] = MakeTone(ToneFormat::Ogg, 1.0, 2);
    sound = std::make_unique<engine::SoundSystem>(
        [this](const char* file, std::vector<std::uint8_t>& bytes) {
          auto it = files.find(file);
          if (it == files.end()) return false;
          bytes = it->second;
          return true;
        },
        [this](const std::string& line) { log.push_back(line); });
    sound->OpenManual(Loopback(), 44100);
    ASSERT_EQ(sound->IsSilent(), !Loopback());
  }

  bool Loopback() const { return GetParam() == Output::Loopback; }

  // What was rendered is loud, or silent; silent output is never checked.
  void ExpectHeard(const std::vector<float>& out, bool heard, std::size_t fromFrame = 0) {
    if (!Loopback()) return;
    const double level = std::max(Rms(out, 0, fromFrame), Rms(out, 1, fromFrame));
    if (heard)
      EXPECT_GT(level, 0.05);
    else
      EXPECT_LT(level, 0.001);
  }

  std::map<std::string, std::vector<std::uint8_t>> files;
  std::vector<std::string> log;
  std::unique_ptr<engine::SoundSystem> sound;
};

constexpr float kTolerance = 0.02f;

}  // namespace audio_test
