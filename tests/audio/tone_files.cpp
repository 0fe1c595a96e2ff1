/*
 * Builds test sounds in memory and measures rendered output. MakeTone writes a sine tone at half
 * amplitude, the same on every channel, through libsndfile's virtual I/O into a Sink. The Sink's
 * callbacks treat a growing byte vector as a seekable file. The bytes left in it are returned, or
 * an empty vector if libsndfile cannot open the format for writing. Rms gives the root mean square
 * of one channel of interleaved stereo.
 */
#include "tone_files.h"

#include <sndfile.h>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace audio_test {
namespace {

struct Sink {
  std::vector<std::uint8_t> bytes;
  sf_count_t offset = 0;
};

Sink& SinkOf(void* user) { return *static_cast<Sink*>(user); }

sf_count_t Length(void* user) { return sf_count_t(SinkOf(user).bytes.size()); }

// whence follows fseek: SEEK_CUR counts from the current offset, SEEK_END from the size, and
// anything else from 0. A result below 0 is clamped to 0.
sf_count_t Seek(sf_count_t offset, int whence, void* user) {
  Sink& sink = SinkOf(user);
  sf_count_t base = whence == SEEK_CUR ? sink.offset
                    : whence == SEEK_END ? sf_count_t(sink.bytes.size())
                                         : 0;
  sink.offset = std::max<sf_count_t>(0, base + offset);
  return sink.offset;
}

sf_count_t Read(void* ptr, sf_count_t count, void* user) {
  Sink& sink = SinkOf(user);
  // Reads no more than is left past the offset: with 10 bytes, offset 8 and count 4, n is 2; an
  // offset at or past the end gives 0.
  sf_count_t n = std::clamp<sf_count_t>(sf_count_t(sink.bytes.size()) - sink.offset, 0, count);
  if (n > 0) std::memcpy(ptr, sink.bytes.data() + sink.offset, std::size_t(n));
  sink.offset += n;
  return n;
}

sf_count_t Write(const void* ptr, sf_count_t count, void* user) {
  Sink& sink = SinkOf(user);
  // Writing past the end grows the vector, so seeking back to patch a header and then writing
  // further works as it would on a file.
  if (sink.bytes.size() < std::size_t(sink.offset + count)) sink.bytes.resize(std::size_t(sink.offset + count));
  std::memcpy(sink.bytes.data() + sink.offset, ptr, std::size_t(count));
  sink.offset += count;
  return count;
}

sf_count_t Tell(void* user) { return SinkOf(user).offset; }

}  // namespace

std::vector<std::uint8_t> MakeTone(ToneFormat format, double seconds, int channels, int rate,
                                   double frequency) {
  SF_INFO info{};
  info.samplerate = rate;
  info.channels = channels;
  info.format = format == ToneFormat::Wav ? (SF_FORMAT_WAV | SF_FORMAT_PCM_16)
                                          : (SF_FORMAT_OGG | SF_FORMAT_VORBIS);
  SF_VIRTUAL_IO io{Length, Seek, Read, Write, Tell};
  Sink sink;
  SNDFILE* file = sf_open_virtual(&io, SFM_WRITE, &info, &sink);
  if (!file) return {};
  // For example, 0.2 s at 22050 Hz rounds to 4410 frames.
  const auto frames = std::size_t(std::lround(seconds * rate));
  std::vector<float> samples(frames * std::size_t(channels));
  for (std::size_t i = 0; i < frames; ++i)
    for (int c = 0; c < channels; ++c)
      samples[i * std::size_t(channels) + std::size_t(c)] =
          0.5f * float(std::sin(2.0 * M_PI * frequency * double(i) / rate));
  sf_writef_float(file, samples.data(), sf_count_t(frames));
  sf_close(file);
  return sink.bytes;
}

double Rms(const std::vector<float>& stereo, int channel, std::size_t fromFrame) {
  double sum = 0.0;
  std::size_t count = 0;
  // Samples alternate between the two channels, so channel c of frame f is at index 2f + c;
  // starting at fromFrame skips the earlier frames.
  for (std::size_t i = fromFrame * 2 + std::size_t(channel); i < stereo.size(); i += 2) {
    sum += double(stereo[i]) * stereo[i];
    ++count;
  }
  // When no sample is counted, as when fromFrame lies past the end, the result is 0.
  return count ? std::sqrt(sum / double(count)) : 0.0;
}

}  // namespace audio_test
