// Placeholder until the OpenAL implementation lands: everything is silent.
#include "sound_system.h"

namespace engine {

struct SoundSystem::Impl {};

SoundSystem::SoundSystem(FileReader, LogSink) : m_impl(std::make_unique<Impl>()) {}
SoundSystem::~SoundSystem() = default;
void SoundSystem::Open(bool, int) {}
void SoundSystem::Close() {}
void SoundSystem::SetFxVolume(int) {}
void SoundSystem::SetMusVolume(int) {}
void SoundSystem::SetStreamVolume(int) {}
HEFFECT SoundSystem::Effect_Load(const char*, std::uint32_t) { return 0; }
void SoundSystem::Effect_Free(HEFFECT) {}
HCHANNEL SoundSystem::Effect_PlayEx(HEFFECT, int, int, float, bool) { return 0; }
HMUSIC SoundSystem::Music_Load(const char*, std::uint32_t) { return 0; }
void SoundSystem::Music_Free(HMUSIC) {}
void SoundSystem::Music_SetAmplification(HMUSIC, int) {}
HSTREAM SoundSystem::Stream_Load(const char*, std::uint32_t) { return 0; }
void SoundSystem::Stream_Free(HSTREAM) {}
HCHANNEL SoundSystem::Stream_Play(HSTREAM, bool, int) { return 0; }
void SoundSystem::Channel_Pause(HCHANNEL) {}
void SoundSystem::Channel_Resume(HCHANNEL) {}
void SoundSystem::Channel_Stop(HCHANNEL) {}
void SoundSystem::Channel_PauseAll() {}
void SoundSystem::Channel_ResumeAll() {}
void SoundSystem::Channel_StopAll() {}
bool SoundSystem::Channel_IsPlaying(HCHANNEL) { return false; }
float SoundSystem::Channel_GetLength(HCHANNEL) { return -1.0f; }
float SoundSystem::Channel_GetPos(HCHANNEL) { return -1.0f; }
void SoundSystem::Channel_SetPos(HCHANNEL, float) {}
void SoundSystem::Channel_SlideTo(HCHANNEL, float, int, int, float) {}
bool SoundSystem::Channel_IsSliding(HCHANNEL) { return false; }

}  // namespace engine
