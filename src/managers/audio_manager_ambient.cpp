// The ambient part of AudioManager: sets read from ini files, one sound a
// section, started on a per-sound schedule of delay, pause and playtime.
#include <algorithm>
#include <cmath>

#include "core/game_files.h"
#include "managers/audio_manager.h"
#include "private_profile.h"
#include "core/string_helpers.h"

namespace {

// value x 100 truncated toward zero; out-of-range values have no int.
int Percent(float value) {
  // 0.5 gives 50 and -0.25 gives -25; NaN gives 0, and the clamp keeps the cast within int range.
  const float scaled = value * 100.0f;
  if (std::isnan(scaled)) return 0;
  return static_cast<int>(std::max(-1.0e6f, std::min(1.0e6f, scaled)));
}

}  // namespace

void AudioManager::LoadAmbient(const std::string& setName, const std::string& folder) {
  m_ambientSetName = setName;
  // An empty folder falls back to the constructor's ambient folder.
  m_ambientFolder = folder.empty() ? m_defaultAmbientFolder : folder;
  // A set name that is itself an existing file is used as the path; otherwise the path is the
  // environmental folder, the name and .ini.
  const std::string iniPath =
      FileExists(setName) ? setName : m_environmentalFolder + setName + ".ini";
  // Read once, as every file is: one that is there but cannot be read says why.
  std::string text, failure;
  bool missing = false;
  if (!ReadGameFile(iniPath, &text, &failure, &missing)) {
    m_hge->System_Log("%s", ("can't find ini file: " + iniPath + "\"." +
                             (missing ? std::string() : " (" + failure + ")"))
                                .c_str());
    return;
  }
  // Each section names one sound and holds its parameters; a repeated section name replaces the
  // sound loaded before it.
  for (const std::string& section : ProfileSectionNames(text)) LoadAmbientSound(section, text);
}

void AudioManager::LoadAmbientSound(const std::string& section, const std::string& iniText) {
  const std::string wav = m_ambientFolder + section + ".wav";
  // The .wav is used when the engine's file listing finds it; otherwise the .ogg path goes
  // straight to Effect_Load.
  const char* found = m_hge->Resource_EnumFiles(wav.c_str());
  const std::string file = found ? wav : m_ambientFolder + section + ".ogg";
  const HEFFECT effect = m_hge->Effect_Load(file.c_str(), 0);
  if (!effect) {
    m_hge->System_Log("%s", ("can't load file: " + file).c_str());
    return;
  }
  AmbientSound sound;
  sound.effect = effect;
  // Pushed in AmbientParam order, which AmbientSound::Read relies on to index params by kVolume
  // and the rest.
  for (int i = 0; i < kAmbientParamCount; ++i) {
    const AmbientParam which = static_cast<AmbientParam>(i);
    const std::string key = AmbientParamKey(which);
    SoundParam param(key, ProfileString(section, key, AmbientParamDefault(which), iniText));
    // A key written without a value reads as if it were absent.
    if (param.Alternatives() == 0) param = SoundParam(key, AmbientParamDefault(which));
    sound.params.push_back(param);
  }
  // A replaced sound would otherwise play on with nothing left to stop it.
  const auto old = m_ambient.find(section);
  if (old != m_ambient.end()) ReleaseAmbientSound(old->second);
  // The map's copy owns the effect handle until ReleaseAmbientSound or UnloadAmbient frees it.
  m_ambient[section] = sound;
}

void AudioManager::ReleaseAmbientSound(AmbientSound& sound) {
  if (sound.channel && m_hge->Channel_IsPlaying(sound.channel)) m_hge->Channel_Stop(sound.channel);
  if (sound.effect) m_hge->Effect_Free(sound.effect);
  sound.channel = 0;
  sound.effect = 0;
}

void AudioManager::PlayAmbient() {
  // Starting a set that is already running does nothing; UnloadAmbient clears the set and marks it
  // stopped again.
  if (!m_ambientStopped) return;
  for (auto& entry : m_ambient) {
    AmbientSound& sound = entry.second;
    // A delay of zero or less starts the sound at once; this read also fixes which delay
    // alternative the sound holds.
    sound.channel = sound.Read(m_hge.operator->(), kDelay) <= 0.0f ? PlayAmbientSound(sound) : 0;
  }
  m_ambientStopped = false;
}

HCHANNEL AudioManager::PlayAmbientSound(AmbientSound& sound) {
  HGE* hge = m_hge.operator->();
  HCHANNEL channel = 0;
  // A looped sound starts at volume 0 and slides up over the fade time, so volume 0.8 and fade 2
  // reach 80 in 2 s; a one-shot starts at its volume.
  if (sound.Read(hge, kLoop) == 1.0f) {
    channel = hge->Effect_PlayEx(sound.effect, 0, Percent(sound.Read(hge, kPan)), 1.0f, true);
    const float fade = sound.Read(hge, kFade);
    const int volume = Percent(sound.Read(hge, kVolume));
    hge->Channel_SlideTo(channel, fade, volume, Percent(sound.Read(hge, kPan)), 1.0f);
  } else {
    const int volume = Percent(sound.Read(hge, kVolume));
    channel = hge->Effect_PlayEx(sound.effect, volume, Percent(sound.Read(hge, kPan)), 1.0f,
                                 false);
  }
  // Only a start that succeeded makes the parameters pick again, so a failed start keeps the same
  // picks for its next try.
  if (channel)
    for (SoundParam& param : sound.params) param.ChooseAgain();
  sound.channel = channel;
  return channel;
}

bool AudioManager::UpdateAmbient(float dt) {
  if (m_ambientStopped) return false;
  HGE* hge = m_hge.operator->();
  for (auto& entry : m_ambient) {
    AmbientSound& sound = entry.second;
    sound.clock += dt;
    // Each sound keeps its own clock, which is reduced by every delay or pause it pays, so
    // overshoot carries over: a pause of 3 reached at 3.2 leaves 0.2.
    if (sound.channel && hge->Channel_IsPlaying(sound.channel)) {
      // A positive playtime is the longest the sound may play, once.
      const float playtime = sound.Read(hge, kPlaytime);
      // The clock still holds what was left after the last delay or pause, so playtime is measured
      // from that point and not from the start of the channel.
      if (playtime > 0.0f && sound.clock >= playtime) {
        hge->Channel_Stop(sound.channel);
        sound.finished = true;
      }
      continue;
    }
    if (sound.finished) continue;
    if (sound.waitingForDelay) {
      const float delay = sound.Read(hge, kDelay);
      if (delay <= sound.clock) {
        sound.clock -= delay;
        sound.waitingForDelay = false;
        PlayAmbientSound(sound);
        sound.pausePending = true;
      }
      continue;
    }
    if (sound.pausePending) {
      const float pause = sound.Read(hge, kPause);
      // Written as a negation so that a NaN pause keeps the sound waiting.
      if (!(pause <= sound.clock)) continue;
      sound.clock -= pause;
      sound.pausePending = false;
    }
    PlayAmbientSound(sound);
    sound.pausePending = true;
  }
  return false;
}

void AudioManager::UnloadAmbient() {
  for (auto& entry : m_ambient) ReleaseAmbientSound(entry.second);
  m_ambient.clear();
  m_ambientStopped = true;
}
