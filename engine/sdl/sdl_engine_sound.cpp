// The sound calls of the SDL engine go to its SoundSystem one to one.
#include "sdl/sdl_engine.h"

namespace engine {

// Every call here passes its arguments to m_sound unchanged and returns its result unchanged.
HEFFECT SdlEngine::Effect_Load(const char* filename, std::uint32_t size) {
  return m_sound->Effect_Load(filename, size);
}
void SdlEngine::Effect_Free(HEFFECT eff) { m_sound->Effect_Free(eff); }
// Plays at volume 100, pan 0 and pitch 1.0 without looping, through the same Effect_PlayEx call as
// the full form.
HCHANNEL SdlEngine::Effect_Play(HEFFECT eff) {
  return m_sound->Effect_PlayEx(eff, 100, 0, 1.0f, false);
}
HCHANNEL SdlEngine::Effect_PlayEx(HEFFECT eff, int volume, int pan, float pitch, bool loop) {
  return m_sound->Effect_PlayEx(eff, volume, pan, pitch, loop);
}
HMUSIC SdlEngine::Music_Load(const char* filename, std::uint32_t size) {
  return m_sound->Music_Load(filename, size);
}
void SdlEngine::Music_Free(HMUSIC mus) { m_sound->Music_Free(mus); }
void SdlEngine::Music_SetAmplification(HMUSIC music, int ampl) {
  m_sound->Music_SetAmplification(music, ampl);
}
HSTREAM SdlEngine::Stream_Load(const char* filename, std::uint32_t size) {
  return m_sound->Stream_Load(filename, size);
}
void SdlEngine::Stream_Free(HSTREAM stream) { m_sound->Stream_Free(stream); }
// Here loop comes before volume, unlike Effect_PlayEx, and the order is kept when passing on.
HCHANNEL SdlEngine::Stream_Play(HSTREAM stream, bool loop, int volume) {
  return m_sound->Stream_Play(stream, loop, volume);
}
void SdlEngine::Channel_Pause(HCHANNEL chn) { m_sound->Channel_Pause(chn); }
void SdlEngine::Channel_Resume(HCHANNEL chn) { m_sound->Channel_Resume(chn); }
void SdlEngine::Channel_Stop(HCHANNEL chn) { m_sound->Channel_Stop(chn); }
// These three calls act on every channel at once rather than on a handle.
void SdlEngine::Channel_PauseAll() { m_sound->Channel_PauseAll(); }
void SdlEngine::Channel_ResumeAll() { m_sound->Channel_ResumeAll(); }
void SdlEngine::Channel_StopAll() { m_sound->Channel_StopAll(); }
bool SdlEngine::Channel_IsPlaying(HCHANNEL chn) { return m_sound->Channel_IsPlaying(chn); }
float SdlEngine::Channel_GetLength(HCHANNEL chn) { return m_sound->Channel_GetLength(chn); }
float SdlEngine::Channel_GetPos(HCHANNEL chn) { return m_sound->Channel_GetPos(chn); }
void SdlEngine::Channel_SetPos(HCHANNEL chn, float seconds) {
  m_sound->Channel_SetPos(chn, seconds);
}
void SdlEngine::Channel_SlideTo(HCHANNEL channel, float time, int volume, int pan,
                                float pitch) {
  m_sound->Channel_SlideTo(channel, time, volume, pan, pitch);
}
bool SdlEngine::Channel_IsSliding(HCHANNEL channel) {
  return m_sound->Channel_IsSliding(channel);
}

}  // namespace engine
