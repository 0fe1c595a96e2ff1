// A voice that decodes its sound bit by bit into a small queue of OpenAL
// buffers, refilled on the audio thread (Service), so long music needs
// neither the whole decoded sound in memory nor the main thread.
#pragma once

#include "audio/al_source.h"
#include "audio/sound_decoder.h"
#include "audio/voice.h"

#include <cstdint>
#include <deque>
#include <memory>
#include <vector>

namespace engine::audio {

class AlStreamVoice final : public Voice {
 public:
  // Null when the bytes do not decode or no OpenAL source is free.
  static std::unique_ptr<AlStreamVoice> Create(const SoundBytes& bytes, bool loop);
  ~AlStreamVoice() override;

  void Run() override;
  void Hold() override;
  void Park() override;
  bool Finished() override;
  double Position() override;
  void Seek(double seconds) override;
  void SetGain(float gain) override { m_source->SetGain(gain); }
  void SetPan(float pan) override { m_source->SetPan(pan); }
  void SetPitch(float pitch) override { m_source->SetPitch(pitch); }
  void Service() override;

 private:
  struct Queued {
    std::unique_ptr<AlBuffer> buffer;
    std::int64_t startFrame;
    std::int64_t frames;
  };

  AlStreamVoice(std::unique_ptr<SoundDecoder> decoder, std::unique_ptr<AlSource> source,
                bool loop);
  void Unqueue(bool all);
  void Fill();
  void Restart(std::int64_t frame);

  std::unique_ptr<SoundDecoder> m_decoder;
  std::unique_ptr<AlSource> m_source;
  bool m_loop;
  bool m_running = false;
  bool m_endOfSound = false;
  std::int64_t m_decodeFrame = 0;  // next frame the decoder gives
  std::deque<Queued> m_queue;
  std::vector<std::unique_ptr<AlBuffer>> m_spare;
  std::vector<std::int16_t> m_scratch;
};

}  // namespace engine::audio
