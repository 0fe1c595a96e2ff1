// A voice of the silent output: nothing is heard, the position advances on
// the output clock at the voice's pitch.
#pragma once

#include "audio/output_clock.h"
#include "audio/voice.h"

namespace engine::audio {

class ClockVoice final : public Voice {
 public:
  ClockVoice(const OutputClock& clock, double length, bool loop);

  void Run() override;
  void Hold() override;
  bool Finished() override;
  double Position() override;
  void Seek(double seconds) override;
  void SetGain(float) override {}
  void SetPan(float) override {}
  void SetPitch(float pitch) override;

 private:
  double Elapsed() const;  // unwrapped seconds

  const OutputClock& m_clock;
  double m_length;
  bool m_loop;
  bool m_running = false;
  double m_basePos = 0.0;
  double m_baseTime = 0.0;
  double m_pitch = 1.0;
};

}  // namespace engine::audio
