// The OpenAL device and context sounds play on: the system's default output,
// or the loopback device that renders into memory only when asked (tests).
#pragma once

#include <memory>
#include <string>

namespace engine::audio {

class AlOutput {
 public:
  static std::unique_ptr<AlOutput> OpenDevice(int sampleRate, std::string& error);
  static std::unique_ptr<AlOutput> OpenLoopback(int sampleRate, std::string& error);
  ~AlOutput();
  AlOutput(const AlOutput&) = delete;
  AlOutput& operator=(const AlOutput&) = delete;

  // The context is process-wide state in OpenAL: callers hold the sound lock.
  void MakeCurrent();
  int SampleRate() const { return m_sampleRate; }
  // Loopback only: mixes frames of interleaved stereo floats.
  void Render(float* stereo, int frames);

 private:
  using RenderFn = void (*)(void* device, void* buffer, int frames);
  AlOutput() = default;
  bool CreateContext(const int* attributes, std::string& error);

  void* m_device = nullptr;   // ALCdevice*
  void* m_context = nullptr;  // ALCcontext*
  RenderFn m_render = nullptr;
  int m_sampleRate = 0;
};

}  // namespace engine::audio
