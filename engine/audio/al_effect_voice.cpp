/*
 * Plays a whole decoded effect from one OpenAL buffer on a source of its own; Position and Seek
 * convert between the source's sample offset and seconds using the rate and frame count given to
 * Create.
 */
#include "audio/al_effect_voice.h"

#include <AL/al.h>

#include <algorithm>

namespace engine::audio {

std::unique_ptr<AlEffectVoice> AlEffectVoice::Create(const AlBuffer& buffer, bool mono, int rate,
                                                     std::int64_t frames, bool loop) {
  auto source = AlSource::Create(mono);
  if (!source) return nullptr;
  alSourcei(source->Name(), AL_BUFFER, ALint(buffer.Name()));
  alSourcei(source->Name(), AL_LOOPING, loop ? AL_TRUE : AL_FALSE);
  return std::unique_ptr<AlEffectVoice>(new AlEffectVoice(std::move(source), rate, frames));
}

void AlEffectVoice::Run() {
  if (m_source->State() != AL_PLAYING) alSourcePlay(m_source->Name());
}

void AlEffectVoice::Hold() {
  // Pausing a source that never started is a no-op in OpenAL; it would start
  // at Run from its offset anyway.
  alSourcePause(m_source->Name());
}

bool AlEffectVoice::Finished() { return m_source->State() == AL_STOPPED; }

double AlEffectVoice::Position() {
  // A stopped source no longer gives its play offset, so an ended effect reads as its full length;
  // a zero rate gives 0 rather than a division by zero.
  if (m_source->State() == AL_STOPPED) return m_rate > 0 ? double(m_frames) / m_rate : 0.0;
  ALint offset = 0;
  alGetSourcei(m_source->Name(), AL_SAMPLE_OFFSET, &offset);
  return m_rate > 0 ? double(offset) / m_rate : 0.0;
}

void AlEffectVoice::Seek(double seconds) {
  if (m_frames <= 0) return;
  // Clamped to the last frame: 5.0 s at 44100 Hz with 44100 frames gives frame 220500, clamped to
  // 44099.
  auto frame = std::clamp<std::int64_t>(std::int64_t(seconds * m_rate), 0, m_frames - 1);
  alSourcei(m_source->Name(), AL_SAMPLE_OFFSET, ALint(frame));
}

}  // namespace engine::audio
