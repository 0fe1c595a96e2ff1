// Pictures decoded on a worker thread before anything asks for them: a
// screen change asks for the next screen's pictures as the old screen fades
// out, and the load then takes them over decoded.
#pragma once

#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "sdl/image_decode.h"
#include "thread_start.h"

namespace engine {

class PictureDecodeAhead {
 public:
  struct Decoded {
    std::string name;
    bool pad = false;  // decoded with power-of-two padding
    DecodedImage image;
  };

  // How a picture is decoded (DecodeImage's arguments); tests hold the
  // worker inside one with theirs.
  using Decoder = std::function<DecodedImage(const void* data, std::size_t size,
                                             const std::string& name, bool pad)>;
  using Log = std::function<void(const std::string& line)>;

  // start starts the worker. Without a worker a request is dropped (its
  // picture is decoded when it is loaded), the log told once; the next
  // request tries again.
  explicit PictureDecodeAhead(Decoder decode = DecodeImage, ThreadStarter start = StartThread,
                              Log log = nullptr);
  PictureDecodeAhead(const PictureDecodeAhead&) = delete;
  PictureDecodeAhead& operator=(const PictureDecodeAhead&) = delete;
  // Stops the worker; a picture it is decoding is finished and dropped.
  ~PictureDecodeAhead();

  // Queues the file's bytes under `name` (DecodeImage's name); the worker
  // starts with the first request.
  void Request(std::string name, std::vector<unsigned char> bytes, bool pad);
  // Queued or being decoded, not yet handed back by TakeDecoded.
  bool Pending(const std::string& name);
  // Until `name` is decoded: taken off the queue and decoded here when the
  // worker has not started it, else waited for.
  void Wait(const std::string& name);
  // What is decoded, in the order of the requests finished.
  std::vector<Decoded> TakeDecoded();
  // Drops every queued and decoded picture; one being decoded is dropped
  // when it is done.
  void Clear();

 private:
  struct Job {
    std::string name;
    std::vector<unsigned char> bytes;
    bool pad = false;
  };

  void Run();
  Decoded DecodeJob(Job job) const;

  const Decoder m_decode;
  const ThreadStarter m_start;
  const Log m_log;
  bool m_noWorkerLogged = false;
  std::mutex m_mutex;
  std::condition_variable m_wake;      // a job queued, or the worker told to stop
  std::condition_variable m_finished;  // the worker finished a picture
  std::deque<Job> m_queue;
  std::string m_decoding;       // the worker's picture; empty when idle
  std::uint64_t m_clears = 0;   // a picture finished after a Clear is dropped
  std::vector<Decoded> m_decoded;
  bool m_stop = false;
  std::thread m_worker;
};

}  // namespace engine
