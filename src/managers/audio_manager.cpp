/*
 * Plays sounds through the engine for the game: effects looked up by name in the resource manager,
 * whose effects-table entries set their volume and lower the music for a while; long effects
 * tracked until they end or fade; one music stream shared from the resource sets, with a timed
 * play, fade and pause cycle; and one voice line at the characters' volume. Screens reach the
 * installed manager through AudioForScreens. Music lowering and the music cycle advance only when
 * UpdateMusic is called each frame, and ended long effects leave the list only when
 * UpdateLongEffects runs.
 */
#include "managers/audio_manager.h"

#include <algorithm>
#include <cmath>

#include "managers/resource_manager.h"
#include "core/program_services.h"
#include "core/screen_services.h"

namespace {

// Without a resource manager this gives 0, the same value as a missing sound, so callers need only
// one check.
HEFFECT FindEffect(const std::string& name) {
  ResourseManager* resources = ResourseManager::Instance();
  return resources ? resources->GetEffect(name.c_str(), 0) : 0;
}

hgeStreamShare ShareStream(const std::string& name) {
  ResourseManager* resources = ResourseManager::Instance();
  return resources ? resources->ShareStream(name.c_str(), 0) : nullptr;
}

// The manager is fetched from GetProgramServices on every call, so one installed or removed later
// is picked up; with none installed each call does nothing.
class ScreenSound : public IScreenSound {
 public:
  void UpdateMusic(float dt) override {
    if (AudioManager* audio = GetProgramServices().audio) audio->UpdateMusic(dt);
  }
  void UpdateAmbient(float dt) override {
    if (AudioManager* audio = GetProgramServices().audio) audio->UpdateAmbient(dt);
  }
  void UpdateLongEffects() override {
    if (AudioManager* audio = GetProgramServices().audio) audio->UpdateLongEffects();
  }
  void FadeOutMusic() override {
    if (AudioManager* audio = GetProgramServices().audio) audio->FadeOutMusic();
  }
  void FadeOutReplic(float seconds) override {
    if (AudioManager* audio = GetProgramServices().audio) audio->FadeOutReplic(seconds);
  }
  void FadeOutAllLongEffects(float seconds) override {
    if (AudioManager* audio = GetProgramServices().audio) audio->FadeOutAllLongEffects(seconds);
  }
};

}  // namespace

IScreenSound& AudioForScreens() {
  static ScreenSound sound;
  return sound;
}

AudioManager::AudioManager(const std::string& ambientFolder,
                           const std::string& environmentalFolder, const std::string& effectsFile)
    : Object("AudioManager"),
      m_defaultAmbientFolder(ambientFolder),
      m_ambientFolder(ambientFolder),
      m_environmentalFolder(environmentalFolder),
      m_effectsFile(effectsFile),
      m_effects(LoadEffectsTable(effectsFile)) {
  if (m_effects.empty())
    m_hge->System_Log("%s", ("not found any effects datum in file: '" + effectsFile + "'.").c_str());
}

// Channels and effects are left to the engine, which outlives the manager; a
// music stream its set has let go of goes with the music's share.
AudioManager::~AudioManager() = default;

// --- effects ---

void AudioManager::LogUndeclaredEffects(const ResourseManager& resources) const {
  for (const auto& [name, data] : m_effects) {
    // An undeclared name is tried as a file when played.
    if (resources.IsGlobalResource(name.c_str()) || m_hge->Resource_EnumFiles(name.c_str()))
      continue;
    m_hge->System_Log("%s line %d: the effect '%s' is neither a resource of the static script "
                      "nor a file.",
                      m_effectsFile.c_str(), data.line, name.c_str());
  }
}

HCHANNEL AudioManager::PlayEffect(const std::string& name, bool loop) {
  return m_effectsMuted ? 0 : StartEffect(name, loop);
}

HCHANNEL AudioManager::StartEffect(const std::string& name, bool loop) {
  const HEFFECT effect = FindEffect(name);
  if (!effect) {
    m_hge->System_Log("%s %s", "Warning: not found sound(PlayEffect): ", name.c_str());
    return 0;
  }
  // A table entry sets the playback volume and lowers the music to its musicVolume for its time.
  // An effect absent from the table plays with Effect_Play's defaults, or at volume 100 when
  // looped.
  const auto entry = m_effects.find(name);
  if (entry != m_effects.end()) {
    LowerMusic(entry->second.musicVolume, entry->second.time);
    return m_hge->Effect_PlayEx(effect, entry->second.volume, 0, 1.0f, loop);
  }
  if (loop) return m_hge->Effect_PlayEx(effect, 100, 0, 1.0f, true);
  return m_hge->Effect_Play(effect);
}

