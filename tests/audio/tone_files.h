// Short sine tones encoded in memory with libsndfile, as the test sounds.
#pragma once

#include <cstdint>
#include <vector>

namespace audio_test {

enum class ToneFormat { Wav, Ogg };

std::vector<std::uint8_t> MakeTone(ToneFormat format, double seconds, int channels = 1,
                                   int rate = 22050, double frequency = 440.0);

// Root mean square of one channel of interleaved stereo samples.
double Rms(const std::vector<float>& stereo, int channel, std::size_t fromFrame = 0);

}  // namespace audio_test
