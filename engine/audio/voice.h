// One sounding channel on the output: what the channel table drives. The
// table decides when a voice runs; a voice only makes it audible (or, when
// silent, keeps time) and reports where it stands.
#pragma once

namespace engine::audio {

class Voice {
 public:
  virtual ~Voice() = default;
  virtual void Run() = 0;   // start, or go on from where it stands
  virtual void Hold() = 0;  // pause, keeping the position
  // Stop for now: may release output resources; Run continues from here.
  virtual void Park() { Hold(); }
  // Ran past its end (never for a looping voice).
  virtual bool Finished() = 0;
  // Seconds from the start of the sound, wrapped when looping.
  virtual double Position() = 0;
  virtual void Seek(double seconds) = 0;
  virtual void SetGain(float gain) = 0;  // 0..1
  virtual void SetPan(float pan) = 0;    // -1 left .. 1 right
  virtual void SetPitch(float pitch) = 0;
  // Regular work on the audio thread (stream refills).
  virtual void Service() {}
};

}  // namespace engine::audio