float AudioManager::PlayEffectGetLength(const std::string& name) {
  const HCHANNEL channel = StartEffect(name, false);
  // -1 tells a failed start apart from a sound of zero length.
  return channel ? m_hge->Channel_GetLength(channel) : -1.0f;
}

void AudioManager::StopEffect(HCHANNEL channel) { m_hge->Channel_Stop(channel); }

HCHANNEL AudioManager::PlayLongEffect(const std::string& name) {
  const HCHANNEL channel = StartEffect(name, false);
  // UpdateLongEffects drops the channel once it stops playing, so callers need not unregister it.
  m_longEffects.push_back(channel);
  return channel;
}

void AudioManager::UpdateLongEffects() {
  m_longEffects.erase(std::remove_if(m_longEffects.begin(), m_longEffects.end(),
                                     [this](HCHANNEL c) { return !m_hge->Channel_IsPlaying(c); }),
                      m_longEffects.end());
}

void AudioManager::FadeOutLongEffect(HCHANNEL channel, float time) {
  // Only a channel still tracked and playing is faded; the -2 slide stops it at the end, so it
  // leaves the list at once.
  const auto it = std::find(m_longEffects.begin(), m_longEffects.end(), channel);
  if (it == m_longEffects.end() || !m_hge->Channel_IsPlaying(channel)) return;
  m_hge->Channel_SlideTo(channel, time, -2, -101, -1.0f);
  m_longEffects.erase(it);
}

void AudioManager::FadeOutAllLongEffects(float time) {
  // Channels that already ended are simply dropped; the list is emptied either way.
  for (HCHANNEL channel : m_longEffects)
    if (m_hge->Channel_IsPlaying(channel)) m_hge->Channel_SlideTo(channel, time, -2, -101, -1.0f);
  m_longEffects.clear();
}

// --- music ---

void AudioManager::PlayMusic(const std::string& alias, int volume, float /*number*/, bool loop) {
  // Kept so that, after the restart, a channel equal to the stopped one can be recognised and its
  // leftover fade replaced.
  const HCHANNEL previous = m_musicChannel;
  // Held through the stop: the same music started again takes its stream back
  // from its set (even one the set has let go of meanwhile) and restarts on
  // its channel, not from a new load.
  const hgeStreamShare previousStream = m_musicStreamShare;
  m_musicLowered = false;
  m_musicLoweringTime = -1.0f;
  m_musicAlias = alias;
  // StopMusic also drops the share, which is why previousStream holds one through it.
  if (m_musicStream || m_musicChannel) StopMusic();
  m_musicStreamShare = ShareStream(alias);
  m_musicStream = m_musicStreamShare ? m_musicStreamShare->stream : 0;
  if (!m_musicStream) {
    m_hge->System_Log("%s", ("can't play music with alies: " + alias + ".").c_str());
    m_musicChannel = 0;
    return;
  }
  // -1 means the engine's current stream volume: with HGE_STREAMVOLUME at 70 the music starts at
  // 70.
  if (volume == -1) volume = m_hge->System_GetState(HGE_STREAMVOLUME);
  m_musicChannel = m_hge->Stream_Play(m_musicStream, loop, volume);
  // The same stream restarted: a fade still running on it is replaced.
  if (m_musicChannel && m_musicChannel == previous)
    m_hge->Channel_SlideTo(m_musicChannel, 0.3f, volume, -101, -1.0f);
}

// Adopted music has no alias and no share, so a later StopMusic stops the channel but releases no
// stream of the sets.
void AudioManager::SetMusicChannel(HSTREAM stream, HCHANNEL channel) {
  m_musicLowered = false;
  m_musicLoweringTime = -1.0f;
  m_musicAlias.clear();
  if (m_musicStream || m_musicChannel) StopMusic();
  m_musicStream = stream;
  m_musicChannel = channel;
  if (!stream || !channel) m_hge->System_Log("%s", "can't set music channel.");
}

void AudioManager::StopMusic() {
  if (m_musicChannel) m_hge->Channel_Stop(m_musicChannel);
  m_musicStream = 0;
  m_musicChannel = 0;
  m_musicStreamShare.reset();
}

bool AudioManager::IsMusicPlaying() {
  return m_musicChannel && m_hge->Channel_IsPlaying(m_musicChannel);
}

void AudioManager::SetStreamVolume(int volume) {
  if (m_musicChannel) m_hge->Channel_SlideTo(m_musicChannel, 0.3f, volume, -101, -1.0f);
}

void AudioManager::FadeOutMusic() {
  // Volume -1 fades to silence without stopping, so the channel stays and SetStreamVolume can
  // raise it again.
  if (m_musicChannel) m_hge->Channel_SlideTo(m_musicChannel, 0.5f, -1, -101, -1.0f);
}

