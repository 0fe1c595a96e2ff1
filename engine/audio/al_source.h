// RAII wrappers of OpenAL names: a source and a buffer.
#pragma once

#include "audio/sound_decoder.h"

#include <cstdint>
#include <memory>

namespace engine::audio {

class AlBuffer {
 public:
  // Null when OpenAL refuses the data (out of memory).
  static std::unique_ptr<AlBuffer> Create(const DecodedSound& sound);
  AlBuffer();  // an empty buffer name for queues
  ~AlBuffer();
  AlBuffer(const AlBuffer&) = delete;
  AlBuffer& operator=(const AlBuffer&) = delete;

  unsigned Name() const { return m_name; }
  bool Valid() const { return m_name != 0; }
  // Replaces the contents with interleaved 16-bit frames.
  void Fill(int channels, int rate, const std::int16_t* samples, std::int64_t frames);

 private:
  unsigned m_name = 0;
};

class AlSource {
 public:
  // Null when no source is free.
  static std::unique_ptr<AlSource> Create(bool mono);
  ~AlSource();
  AlSource(const AlSource&) = delete;
  AlSource& operator=(const AlSource&) = delete;

  unsigned Name() const { return m_name; }
  int State() const;  // AL_INITIAL, AL_PLAYING, AL_PAUSED or AL_STOPPED
  void SetGain(float gain);
  // Mono sources only: stereo sounds keep their own image.
  void SetPan(float pan);
  void SetPitch(float pitch);

 private:
  AlSource(unsigned name, bool mono) : m_name(name), m_mono(mono) {}
  unsigned m_name;
  bool m_mono;
};

}  // namespace engine::audio
