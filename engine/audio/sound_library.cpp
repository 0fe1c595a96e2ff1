/*
 * Holds effects, streams and music in maps keyed by handles from the shared counter. The Prepare
 * functions read facts and decode without touching the maps, and the Add functions then insert the
 * result. Effect buffers are made on demand by EffectBuffer and dropped together by DropBuffers.
 */
#include "audio/sound_library.h"

namespace engine::audio {
namespace {

template <typename Map>
auto* FindIn(Map& map, std::uint32_t handle) {
  auto it = map.find(handle);
  // Null for an unknown handle; the pointer holds until that entry is erased.
  return it == map.end() ? nullptr : &it->second;
}

}  // namespace

bool SoundLibrary::PrepareEffect(SoundBytes bytes, EffectSound& effect,
                                 DecodedSound* decoded) {
  auto decoder = SoundDecoder::Open(bytes);
  if (!decoder) return false;
  effect.channels = decoder->Channels();
  effect.rate = decoder->Rate();
  effect.frames = decoder->Frames();
  if (decoded) {
    if (!DecodeWhole(bytes, *decoded)) return false;
    // The decoded count is exact where a header only estimated it.
    effect.frames = decoded->Frames();
  }
  effect.bytes = std::move(bytes);
  return true;
}

bool SoundLibrary::PrepareStream(SoundBytes bytes, StreamSound& stream) {
  auto decoder = SoundDecoder::Open(bytes);
  if (!decoder) return false;
  stream.bytes = std::move(bytes);
  stream.length = decoder->LengthSeconds();
  return true;
}

HEFFECT SoundLibrary::AddEffect(EffectSound effect) {
  HEFFECT handle = m_handles.Next();
  m_effects.emplace(handle, std::move(effect));
  return handle;
}

HSTREAM SoundLibrary::AddStream(StreamSound stream) {
  HSTREAM handle = m_handles.Next();
  m_streams.emplace(handle, std::move(stream));
  return handle;
}

HMUSIC SoundLibrary::AddMusic(SoundBytes bytes) {
  // Null or empty bytes give 0, which lies below the first handle the counter gives (1).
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
    // On failure the buffer stays empty, so a later play tries again.
    if (!effect.buffer) return nullptr;
    // The decoded count is exact where a header only estimated it.
    effect.frames = sound.Frames();
  }
  return effect.buffer.get();
}

void SoundLibrary::DropBuffers() {
  // The effects stay; EffectBuffer decodes them again when they are next played on an output.
  for (auto& [handle, effect] : m_effects) effect.buffer.reset();
}

}  // namespace engine::audio