void AudioManager::SetMusicPlayData(float playTime, float fadeOutTime, float pauseTime) {
  m_musicPlayTime = playTime;
  m_musicFadeOutTime = fadeOutTime;
  m_musicPauseTime = pauseTime;
  // A playtime of zero or less leaves the timers running as they were; a positive one restarts the
  // cycle in its play phase, with the fade and pause timers disarmed by -1.
  if (playTime > 0.0f) {
    m_playTimer.Reset(playTime);
    m_fadeTimer.Reset(-1.0f);
    m_pauseTimer.Reset(-1.0f);
  }
}

// One timer is armed at a time, and each branch arms the next: play, fade out for
// m_musicFadeOutTime, pause for m_musicPauseTime, then resume fading back to the stream volume.
void AudioManager::UpdateMusic(float dt) {
  if (m_musicChannel) {
    if (m_playTimer.Update(dt)) {
      m_hge->Channel_SlideTo(m_musicChannel, m_musicFadeOutTime, -2, -101, -1.0f);
      m_playTimer.Reset(-1.0f);
      m_fadeTimer.Reset(m_musicFadeOutTime);
    } else if (m_fadeTimer.Update(dt)) {
      m_hge->Channel_Pause(m_musicChannel);
      m_fadeTimer.Reset(-1.0f);
      m_pauseTimer.Reset(m_musicPauseTime);
    } else if (m_pauseTimer.Update(dt)) {
      m_hge->Channel_Resume(m_musicChannel);
      m_hge->Channel_SlideTo(m_musicChannel, m_musicFadeOutTime,
                             m_hge->System_GetState(HGE_STREAMVOLUME), -101, -1.0f);
      m_pauseTimer.Reset(-1.0f);
      // The fade-in time is added to the play phase, so after a resume the music still plays
      // m_musicPlayTime at full volume: play 30 and fade 2 arm 32 s.
      m_playTimer.Reset(m_musicPlayTime + m_musicFadeOutTime);
    }
  }
  // The lowering counts down by frame time; at zero the music slides back to the engine's stream
  // volume.
  if (m_musicLowered) {
    m_musicLoweringTime -= dt;
    if (m_musicLoweringTime <= 0.0f) {
      SetStreamVolume(m_hge->System_GetState(HGE_STREAMVOLUME));
      m_musicLowered = false;
      m_musicLoweringTime = -1.0f;
    }
  }
}

void AudioManager::LowerMusic(int musicVolume, float time) {
  // Only lowers: a level at or above the stream volume is ignored, and so is the time that came
  // with it.
  if (musicVolume >= m_hge->System_GetState(HGE_STREAMVOLUME)) return;
  SetStreamVolume(musicVolume);
  // Overlapping lowerings keep the longer time: 1.5 s left and a new 0.8 s keeps 1.5 s, while the
  // volume becomes the latest one asked for.
  if (time > m_musicLoweringTime) m_musicLoweringTime = time;
  m_musicLowered = true;
}

// --- voice lines ---

float AudioManager::PlayReplic(const std::string& name) {
  // An empty name resumes a paused line instead of starting one; that path returns -1, the same as
  // a failure.
  if (!name.empty()) {
    const HEFFECT effect = FindEffect(name);
    if (effect) {
      // A line still playing is not stopped, only forgotten.
      m_replicChannel = m_hge->Effect_PlayEx(effect, m_charactersVolume, 0, 1.0f, false);
      // The length lets the caller time what follows the line; -1 when nothing started.
      if (m_replicChannel) return m_hge->Channel_GetLength(m_replicChannel);
    }
  } else if (m_replicChannel && m_replicPaused) {
    m_hge->Channel_Resume(m_replicChannel);
    m_replicPaused = false;
  }
  return -1.0f;
}

void AudioManager::PauseReplic() {
  if (!m_replicChannel) return;
  m_hge->Channel_Pause(m_replicChannel);
  m_replicPaused = true;
}

void AudioManager::FadeOutReplic(float time) {
  if (!m_replicChannel) return;
  m_hge->Channel_SlideTo(m_replicChannel, time, -2, -101, -1.0f);
  m_replicChannel = 0;
}

void AudioManager::StopReplic() {
  if (!m_replicChannel) return;
  m_hge->Channel_Stop(m_replicChannel);
  m_replicChannel = 0;
}

void AudioManager::SetCharactersVolume(float volume) {
  // Clamped as a float first: NaN or a huge value has no int.
  if (!(volume > 0.0f)) volume = 0.0f;
  if (volume > 100.0f) volume = 100.0f;
  // Truncates, so 55.9 becomes 55; it applies only to lines started afterwards.
  m_charactersVolume = static_cast<int>(volume);
}
