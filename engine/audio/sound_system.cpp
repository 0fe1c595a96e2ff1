// The sound system: one lock over the sound library, the channel table and
// the OpenAL output, shared by the main thread and the audio thread.
#include "audio/sound_system.h"

#include "audio/al_effect_voice.h"
#include "audio/al_output.h"
#include "audio/al_stream_voice.h"
#include "audio/audio_thread.h"
#include "audio/channel_table.h"
#include "audio/clock_voice.h"
#include "audio/output_clock.h"
#include "audio/quiet_backends.h"
#include "audio/sound_library.h"

#include <algorithm>
#include <cmath>
#include <condition_variable>
#include <exception>
#include <mutex>
#include <stdexcept>
#include <string>
#include <system_error>
#include <thread>

namespace engine {

namespace {

constexpr std::chrono::milliseconds kTick{10};

// OpenAL's current context is process-wide, so every sound system shares
// one lock and makes its own context current inside it.
std::mutex& SoundMutex() {
  static std::mutex mutex;
  return mutex;
}

// Signalled under SoundMutex when a device has finished opening.
std::condition_variable& DeviceOpened() {
  static std::condition_variable opened;
  return opened;
}

}  // namespace

struct SoundSystem::Impl {
  FileReader reader;
  LogSink log;
  ThreadStarter startThread;
  audio::HandleCounter handles;
  audio::SoundLibrary library{handles};
  audio::ChannelTable channels;
  std::unique_ptr<audio::OutputClock> clock = std::make_unique<audio::SteadyOutputClock>();
  audio::ManualOutputClock* manualClock = nullptr;
  std::unique_ptr<audio::AlOutput> output;
  std::unique_ptr<audio::AudioThread> thread;
  // Opening a device takes tens of milliseconds (the library clears its
  // mixing memory), so it runs beside the window's creation; every use of
  // the system waits for it.
  std::thread opener;
  bool opening = false;  // under SoundMutex
  double lastTick = 0.0;
  double renderedSeconds = 0.0;
  bool loggedNoVoice = false;

  // Holds the sound lock with this system's context current, once its
  // device is open.
  struct Guard {
    explicit Guard(Impl& impl) : lock(SoundMutex()) {
      DeviceOpened().wait(lock, [&impl] { return !impl.opening; });
      if (impl.output) impl.output->MakeCurrent();
    }
    std::unique_lock<std::mutex> lock;
  };

  void Log(const std::string& line) {
    if (log) log(line);
  }

  audio::SoundBytes ReadBytes(const char* filename, std::uint32_t size) {
    if (!filename) return nullptr;
    auto bytes = std::make_shared<std::vector<std::uint8_t>>();
    if (size != 0) {
      auto* data = reinterpret_cast<const std::uint8_t*>(filename);
      bytes->assign(data, data + size);
    } else if (!reader || !reader(filename, *bytes)) {
      return nullptr;
    }
    return bytes;
  }

  // Reads the bytes and has add make a handle of them; logs when there is
  // none. Reading and add's preparation run outside the sound lock, so the
  // audio thread goes on refilling music meanwhile; add takes the lock itself.
  template <typename Add>
  std::uint32_t Load(const char* what, const char* filename, std::uint32_t size, Add add) {
    audio::SoundBytes bytes = ReadBytes(filename, size);
    std::uint32_t handle = bytes ? add(std::move(bytes)) : 0;
    if (!handle) {
      Guard guard(*this);
      std::string name = size != 0 ? "from memory" : filename ? filename : "";
      Log(std::string("Sound: can't load ") + what + " " + name);
    }
    return handle;
  }

  // Sets opening false, whatever the open gave: everything waiting on it
  // goes on.
  void OpenDevice(int rate) {
    // The lock keeps the context switch inside the open from meeting
    // another system's work.
    std::unique_lock<std::mutex> lock(SoundMutex());
    std::string error;
    output = audio::AlOutput::OpenDevice(rate, error);
    if (!output) Log("Sound: " + error + "; the game runs without sound.");
    opening = false;
    lock.unlock();
    DeviceOpened().notify_all();
  }

