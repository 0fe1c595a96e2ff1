/*
 * Serves libsndfile reads from shared bytes in memory through virtual I/O callbacks that move a
 * MemoryCursor, clamped to the byte range. Open reads the header and keeps mono or stereo sounds
 * only. Read and Seek then work on frames of interleaved 16-bit samples. DecodeWhole drains a
 * decoder in chunks into one buffer.
 */
#include "audio/sound_decoder.h"

#include <sndfile.h>

#include <algorithm>
#include <cstring>

namespace engine::audio {
namespace {

MemoryCursor& CursorOf(void* user) { return *static_cast<MemoryCursor*>(user); }

sf_count_t LengthOf(void* user) { return sf_count_t(CursorOf(user).bytes->size()); }

sf_count_t SeekIn(sf_count_t offset, int whence, void* user) {
  MemoryCursor& cursor = CursorOf(user);
  const auto size = std::int64_t(cursor.bytes->size());
  std::int64_t base = whence == SEEK_CUR ? cursor.offset : whence == SEEK_END ? size : 0;
  // Offsets are clamped to 0..size, so SEEK_END with -10 on 100 bytes lands at 90.
  cursor.offset = std::clamp<std::int64_t>(base + offset, 0, size);
  return cursor.offset;
}

sf_count_t ReadFrom(void* ptr, sf_count_t count, void* user) {
  MemoryCursor& cursor = CursorOf(user);
  const auto size = std::int64_t(cursor.bytes->size());
  // Example: with 100 bytes, offset 90 and count 32, it reads 10; at the end it reads 0.
  std::int64_t n = std::clamp<std::int64_t>(size - cursor.offset, 0, count);
  if (n > 0) std::memcpy(ptr, cursor.bytes->data() + cursor.offset, std::size_t(n));
  cursor.offset += n;
  return n;
}

sf_count_t TellOf(void* user) { return CursorOf(user).offset; }

}  // namespace

SoundDecoder::SoundDecoder(SoundBytes bytes) { m_cursor.bytes = std::move(bytes); }

SoundDecoder::~SoundDecoder() {
  if (m_file) sf_close(static_cast<SNDFILE*>(m_file));
}

std::unique_ptr<SoundDecoder> SoundDecoder::Open(SoundBytes bytes) {
  if (!bytes || bytes->empty()) return nullptr;
  // Allocated on the heap so the cursor address handed to libsndfile stays fixed.
  std::unique_ptr<SoundDecoder> decoder(new SoundDecoder(std::move(bytes)));
  SF_VIRTUAL_IO io{};
  io.get_filelen = LengthOf;
  io.seek = SeekIn;
  io.read = ReadFrom;
  io.tell = TellOf;
  SF_INFO info{};
  SNDFILE* file = sf_open_virtual(&io, SFM_READ, &info, &decoder->m_cursor);
  if (!file) return nullptr;
  // Set before the checks so that a rejected sound is still closed by the destructor.
  decoder->m_file = file;
  if (info.channels < 1 || info.channels > 2 || info.samplerate <= 0 || info.frames < 0)
    return nullptr;
  decoder->m_channels = info.channels;
  decoder->m_rate = info.samplerate;
  decoder->m_frames = info.frames;
  return decoder;
}

std::int64_t SoundDecoder::Read(std::int16_t* out, std::int64_t frames) {
  return sf_readf_short(static_cast<SNDFILE*>(m_file), out, frames);
}

bool SoundDecoder::Seek(std::int64_t frame) {
  frame = std::clamp<std::int64_t>(frame, 0, m_frames);
  return sf_seek(static_cast<SNDFILE*>(m_file), frame, SEEK_SET) >= 0;
}

bool DecodeWhole(const SoundBytes& bytes, DecodedSound& out) {
  auto decoder = SoundDecoder::Open(bytes);
  if (!decoder) return false;
  out.channels = decoder->Channels();
  out.rate = decoder->Rate();
  out.samples.clear();
  // The header's frame count is only a hint for some formats: read to the end.
  constexpr std::int64_t kChunk = 16384;
  // Sized in samples: 16384 frames of stereo is 32768 values.
  std::vector<std::int16_t> chunk(std::size_t(kChunk * out.channels));
  for (;;) {
    std::int64_t got = decoder->Read(chunk.data(), kChunk);
    if (got <= 0) break;
    // got counts frames, so it is scaled by the channel count to get samples.
    out.samples.insert(out.samples.end(), chunk.begin(), chunk.begin() + got * out.channels);
  }
  return true;
}

}  // namespace engine::audio
