// The sound half of the engine core: effects, streams, tracker music and
// channels. The engine forwards its sound calls here one to one.
#pragma once

#include <hge.h>

#include "audio/audio_thread.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class SoundSystem {
 public:
  // Reads a whole file (packs first, then disk); false when it is missing.
  using FileReader = std::function<bool(const char* file, std::vector<std::uint8_t>& bytes)>;
  using LogSink = std::function<void(const std::string& line)>;

  // start starts the system's threads (the device's opener, the audio
  // thread). An audio thread that cannot start here is logged, and the system
  // stays closed until Open.
  SoundSystem(FileReader reader, LogSink log, ThreadStarter start = StartThread);
  ~SoundSystem();
  SoundSystem(const SoundSystem&) = delete;
  SoundSystem& operator=(const SoundSystem&) = delete;

  // Opens the output device. Without one (or with useSound false) the system
  // runs silent: handles stay valid and channels advance on the clock. The
  // device opens on a thread of its own; when none can be started, here.
  // Throws, naming it, when the audio thread cannot be started: the system is
  // then closed, and answers every call as a closed one.
  void Open(bool useSound, int sampleRate);
  void Close();

  void SetFxVolume(int volume);
  void SetMusVolume(int volume);
  void SetStreamVolume(int volume);

  // size != 0: filename points to the data itself.
  HEFFECT Effect_Load(const char* filename, std::uint32_t size);
  void Effect_Free(HEFFECT eff);
  HCHANNEL Effect_PlayEx(HEFFECT eff, int volume, int pan, float pitch, bool loop);

  HMUSIC Music_Load(const char* filename, std::uint32_t size);
  void Music_Free(HMUSIC mus);
  void Music_SetAmplification(HMUSIC music, int ampl);

  HSTREAM Stream_Load(const char* filename, std::uint32_t size);
  void Stream_Free(HSTREAM stream);
  HCHANNEL Stream_Play(HSTREAM stream, bool loop, int volume);

  void Channel_Pause(HCHANNEL chn);
  void Channel_Resume(HCHANNEL chn);
  void Channel_Stop(HCHANNEL chn);
  void Channel_PauseAll();
  void Channel_ResumeAll();
  void Channel_StopAll();
  bool Channel_IsPlaying(HCHANNEL chn);
  float Channel_GetLength(HCHANNEL chn);
  float Channel_GetPos(HCHANNEL chn);
  void Channel_SetPos(HCHANNEL chn, float seconds);
  void Channel_SlideTo(HCHANNEL channel, float time, int volume, int pan, float pitch);
  bool Channel_IsSliding(HCHANNEL channel);

  // The channel's own volume (0..100, before the effect volume); -1 when unknown.
  float Channel_GetVolume(HCHANNEL chn);
  // True while nothing is heard: no output device, or sound switched off.
  bool IsSilent();

  // For tests: runs without the audio thread on a clock that moves only with
  // Advance. loopback: OpenAL's loopback device stands in for the sound card;
  // otherwise the system runs silent.
  void OpenManual(bool loopback, int sampleRate);
  // Moves time on by seconds in 10 ms steps, doing the audio thread's work at
  // each; returns what the loopback device rendered (interleaved stereo).
  std::vector<float> Advance(float seconds);

 private:
  struct Impl;
  std::unique_ptr<Impl> m_impl;
};

}  // namespace engine
