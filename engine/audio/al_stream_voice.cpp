#include "audio/al_stream_voice.h"

#include <AL/al.h>

#include <algorithm>

namespace engine::audio {
namespace {

// 4 x 8192 frames hold about 0.7 s at 44.1 kHz: enough to ride over a late
// refill while the main thread is busy loading.
constexpr int kBuffers = 4;
constexpr std::int64_t kBufferFrames = 8192;

}  // namespace

std::unique_ptr<AlStreamVoice> AlStreamVoice::Create(const SoundBytes& bytes, bool loop) {
  auto decoder = SoundDecoder::Open(bytes);
  if (!decoder) return nullptr;
  auto source = AlSource::Create(decoder->Channels() == 1);
  if (!source) return nullptr;
  std::unique_ptr<AlStreamVoice> voice(
      new AlStreamVoice(std::move(decoder), std::move(source), loop));
  for (int i = 0; i < kBuffers; ++i) {
    auto buffer = std::make_unique<AlBuffer>();
    if (!buffer->Valid()) return nullptr;
    voice->m_spare.push_back(std::move(buffer));
  }
  return voice;
}

AlStreamVoice::AlStreamVoice(std::unique_ptr<SoundDecoder> decoder,
                             std::unique_ptr<AlSource> source, bool loop)
    : m_decoder(std::move(decoder)), m_source(std::move(source)), m_loop(loop) {
  m_scratch.resize(std::size_t(kBufferFrames * m_decoder->Channels()));
}

// OpenAL refuses to delete buffers still queued on a source: the source
// (which lets go of its queue) goes first.
AlStreamVoice::~AlStreamVoice() { m_source.reset(); }

void AlStreamVoice::Unqueue(bool all) {
  ALint processed = 0;
  alGetSourcei(m_source->Name(), AL_BUFFERS_PROCESSED, &processed);
  if (all) processed = ALint(m_queue.size());
  for (ALint i = 0; i < processed && !m_queue.empty(); ++i) {
    ALuint name = m_queue.front().buffer->Name();
    alSourceUnqueueBuffers(m_source->Name(), 1, &name);
    m_spare.push_back(std::move(m_queue.front().buffer));
    m_queue.pop_front();
  }
}

void AlStreamVoice::Fill() {
  const std::int64_t total = m_decoder->Frames();
  while (!m_spare.empty() && !m_endOfSound) {
    std::int64_t start = m_decodeFrame;
    std::int64_t got = m_decoder->Read(m_scratch.data(), kBufferFrames);
    if (got <= 0) {
      if (m_loop && total > 0 && m_decodeFrame > 0 && m_decoder->Seek(0)) {
        m_decodeFrame = 0;
        continue;
      }
      m_endOfSound = true;
      break;
    }
    m_decodeFrame += got;
    auto buffer = std::move(m_spare.back());
    m_spare.pop_back();
    buffer->Fill(m_decoder->Channels(), m_decoder->Rate(), m_scratch.data(), got);
    ALuint name = buffer->Name();
    alSourceQueueBuffers(m_source->Name(), 1, &name);
    m_queue.push_back({std::move(buffer), start, got});
  }
}

void AlStreamVoice::Service() {
  Unqueue(false);
  // Everything queued was played: the refill came too late. OpenAL may still
  // call such a source playing, but it needs a new start all the same.
  const bool starved = m_queue.empty();
  Fill();
  if (m_running && !m_queue.empty() && (starved || m_source->State() != AL_PLAYING))
    alSourcePlay(m_source->Name());
}

void AlStreamVoice::Run() {
  m_running = true;
  Service();
}

void AlStreamVoice::Hold() {
  m_running = false;
  alSourcePause(m_source->Name());
}

void AlStreamVoice::Park() {
  std::int64_t frame = std::int64_t(Position() * m_decoder->Rate() + 0.5);
  m_running = false;
  Restart(frame);
}

void AlStreamVoice::Restart(std::int64_t frame) {
  // Rewound (not merely stopped) so that buffers queued from here on do not
  // count as already played.
  alSourceRewind(m_source->Name());
  Unqueue(true);
  frame = std::clamp<std::int64_t>(frame, 0, m_decoder->Frames());
  m_decoder->Seek(frame);
  m_decodeFrame = frame;
  m_endOfSound = false;
}

bool AlStreamVoice::Finished() {
  if (!m_endOfSound) return false;
  Unqueue(false);
  return m_queue.empty();
}

double AlStreamVoice::Position() {
  const double rate = m_decoder->Rate();
  Unqueue(false);
  if (m_queue.empty()) return double(m_decodeFrame) / rate;
  ALint offset = 0;
  alGetSourcei(m_source->Name(), AL_SAMPLE_OFFSET, &offset);
  // The offset counts from the first buffer still queued; it may already
  // reach into a later one.
  std::int64_t rest = offset;
  for (const Queued& queued : m_queue) {
    if (rest < queued.frames) return double(queued.startFrame + rest) / rate;
    rest -= queued.frames;
  }
  const Queued& last = m_queue.back();
  return double(last.startFrame + last.frames) / rate;
}

void AlStreamVoice::Seek(double seconds) {
  bool running = m_running;
  Restart(std::int64_t(seconds * m_decoder->Rate()));
  if (running) Run();
}

}  // namespace engine::audio
