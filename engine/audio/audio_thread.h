// Runs the sound system's regular work (stream refills, slides) on its own
// thread with a short tick, so music and fades keep time through long
// loading frames on the main thread.
#pragma once

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

#include "thread_start.h"

namespace engine::audio {

class AudioThread {
 public:
  // Throws when the thread cannot be started.
  AudioThread(std::function<void()> tick, std::chrono::milliseconds period,
              const ThreadStarter& start = StartThread);
  ~AudioThread();  // stops and joins; the tick must not be running under a lock the caller holds
  AudioThread(const AudioThread&) = delete;
  AudioThread& operator=(const AudioThread&) = delete;

 private:
  void Loop();

  std::function<void()> m_tick;
  std::chrono::milliseconds m_period;
  std::mutex m_mutex;
  std::condition_variable m_wake;
  bool m_quit = false;
  std::thread m_thread;
};

}  // namespace engine::audio
