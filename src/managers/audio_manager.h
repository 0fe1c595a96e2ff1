// AudioManager: effects by resource name with per-effect volumes and music
// lowering, long effects, one music stream by alias with a play/fade/pause
// cycle, one voice line ("replic"), and the ambient sound sets.
//
// Channel fades pass pan -101 and pitch -1 (unchanged); volume -2 fades out
// and stops, after which the channel is forgotten; only FadeOutMusic passes -1
// and keeps the channel.
#pragma once

#include <hge.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "hge_engine_ref.h"
#include "managers/ambient_sound.h"
#include "managers/effects_table.h"
#include "managers/screen_timer.h"
#include "core/object.h"

class IScreenSound;
class ResourseManager;
struct LoadedStream;

class AudioManager : public Object {
 public:
  // Loads the effects table; throws crush_exception when it is unreadable or
  // malformed.
  AudioManager(const std::string& ambientFolder, const std::string& environmentalFolder,
               const std::string& effectsFile);
  ~AudioManager() override;

  // --- effects ---
  HCHANNEL PlayEffect(const std::string& name, bool loop);
  float PlayEffectGetLength(const std::string& name);
  void StopEffect(HCHANNEL channel);
  HCHANNEL PlayLongEffect(const std::string& name);
  void UpdateLongEffects();
  void FadeOutLongEffect(HCHANNEL channel, float time);
  void FadeOutAllLongEffects(float time);
  // While set, PlayEffect plays nothing (a location finishing its animations).
  void SetEffectsMuted(bool muted) { m_effectsMuted = muted; }
  bool AreEffectsMuted() const { return m_effectsMuted; }

  // Logs each effect of the table that is neither declared by the static
  // resources nor a file, with its line: it could never play.
  void LogUndeclaredEffects(const ResourseManager& resources) const;

  // --- music ---
  void PlayMusic(const std::string& alias, int volume, float number, bool loop);
  void SetMusicChannel(HSTREAM stream, HCHANNEL channel);
  void StopMusic();
  const std::string& GetMusicName() const { return m_musicAlias; }
  bool IsMusicPlaying();
  void SetStreamVolume(int volume);
  void FadeOutMusic();
  void SetMusicPlayData(float playTime, float fadeOutTime, float pauseTime);
  void UpdateMusic(float dt);
  void LowerMusic(int musicVolume, float time);

  // --- voice lines ---
  float PlayReplic(const std::string& name);
  void PauseReplic();
  void FadeOutReplic(float time);
  void StopReplic();
  void SetCharactersVolume(float volume);
  int GetCharactersVolume() const { return m_charactersVolume; }

  // --- ambient sets ---
  void LoadAmbient(const std::string& setName, const std::string& folder);
  void PlayAmbient();
  bool UpdateAmbient(float dt);
  void UnloadAmbient();
  bool IsAmbientStopped() const { return m_ambientStopped; }
  const std::map<std::string, AmbientSound>& GetAmbientSounds() const { return m_ambient; }

  // Read-outs of the state (the script interface and tests).
  HCHANNEL GetMusicChannel() const { return m_musicChannel; }
  HSTREAM GetMusicStream() const { return m_musicStream; }
  bool IsMusicLowered() const { return m_musicLowered; }
  HCHANNEL GetReplicChannel() const { return m_replicChannel; }
  const std::vector<HCHANNEL>& GetLongEffects() const { return m_longEffects; }
  const EffectsTable& GetEffectsTable() const { return m_effects; }

 private:
  // PlayEffect without the mute; none when the sound is missing.
  HCHANNEL StartEffect(const std::string& name, bool loop);
  HCHANNEL PlayAmbientSound(AmbientSound& sound);
  void LoadAmbientSound(const std::string& section, const std::string& iniText);
  void ReleaseAmbientSound(AmbientSound& sound);

  hgeEngineRef m_hge;

  std::string m_defaultAmbientFolder;
  std::string m_ambientFolder;
  std::string m_environmentalFolder;
  std::string m_ambientSetName;
  std::map<std::string, AmbientSound> m_ambient;
  bool m_ambientStopped = true;

  HSTREAM m_musicStream = 0;
  // The music's own share of a stream from the resource sets, so that a purge
  // or a script change does not stop it; none for adopted music.
  std::shared_ptr<const LoadedStream> m_musicStreamShare;
  HCHANNEL m_musicChannel = 0;
  bool m_musicLowered = false;
  float m_musicLoweringTime = -1.0f;
  std::string m_musicAlias;
  float m_musicPlayTime = -1.0f;
  float m_musicFadeOutTime = -1.0f;
  float m_musicPauseTime = -1.0f;
  AScreenTimer m_playTimer{-1.0f};
  AScreenTimer m_fadeTimer{-1.0f};
  AScreenTimer m_pauseTimer{-1.0f};

  std::string m_effectsFile;
  EffectsTable m_effects;
  HCHANNEL m_replicChannel = 0;
  bool m_replicPaused = false;
  int m_charactersVolume = 100;
  std::vector<HCHANNEL> m_longEffects;
  bool m_effectsMuted = false;
};

// The sound manager as screens drive it: the installed manager, or nothing
// while none is installed.
IScreenSound& AudioForScreens();
