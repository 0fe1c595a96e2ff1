// Decodes WAV, Ogg Vorbis and the other formats libsndfile reads, straight
// from bytes in memory (so sounds inside packs need no temporary file).
#pragma once

#include "audio/sound_bytes.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace engine::audio {

// Where libsndfile's reads stand in the bytes.
struct MemoryCursor {
  SoundBytes bytes;
  std::int64_t offset = 0;
};

class SoundDecoder {
 public:
  // Null when the bytes are no sound libsndfile knows or have more than two
  // channels (the output takes mono and stereo only).
  static std::unique_ptr<SoundDecoder> Open(SoundBytes bytes);
  ~SoundDecoder();
  SoundDecoder(const SoundDecoder&) = delete;
  SoundDecoder& operator=(const SoundDecoder&) = delete;

  int Channels() const { return m_channels; }
  int Rate() const { return m_rate; }
  std::int64_t Frames() const { return m_frames; }
  double LengthSeconds() const { return m_rate > 0 ? double(m_frames) / m_rate : 0.0; }

  // Interleaved 16-bit frames; returns how many were read (0 at the end).
  std::int64_t Read(std::int16_t* out, std::int64_t frames);
  bool Seek(std::int64_t frame);

 private:
  explicit SoundDecoder(SoundBytes bytes);

  MemoryCursor m_cursor;
  void* m_file = nullptr;  // SNDFILE*
  int m_channels = 0;
  int m_rate = 0;
  std::int64_t m_frames = 0;
};

struct DecodedSound {
  int channels = 0;
  int rate = 0;
  std::vector<std::int16_t> samples;  // interleaved
  std::int64_t Frames() const { return channels ? std::int64_t(samples.size()) / channels : 0; }
};

// The whole sound at once; false when it cannot be decoded.
bool DecodeWhole(const SoundBytes& bytes, DecodedSound& out);

}  // namespace engine::audio
