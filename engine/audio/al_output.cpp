/*
 * Opens an OpenAL output and owns its device and context. OpenDevice takes the system's default
 * playback device, while OpenLoopback fetches the ALC_SOFT_loopback entry points at run time and
 * keeps the render function so Render can mix into memory. Both finish in CreateContext, which
 * makes the new context current and reads back the rate the device settled on.
 */
#include "audio/al_output.h"

#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>

#include "audio/quiet_backends.h"

namespace engine::audio {
namespace {

ALCdevice* Device(void* device) { return static_cast<ALCdevice*>(device); }

}  // namespace

std::unique_ptr<AlOutput> AlOutput::OpenDevice(int sampleRate, std::string& error) {
  QuietSoundBackends();
  std::unique_ptr<AlOutput> output(new AlOutput());
  output->m_device = alcOpenDevice(nullptr);
  if (!output->m_device) {
    error = "no audio device";
    return nullptr;
  }
  // A trailing zero ends the attribute list; the device need not honour the frequency, which is
  // why CreateContext reads it back.
  const ALCint attributes[] = {ALC_FREQUENCY, sampleRate, 0};
  // On failure the returned null drops output, whose destructor closes the device already opened.
  if (!output->CreateContext(attributes, error)) return nullptr;
  return output;
}

std::unique_ptr<AlOutput> AlOutput::OpenLoopback(int sampleRate, std::string& error) {
  QuietSoundBackends();
  if (!alcIsExtensionPresent(nullptr, "ALC_SOFT_loopback")) {
    error = "no loopback device";
    return nullptr;
  }
  // Extension functions are looked up by name; if either is missing the result is the same failure
  // as an absent extension.
  auto open = reinterpret_cast<LPALCLOOPBACKOPENDEVICESOFT>(
      alcGetProcAddress(nullptr, "alcLoopbackOpenDeviceSOFT"));
  auto render = reinterpret_cast<LPALCRENDERSAMPLESSOFT>(
      alcGetProcAddress(nullptr, "alcRenderSamplesSOFT"));
  if (!open || !render) {
    error = "no loopback device";
    return nullptr;
  }
  std::unique_ptr<AlOutput> output(new AlOutput());
  output->m_device = open(nullptr);
  if (!output->m_device) {
    error = "cannot open the loopback device";
    return nullptr;
  }
  // Kept under the header's own function type; Render casts it back to the extension's type before
  // calling it.
  output->m_render = reinterpret_cast<RenderFn>(render);
  const ALCint attributes[] = {ALC_FORMAT_CHANNELS_SOFT, ALC_STEREO_SOFT,
                               ALC_FORMAT_TYPE_SOFT, ALC_FLOAT_SOFT,
                               ALC_FREQUENCY, sampleRate, 0};
  if (!output->CreateContext(attributes, error)) return nullptr;
  return output;
}

bool AlOutput::CreateContext(const int* attributes, std::string& error) {
  m_context = alcCreateContext(Device(m_device), attributes);
  if (!m_context || !alcMakeContextCurrent(static_cast<ALCcontext*>(m_context))) {
    error = "cannot create an audio context";
    return false;
  }
  ALCint rate = 0;
  alcGetIntegerv(Device(m_device), ALC_FREQUENCY, 1, &rate);
  m_sampleRate = rate;
  return true;
}

AlOutput::~AlOutput() {
  auto* context = static_cast<ALCcontext*>(m_context);
  if (context) {
    // Unset first when current, so no current context is left naming a destroyed one; the context
    // goes before the device it belongs to.
    if (alcGetCurrentContext() == context) alcMakeContextCurrent(nullptr);
    alcDestroyContext(context);
  }
  if (m_device) alcCloseDevice(Device(m_device));
}

void AlOutput::MakeCurrent() {
  auto* context = static_cast<ALCcontext*>(m_context);
  if (alcGetCurrentContext() != context) alcMakeContextCurrent(context);
}

void AlOutput::Render(float* stereo, int frames) {
  // Does nothing for outputs from OpenDevice, where m_render stays null, and for zero or negative
  // frame counts.
  if (m_render && frames > 0)
    reinterpret_cast<LPALCRENDERSAMPLESSOFT>(m_render)(Device(m_device), stereo, frames);
}

}  // namespace engine::audio
