/*
 * Runs the tick every period on a started thread until the destructor sets the quit flag, wakes
 * the wait and joins the thread.
 */
#include "audio/audio_thread.h"

namespace engine::audio {

AudioThread::AudioThread(std::function<void()> tick, std::chrono::milliseconds period,
                         const ThreadStarter& start)
    : m_tick(std::move(tick)), m_period(period), m_thread(start([this] { Loop(); })) {}

AudioThread::~AudioThread() {
  {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_quit = true;
  }
  m_wake.notify_all();
  m_thread.join();
}

void AudioThread::Loop() {
  std::unique_lock<std::mutex> lock(m_mutex);
  while (!m_quit) {
    // The lock is released during the tick, and this predicate still catches a quit set meanwhile.
    if (m_wake.wait_for(lock, m_period, [this] { return m_quit; })) break;
    lock.unlock();
    m_tick();
    lock.lock();
  }
}

}  // namespace engine::audio
