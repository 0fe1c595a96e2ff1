// Every sounding channel by handle, with its own state (playing, paused,
// stopped), volume, pan, pitch and running slide, over the voice that makes
// it heard. Callers hold the sound lock.
#pragma once

#include "audio/slide.h"
#include "audio/voice.h"

#include <hge.h>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>

namespace engine::audio {

enum class ChannelKind { Effect, Stream };

class ChannelTable {
 public:
  // Starts a new channel on the voice (held while the output is paused).
  void Start(HCHANNEL id, ChannelKind kind, std::uint32_t owner, std::unique_ptr<Voice> voice,
             double length, const SlideValues& values);
  // Drops channels; their handles go stale.
  void Remove(HCHANNEL id);
  void RemoveOwnedBy(ChannelKind kind, std::uint32_t owner);
  void Clear() { m_channels.clear(); }

  void Pause(HCHANNEL id);
  void Resume(HCHANNEL id);
  void Stop(HCHANNEL id);
  void PauseAll();
  void ResumeAll();
  void StopAll();
  bool IsPlaying(HCHANNEL id);
  float GetLength(HCHANNEL id);
  float GetPos(HCHANNEL id);
  void SetPos(HCHANNEL id, float seconds);
  void SlideTo(HCHANNEL id, float seconds, int volume, int pan, float pitch);
  bool IsSliding(HCHANNEL id);
  float GetVolume(HCHANNEL id);

  // Effect channels play at their volume times this (0..100), applied live.
  void SetEffectVolume(int volume);
  // The audio thread's work: slides move on by dt (not while the output is
  // paused), streams refill, ended channels are settled.
  void Tick(double dt);

 private:
  enum class State { Playing, Paused, Stopped };
  struct Channel {
    ChannelKind kind;
    std::uint32_t owner;
    State state;
    double length;
    SlideValues values;
    std::optional<Slide> slide;
    std::unique_ptr<Voice> voice;
  };

  // The channel, with its end settled first: an ended effect channel is
  // released (null), an ended stream channel stops.
  Channel* Find(HCHANNEL id);
  bool Settle(std::map<HCHANNEL, Channel>::iterator it);
  void Apply(Channel& channel);
  // Moves the channel's slide on; false when that released the channel.
  bool AdvanceSlide(std::map<HCHANNEL, Channel>::iterator it, double dt);
  void Halt(HCHANNEL id, Channel& channel);

  std::map<HCHANNEL, Channel> m_channels;
  bool m_outputPaused = false;
  int m_effectVolume = 100;
};

}  // namespace engine::audio
