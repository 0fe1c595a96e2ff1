// The loaded sounds by handle: effects (decoded whole into an OpenAL buffer
// when there is an output), streams (kept encoded, decoded while playing) and
// tracker music (kept, never played). Callers hold the sound lock.
#pragma once

#include "audio/al_source.h"
#include "audio/sound_bytes.h"
#include "audio/sound_decoder.h"

#include <hge.h>

#include <cstdint>
#include <map>
#include <memory>

namespace engine::audio {

struct EffectSound {
  SoundBytes bytes;
  int channels = 0;
  int rate = 0;
  std::int64_t frames = 0;
  std::unique_ptr<AlBuffer> buffer;  // made when first played on an output
  double Length() const { return rate > 0 ? double(frames) / rate : 0.0; }
};

struct StreamSound {
  SoundBytes bytes;
  double length = 0.0;
  HCHANNEL channel = 0;  // the one channel of the stream, made by its first play
};

struct MusicModule {
  SoundBytes bytes;
  int amplification = 50;
};

// Handles of every kind come from one counter and are never reused in a run.
class HandleCounter {
 public:
  std::uint32_t Next() { return ++m_last; }

 private:
  std::uint32_t m_last = 0;
};

class SoundLibrary {
 public:
  explicit SoundLibrary(HandleCounter& handles) : m_handles(handles) {}

  // Reading the sound's facts and decoding take time: they are done before
  // the sound lock is taken. False when the bytes are no sound that decodes.
  // decoded: also decode the whole effect into it.
  static bool PrepareEffect(SoundBytes bytes, EffectSound& effect, DecodedSound* decoded);
  static bool PrepareStream(SoundBytes bytes, StreamSound& stream);

  HEFFECT AddEffect(EffectSound effect);
  HSTREAM AddStream(StreamSound stream);
  HMUSIC AddMusic(SoundBytes bytes);

  EffectSound* Effect(HEFFECT handle);
  StreamSound* Stream(HSTREAM handle);
  MusicModule* Music(HMUSIC handle);
  // The effect's OpenAL buffer, decoded now when it has none yet; null when that fails.
  const AlBuffer* EffectBuffer(EffectSound& effect);

  void FreeEffect(HEFFECT handle) { m_effects.erase(handle); }
  void FreeStream(HSTREAM handle) { m_streams.erase(handle); }
  void FreeMusic(HMUSIC handle) { m_music.erase(handle); }
  // Before the output closes: buffers belong to its context.
  void DropBuffers();

 private:
  HandleCounter& m_handles;
  std::map<HEFFECT, EffectSound> m_effects;
  std::map<HSTREAM, StreamSound> m_streams;
  std::map<HMUSIC, MusicModule> m_music;
};

}  // namespace engine::audio