  void Tick() {
    double now = clock->Now();
    double dt = now - lastTick;
    lastTick = now;
    channels.Tick(dt);
  }

  void Shutdown() {
    channels.Clear();
    library.DropBuffers();
    output.reset();
  }

  std::unique_ptr<audio::Voice> EffectVoice(audio::EffectSound& effect, bool loop) {
    if (!output) return std::make_unique<audio::ClockVoice>(*clock, effect.Length(), loop);
    const audio::AlBuffer* buffer = library.EffectBuffer(effect);
    if (!buffer) return nullptr;
    return audio::AlEffectVoice::Create(*buffer, effect.channels == 1, effect.rate, effect.frames, loop);
  }

  std::unique_ptr<audio::Voice> StreamVoice(const audio::StreamSound& stream, bool loop) {
    if (output) {
      if (auto voice = audio::AlStreamVoice::Create(stream.bytes, loop)) return voice;
      Log("Sound: no free voice for a stream; it plays silent.");
    }
    return std::make_unique<audio::ClockVoice>(*clock, stream.length, loop);
  }
};

// Until Open the system runs silent, so sounds loaded and played before the
// engine starts behave as they will later. Without an audio thread it stays
// closed until Open starts one.
SoundSystem::SoundSystem(FileReader reader, LogSink log, ThreadStarter start)
    : m_impl(std::make_unique<Impl>()) {
  m_impl->reader = std::move(reader);
  m_impl->log = std::move(log);
  m_impl->startThread = std::move(start);
  try {
    Open(false, 0);
  } catch (const std::exception& e) {
    Impl::Guard guard(*m_impl);
    m_impl->Log(std::string("Sound: ") + e.what() + "; it is started again when the sound opens.");
  }
}

SoundSystem::~SoundSystem() { Close(); }

void SoundSystem::Open(bool useSound, int sampleRate) {
  Close();
  Impl* impl = m_impl.get();
  {
    Impl::Guard guard(*m_impl);
    m_impl->clock = std::make_unique<audio::SteadyOutputClock>();
    m_impl->manualClock = nullptr;
    m_impl->lastTick = 0.0;
    m_impl->opening = useSound;
  }
  if (useSound) {
    audio::QuietSoundBackends();  // it sets the environment, which only this thread may do
    const int rate = sampleRate > 0 ? sampleRate : 44100;
    try {
      m_impl->opener = m_impl->startThread([impl, rate] { impl->OpenDevice(rate); });
    } catch (const std::exception& e) {
      // Opening is set: without its thread the device opens here, or every
      // later call (the close of a failed start too) would wait for ever.
      {
        std::lock_guard<std::mutex> lock(SoundMutex());
        impl->Log(std::string("Sound: no thread to open the device on (") + e.what() +
                  "); it opens now.");
      }
      impl->OpenDevice(rate);
    }
  }
  try {
    m_impl->thread = std::make_unique<audio::AudioThread>(
        [impl] {
          Impl::Guard guard(*impl);
          impl->Tick();
        },
        kTick, m_impl->startThread);
  } catch (const std::system_error& e) {
    Close();
    throw std::runtime_error(std::string("the audio thread could not start (") + e.what() + ")");
  } catch (...) {
    Close();
    throw;
  }
}

void SoundSystem::OpenManual(bool loopback, int sampleRate) {
  Close();
  Impl::Guard guard(*m_impl);
  auto clock = std::make_unique<audio::ManualOutputClock>();
  m_impl->manualClock = clock.get();
  m_impl->clock = std::move(clock);
  m_impl->lastTick = 0.0;
  m_impl->renderedSeconds = 0.0;
  if (loopback) {
    std::string error;
    m_impl->output = audio::AlOutput::OpenLoopback(sampleRate > 0 ? sampleRate : 44100, error);
    if (!m_impl->output) m_impl->Log("Sound: " + error + "; the game runs without sound.");
  }
}

std::vector<float> SoundSystem::Advance(float seconds) {
  Impl::Guard guard(*m_impl);
  std::vector<float> rendered;
  if (!m_impl->manualClock) return rendered;
  const double step = std::chrono::duration<double>(kTick).count();
  for (double left = seconds; left > 1e-9; left -= step) {
    const double dt = std::min(step, left);
    if (m_impl->output) {
      const double rate = m_impl->output->SampleRate();
      const auto done = std::llround(m_impl->renderedSeconds * rate);
      const auto target = std::llround((m_impl->renderedSeconds + dt) * rate);
      const auto frames = int(target - done);
      const std::size_t at = rendered.size();
      rendered.resize(at + std::size_t(frames) * 2);
      m_impl->output->Render(rendered.data() + at, frames);
      m_impl->renderedSeconds += dt;
    }
    m_impl->manualClock->Advance(dt);
    m_impl->Tick();
  }
  return rendered;
}

void SoundSystem::Close() {
  m_impl->thread.reset();  // outside the lock: its tick takes it
  if (m_impl->opener.joinable()) m_impl->opener.join();
  Impl::Guard guard(*m_impl);
  m_impl->Shutdown();
}

bool SoundSystem::IsSilent() {
  Impl::Guard guard(*m_impl);
  return !m_impl->output;
}

void SoundSystem::SetFxVolume(int volume) {
  Impl::Guard guard(*m_impl);
  m_impl->channels.SetEffectVolume(volume);
}

// Tracker music, the only thing it would apply to, is never played.
void SoundSystem::SetMusVolume(int) {}

// Callers pass the stream volume as each stream's own volume; applying it
// here as well would count it twice.
void SoundSystem::SetStreamVolume(int) {}

HEFFECT SoundSystem::Effect_Load(const char* filename, std::uint32_t size) {
  Impl& impl = *m_impl;
  return impl.Load("effect", filename, size, [&impl](audio::SoundBytes bytes) -> HEFFECT {
    // Decoded now, not at the first play in the middle of a scene; outside
    // the lock, once it is known whether a device took the open.
    bool decode = false;
    {
      Impl::Guard guard(impl);
      decode = impl.output != nullptr;
    }
    audio::EffectSound effect;
    audio::DecodedSound decoded;
    if (!audio::SoundLibrary::PrepareEffect(std::move(bytes), effect, decode ? &decoded : nullptr))
      return 0;
    Impl::Guard guard(impl);
    if (decode && impl.output) {
      effect.buffer = audio::AlBuffer::Create(decoded);
      if (!effect.buffer) return 0;
    }
    return impl.library.AddEffect(std::move(effect));
  });
}

void SoundSystem::Effect_Free(HEFFECT eff) {
  Impl::Guard guard(*m_impl);
  m_impl->channels.RemoveOwnedBy(audio::ChannelKind::Effect, eff);
  m_impl->library.FreeEffect(eff);
}

HCHANNEL SoundSystem::Effect_PlayEx(HEFFECT eff, int volume, int pan, float pitch, bool loop) {
  Impl::Guard guard(*m_impl);
  audio::EffectSound* effect = m_impl->library.Effect(eff);
  if (!effect) return 0;
  auto voice = m_impl->EffectVoice(*effect, loop);
  if (!voice) {
    if (!m_impl->loggedNoVoice) m_impl->Log("Sound: no free voice; an effect was not played.");
    m_impl->loggedNoVoice = true;
    return 0;
  }
  audio::SlideValues values{float(std::clamp(volume, 0, 100)), float(std::clamp(pan, -100, 100)),
                     pitch > 0.0f ? pitch : 1.0f};
  HCHANNEL channel = m_impl->handles.Next();
  m_impl->channels.Start(channel, audio::ChannelKind::Effect, eff, std::move(voice), effect->Length(),
                         values);
  return channel;
}

HMUSIC SoundSystem::Music_Load(const char* filename, std::uint32_t size) {
  Impl& impl = *m_impl;
  return impl.Load("music", filename, size, [&impl](audio::SoundBytes bytes) {
    Impl::Guard guard(impl);
    return impl.library.AddMusic(std::move(bytes));
  });
}

void SoundSystem::Music_Free(HMUSIC mus) {
  Impl::Guard guard(*m_impl);
  m_impl->library.FreeMusic(mus);
}

void SoundSystem::Music_SetAmplification(HMUSIC music, int ampl) {
  Impl::Guard guard(*m_impl);
  if (audio::MusicModule* module = m_impl->library.Music(music))
    module->amplification = std::clamp(ampl, 0, 100);
}

HSTREAM SoundSystem::Stream_Load(const char* filename, std::uint32_t size) {
  Impl& impl = *m_impl;
  return impl.Load("stream", filename, size, [&impl](audio::SoundBytes bytes) -> HSTREAM {
    audio::StreamSound stream;
    if (!audio::SoundLibrary::PrepareStream(std::move(bytes), stream)) return 0;
    Impl::Guard guard(impl);
    return impl.library.AddStream(std::move(stream));
  });
}

void SoundSystem::Stream_Free(HSTREAM stream) {
  Impl::Guard guard(*m_impl);
  if (audio::StreamSound* sound = m_impl->library.Stream(stream)) {
    m_impl->channels.Remove(sound->channel);
    m_impl->library.FreeStream(stream);
  }
}

HCHANNEL SoundSystem::Stream_Play(HSTREAM stream, bool loop, int volume) {
  Impl::Guard guard(*m_impl);
  audio::StreamSound* sound = m_impl->library.Stream(stream);
  if (!sound) return 0;
  if (!sound->channel) sound->channel = m_impl->handles.Next();
  audio::SlideValues values{float(std::clamp(volume, 0, 100)), 0.0f, 1.0f};
  m_impl->channels.Remove(sound->channel);  // its source goes before the new one is made
  m_impl->channels.Start(sound->channel, audio::ChannelKind::Stream, stream,
                         m_impl->StreamVoice(*sound, loop), sound->length, values);
  return sound->channel;
}

void SoundSystem::Channel_Pause(HCHANNEL chn) {
  Impl::Guard guard(*m_impl);
  m_impl->channels.Pause(chn);
}

void SoundSystem::Channel_Resume(HCHANNEL chn) {
  Impl::Guard guard(*m_impl);
  m_impl->channels.Resume(chn);
}

void SoundSystem::Channel_Stop(HCHANNEL chn) {
  Impl::Guard guard(*m_impl);
  m_impl->channels.Stop(chn);
}

void SoundSystem::Channel_PauseAll() {
  Impl::Guard guard(*m_impl);
  m_impl->channels.PauseAll();
}

void SoundSystem::Channel_ResumeAll() {
  Impl::Guard guard(*m_impl);
  m_impl->channels.ResumeAll();
}

void SoundSystem::Channel_StopAll() {
  Impl::Guard guard(*m_impl);
  m_impl->channels.StopAll();
}

bool SoundSystem::Channel_IsPlaying(HCHANNEL chn) {
  Impl::Guard guard(*m_impl);
  return m_impl->channels.IsPlaying(chn);
}

float SoundSystem::Channel_GetLength(HCHANNEL chn) {
  Impl::Guard guard(*m_impl);
  return m_impl->channels.GetLength(chn);
}

float SoundSystem::Channel_GetPos(HCHANNEL chn) {
  Impl::Guard guard(*m_impl);
  return m_impl->channels.GetPos(chn);
}

void SoundSystem::Channel_SetPos(HCHANNEL chn, float seconds) {
  Impl::Guard guard(*m_impl);
  m_impl->channels.SetPos(chn, seconds);
}

void SoundSystem::Channel_SlideTo(HCHANNEL channel, float time, int volume, int pan,
                                  float pitch) {
  Impl::Guard guard(*m_impl);
  m_impl->channels.SlideTo(channel, time, volume, pan, pitch);
}

bool SoundSystem::Channel_IsSliding(HCHANNEL channel) {
  Impl::Guard guard(*m_impl);
  return m_impl->channels.IsSliding(channel);
}

float SoundSystem::Channel_GetVolume(HCHANNEL chn) {
  Impl::Guard guard(*m_impl);
  return m_impl->channels.GetVolume(chn);
}

}  // namespace engine
