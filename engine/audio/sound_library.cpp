#include "audio/sound_library.h"

#include "audio/sound_decoder.h"

namespace engine::audio {
namespace {

template <typename Map>
auto* FindIn(Map& map, std::uint32_t handle) {
  auto it = map.find(handle);
  return it == map.end() ? nullptr : &it->second;
}

}  // namespace

HEFFECT SoundLibrary::AddEffect(SoundBytes bytes) {
  auto decoder = SoundDecoder::Open(bytes);
  if (!decoder) return 0;
  EffectSound effect;
  effect.bytes = std::move(bytes);
  effect.channels = decoder->Channels();
  effect.rate = decoder->Rate();
  effect.frames = decoder->Frames();
  HEFFECT handle = m_handles.Next();
  m_effects.emplace(handle, std::move(effect));
  return handle;
}

HSTREAM SoundLibrary::AddStream(SoundBytes bytes) {
  auto decoder = SoundDecoder::Open(bytes);
  if (!decoder) return 0;
  StreamSound stream;
  stream.bytes = std::move(bytes);
  stream.length = decoder->LengthSeconds();
  HSTREAM handle = m_handles.Next();
  m_streams.emplace(handle, std::move(stream));
  return handle;
}

HMUSIC SoundLibrary::AddMusic(SoundBytes bytes) {
  if (!bytes || bytes->empty()) return 0;
  HMUSIC handle = m_handles.Next();
  m_music.emplace(handle, MusicModule{std::move(bytes), 50});
  return handle;
}

EffectSound* SoundLibrary::Effect(HEFFECT handle) { return FindIn(m_effects, handle); }
StreamSound* SoundLibrary::Stream(HSTREAM handle) { return FindIn(m_streams, handle); }
MusicModule* SoundLibrary::Music(HMUSIC handle) { return FindIn(m_music, handle); }

const AlBuffer* SoundLibrary::EffectBuffer(EffectSound& effect) {
  if (!effect.buffer) {
    DecodedSound sound;
    if (!DecodeWhole(effect.bytes, sound)) return nullptr;
    effect.buffer = AlBuffer::Create(sound);
    if (!effect.buffer) return nullptr;
    // The decoded count is exact where a header only estimated it.
    effect.frames = sound.Frames();
  }
  return effect.buffer.get();
}

void SoundLibrary::DropBuffers() {
  for (auto& [handle, effect] : m_effects) effect.buffer.reset();
}

}  // namespace engine::audio
