// A voice that plays a whole decoded effect from one OpenAL buffer.
#pragma once

#include "audio/al_source.h"
#include "audio/voice.h"

#include <cstdint>
#include <memory>

namespace engine::audio {

class AlEffectVoice final : public Voice {
 public:
  // Null when no OpenAL source is free.
  static std::unique_ptr<AlEffectVoice> Create(const AlBuffer& buffer, bool mono, int rate,
                                               std::int64_t frames, bool loop);

  void Run() override;
  void Hold() override;
  bool Finished() override;
  double Position() override;
  void Seek(double seconds) override;
  void SetGain(float gain) override { m_source->SetGain(gain); }
  void SetPan(float pan) override { m_source->SetPan(pan); }
  void SetPitch(float pitch) override { m_source->SetPitch(pitch); }

 private:
  AlEffectVoice(std::unique_ptr<AlSource> source, int rate, std::int64_t frames)
      : m_source(std::move(source)), m_rate(rate), m_frames(frames) {}

  std::unique_ptr<AlSource> m_source;
  int m_rate;
  std::int64_t m_frames;
};

}  // namespace engine::audio
