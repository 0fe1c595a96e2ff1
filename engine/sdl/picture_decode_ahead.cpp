/*
 * Runs one worker thread, started by the first Request, that takes jobs off a queue guarded by one
 * mutex and decodes each with the given decoder outside the lock. Finished pictures gather in
 * m_decoded until TakeDecoded swaps them out. Wait lets the loading thread either take a
 * still-queued job and decode it itself, or block on m_finished until the worker moves off that
 * name. A counter raised by Clear is read before each decode and checked after it, so a result
 * whose decode overlapped a Clear is dropped instead of handed back.
 */
#include "sdl/picture_decode_ahead.h"

#include <SDL_thread.h>

#include <algorithm>
#include <system_error>
#include <utility>

namespace engine {

PictureDecodeAhead::PictureDecodeAhead(Decoder decode, ThreadStarter start, Log log)
    : m_decode(std::move(decode)), m_start(std::move(start)), m_log(std::move(log)) {}

PictureDecodeAhead::~PictureDecodeAhead() {
  {
    std::lock_guard<std::mutex> lock(m_mutex);
    // m_stop is set under the lock so the worker's wait predicate sees it. The join below waits
    // for a decode in progress, whose result Run then drops because m_stop is set.
    m_stop = true;
    m_queue.clear();
  }
  m_wake.notify_all();
  if (m_worker.joinable()) m_worker.join();
}

void PictureDecodeAhead::Request(std::string name, std::vector<unsigned char> bytes, bool pad) {
  {
    std::lock_guard<std::mutex> lock(m_mutex);
    // The thread is started while the lock is held, so two concurrent first Requests cannot both
    // start one.
    if (!m_worker.joinable()) {
      try {
        m_worker = m_start([this] {
          Run();
          // SDL keeps an error text per thread that failed a call (a picture
          // SDL_image could not read); only SDL's own threads free it at their end.
          SDL_TLSCleanup();
        });
      } catch (const std::system_error& e) {
        if (m_log && !m_noWorkerLogged)
          m_log(std::string("Textures: the thread that decodes pictures ahead could not start (") +
                e.what() + "); they are decoded as they load.");
        m_noWorkerLogged = true;
        // Nothing is queued when no worker exists, since nothing would take the job; a later
        // Request tries to start the worker again.
        return;
      }
    }
    m_queue.push_back({std::move(name), std::move(bytes), pad});
  }
  m_wake.notify_one();
}

bool PictureDecodeAhead::Pending(const std::string& name) {
  std::lock_guard<std::mutex> lock(m_mutex);
  if (m_decoding == name) return true;
  return std::any_of(m_queue.begin(), m_queue.end(),
                     [&](const Job& job) { return job.name == name; });
}

void PictureDecodeAhead::Wait(const std::string& name) {
  std::unique_lock<std::mutex> lock(m_mutex);
  const auto queued = std::find_if(m_queue.begin(), m_queue.end(),
                                   [&](const Job& job) { return job.name == name; });
  if (queued != m_queue.end()) {
    Job job = std::move(*queued);
    m_queue.erase(queued);
    // Read before unlocking: a Clear while this thread decodes changes the counter, and the result
    // is then dropped.
    const std::uint64_t clears = m_clears;
    lock.unlock();
    Decoded decoded = DecodeJob(std::move(job));
    lock.lock();
    if (clears == m_clears) m_decoded.push_back(std::move(decoded));
    return;
  }
  // Reached when the worker already holds the job or the name is unknown; for an unknown name the
  // predicate is true at once and this returns without waiting.
  m_finished.wait(lock, [&] { return m_decoding != name; });
}

std::vector<PictureDecodeAhead::Decoded> PictureDecodeAhead::TakeDecoded() {
  std::lock_guard<std::mutex> lock(m_mutex);
  std::vector<Decoded> decoded;
  decoded.swap(m_decoded);
  return decoded;
}

void PictureDecodeAhead::Clear() {
  std::lock_guard<std::mutex> lock(m_mutex);
  m_queue.clear();
  m_decoded.clear();
  ++m_clears;
}

PictureDecodeAhead::Decoded PictureDecodeAhead::DecodeJob(Job job) const {
  Decoded decoded;
  decoded.image = m_decode(job.bytes.data(), job.bytes.size(), job.name, job.pad);
  decoded.name = std::move(job.name);
  decoded.pad = job.pad;
  return decoded;
}

void PictureDecodeAhead::Run() {
  std::unique_lock<std::mutex> lock(m_mutex);
  for (;;) {
    m_wake.wait(lock, [this] { return m_stop || !m_queue.empty(); });
    if (m_stop) return;
    Job job = std::move(m_queue.front());
    m_queue.pop_front();
    m_decoding = job.name;
    const std::uint64_t clears = m_clears;
    lock.unlock();
    Decoded decoded = DecodeJob(std::move(job));
    lock.lock();
    // Besides a Clear, a stop from the destructor also drops the picture that was being decoded.
    if (clears == m_clears && !m_stop) m_decoded.push_back(std::move(decoded));
    m_decoding.clear();
    // notify_all, because several threads may be in Wait for different names.
    m_finished.notify_all();
  }
}

}  // namespace engine
