/*
 * Keeps each channel in a map by handle and drives its voice. Start applies the values and runs
 * the voice unless the output is paused; Pause, Resume and Stop change the channel's own state.
 * PauseAll and ResumeAll hold and run voices without touching that state. Every lookup goes
 * through Find, which settles an ended channel first, so an ended effect disappears and an ended
 * stream reads as stopped. Tick, on the audio thread, services voices, advances slides and settles
 * ends.
 */
#include "audio/channel_table.h"

#include <algorithm>

namespace engine::audio {

void ChannelTable::Start(HCHANNEL id, ChannelKind kind, std::uint32_t owner,
                         std::unique_ptr<Voice> voice, double length,
                         const SlideValues& values) {
  Channel channel{kind, owner, State::Playing, length, values, std::nullopt, std::move(voice)};
  // Values are applied before Run so the first sound already has the right gain, pan and pitch.
  Apply(channel);
  if (!m_outputPaused) channel.voice->Run();
  // emplace never replaces an existing key, so any old channel under this handle is dropped first.
  m_channels.erase(id);
  m_channels.emplace(id, std::move(channel));
}

void ChannelTable::Remove(HCHANNEL id) { m_channels.erase(id); }

void ChannelTable::RemoveOwnedBy(ChannelKind kind, std::uint32_t owner) {
  for (auto it = m_channels.begin(); it != m_channels.end();) {
    if (it->second.kind == kind && it->second.owner == owner)
      it = m_channels.erase(it);
    else
      ++it;
  }
}

bool ChannelTable::Settle(std::map<HCHANNEL, Channel>::iterator it) {
  Channel& channel = it->second;
  // Only a playing voice that reports Finished counts as ended; paused and stopped channels are
  // kept as they are.
  if (channel.state != State::Playing || !channel.voice->Finished()) return true;
  if (channel.kind == ChannelKind::Effect) {
    m_channels.erase(it);
    // False tells callers the iterator has been erased.
    return false;
  }
  channel.state = State::Stopped;
  channel.slide.reset();
  return true;
}

ChannelTable::Channel* ChannelTable::Find(HCHANNEL id) {
  auto it = m_channels.find(id);
  if (it == m_channels.end() || !Settle(it)) return nullptr;
  return &it->second;
}

void ChannelTable::Apply(Channel& channel) {
  float gain = channel.values.volume / 100.0f;
  // For example, volume 80 with effect volume 50 gives a gain of 0.8 * 0.5 = 0.4.
  if (channel.kind == ChannelKind::Effect) gain *= m_effectVolume / 100.0f;
  channel.voice->SetGain(gain);
  channel.voice->SetPan(channel.values.pan / 100.0f);
  channel.voice->SetPitch(channel.values.pitch);
}

// Stopped effect channels are gone for good; a stopped stream keeps its
// place so that Resume goes on from there.
void ChannelTable::Halt(HCHANNEL id, Channel& channel) {
  if (channel.kind == ChannelKind::Effect) {
    m_channels.erase(id);
    return;
  }
  channel.voice->Park();
  channel.state = State::Stopped;
  channel.slide.reset();
}

void ChannelTable::Pause(HCHANNEL id) {
  Channel* channel = Find(id);
  if (!channel || channel->state != State::Playing) return;
  channel->state = State::Paused;
  channel->voice->Hold();
}

void ChannelTable::Resume(HCHANNEL id) {
  Channel* channel = Find(id);
  // Paused and stopped channels both resume; a stopped stream goes on from the place Park kept.
  if (!channel || channel->state == State::Playing) return;
  channel->state = State::Playing;
  if (!m_outputPaused) channel->voice->Run();
}

void ChannelTable::Stop(HCHANNEL id) {
  Channel* channel = Find(id);
  if (channel) Halt(id, *channel);
}

void ChannelTable::PauseAll() {
  if (m_outputPaused) return;
  m_outputPaused = true;
  // Channel states stay Playing, so ResumeAll knows which voices to run again, and channels paused
  // one by one stay held.
  for (auto& [id, channel] : m_channels)
    if (channel.state == State::Playing) channel.voice->Hold();
}

void ChannelTable::ResumeAll() {
  if (!m_outputPaused) return;
  m_outputPaused = false;
  for (auto& [id, channel] : m_channels)
    if (channel.state == State::Playing) channel.voice->Run();
}

void ChannelTable::StopAll() {
  for (auto it = m_channels.begin(); it != m_channels.end();) {
    // Taken first, because Halt erases effect channels.
    auto next = std::next(it);
    Halt(it->first, it->second);
    it = next;
  }
}

bool ChannelTable::IsPlaying(HCHANNEL id) {
  Channel* channel = Find(id);
  return channel && channel->state == State::Playing;
}

float ChannelTable::GetLength(HCHANNEL id) {
  Channel* channel = Find(id);
  return channel ? float(channel->length) : -1.0f;
}

float ChannelTable::GetPos(HCHANNEL id) {
  Channel* channel = Find(id);
  return channel ? float(channel->voice->Position()) : -1.0f;
}

void ChannelTable::SetPos(HCHANNEL id, float seconds) {
  Channel* channel = Find(id);
  if (channel) channel->voice->Seek(std::clamp(double(seconds), 0.0, channel->length));
}

void ChannelTable::SlideTo(HCHANNEL id, float seconds, int volume, int pan, float pitch) {
  Channel* channel = Find(id);
  if (!channel) return;
  channel->slide.emplace(channel->values, seconds, volume, pan, pitch);
  // A zero-length slide takes effect at once, including a stop at its end.
  if (seconds <= 0.0f) AdvanceSlide(m_channels.find(id), 0.0);
}

bool ChannelTable::IsSliding(HCHANNEL id) {
  Channel* channel = Find(id);
  return channel && channel->slide.has_value();
}

float ChannelTable::GetVolume(HCHANNEL id) {
  Channel* channel = Find(id);
  return channel ? channel->values.volume : -1.0f;
}

void ChannelTable::SetEffectVolume(int volume) {
  m_effectVolume = std::clamp(volume, 0, 100);
  for (auto& [id, channel] : m_channels)
    if (channel.kind == ChannelKind::Effect) Apply(channel);
}

bool ChannelTable::AdvanceSlide(std::map<HCHANNEL, Channel>::iterator it, double dt) {
  Channel& channel = it->second;
  if (!channel.slide) return true;
  channel.values = channel.slide->Advance(dt);
  Apply(channel);
  if (!channel.slide->Done()) return true;
  const bool stop = channel.slide->StopsAtEnd();
  channel.slide.reset();
  if (!stop) return true;
  const bool effect = channel.kind == ChannelKind::Effect;
  Halt(it->first, channel);
  // Halt erases an effect but only stops a stream.
  return !effect;
}

void ChannelTable::Tick(double dt) {
  for (auto it = m_channels.begin(); it != m_channels.end();) {
    auto next = std::next(it);
    it->second.voice->Service();
    // While the output is paused, slides stand still but ends are still settled; when AdvanceSlide
    // has released the channel, there is nothing left to settle.
    if (m_outputPaused || AdvanceSlide(it, dt)) Settle(it);
    it = next;
  }
}

}  // namespace engine::audio
