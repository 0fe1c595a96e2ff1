/*
 * Wraps OpenAL buffer and source names so each is deleted with its owner. OpenAL's error flag is
 * cleared before each generating or filling call, so the check after it sees only that call's
 * error. Sources are made listener-relative with no rolloff, so SetPan alone places them.
 */
#include "audio/al_source.h"

#include <AL/al.h>

#include <algorithm>
#include <cmath>

namespace engine::audio {

AlBuffer::AlBuffer() {
  alGetError();
  alGenBuffers(1, &m_name);
  if (alGetError() != AL_NO_ERROR) m_name = 0;
}

AlBuffer::~AlBuffer() {
  if (m_name) alDeleteBuffers(1, &m_name);
}

std::unique_ptr<AlBuffer> AlBuffer::Create(const DecodedSound& sound) {
  auto buffer = std::make_unique<AlBuffer>();
  if (!buffer->Valid()) return nullptr;
  alGetError();
  buffer->Fill(sound.channels, sound.rate, sound.samples.data(), sound.Frames());
  if (alGetError() != AL_NO_ERROR) return nullptr;
  return buffer;
}

void AlBuffer::Fill(int channels, int rate, const std::int16_t* samples, std::int64_t frames) {
  const ALenum format = channels == 1 ? AL_FORMAT_MONO16 : AL_FORMAT_STEREO16;
  // Size in bytes is frames times channels times 2 bytes per 16-bit sample: 1000 stereo frames are
  // 4000 bytes.
  alBufferData(m_name, format, samples, ALsizei(frames * channels * 2), rate);
}

std::unique_ptr<AlSource> AlSource::Create(bool mono) {
  ALuint name = 0;
  alGetError();
  alGenSources(1, &name);
  if (alGetError() != AL_NO_ERROR || name == 0) return nullptr;
  // Pan is placed by hand around the listener; distance plays no part.
  alSourcei(name, AL_SOURCE_RELATIVE, AL_TRUE);
  alSourcef(name, AL_ROLLOFF_FACTOR, 0.0f);
  alSource3f(name, AL_POSITION, 0.0f, 0.0f, -1.0f);
  return std::unique_ptr<AlSource>(new AlSource(name, mono));
}

AlSource::~AlSource() {
  alSourceStop(m_name);
  alSourcei(m_name, AL_BUFFER, 0);
  alDeleteSources(1, &m_name);
}

int AlSource::State() const {
  ALint state = AL_INITIAL;
  alGetSourcei(m_name, AL_SOURCE_STATE, &state);
  return state;
}

void AlSource::SetGain(float gain) { alSourcef(m_name, AL_GAIN, std::max(0.0f, gain)); }

void AlSource::SetPan(float pan) {
  if (!m_mono) return;
  pan = std::clamp(pan, -1.0f, 1.0f);
  // Places the source on the unit circle in front of the listener: pan 0 gives (0, 0, -1), pan 1
  // gives (1, 0, 0), pan -0.6 gives (-0.6, 0, -0.8).
  alSource3f(m_name, AL_POSITION, pan, 0.0f, -std::sqrt(1.0f - pan * pan));
}

// Floored at 0.01 because OpenAL requires a pitch above zero; SetGain floors gain at 0 for the
// same reason.
void AlSource::SetPitch(float pitch) { alSourcef(m_name, AL_PITCH, std::max(0.01f, pitch)); }

}  // namespace engine::audio
