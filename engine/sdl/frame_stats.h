// Per-frame times of a run (HARROWMERE_FRAME_STATS=FILE): one line a frame,
// "FRAME MAIN_MS WALL_MS", the frame's number (the first is 0), the main
// thread's processor time and the wall time it took. Each line is on disk
// as soon as its frame ends, so a killed run keeps what it measured and a
// script of the running game can read how far it is.
#pragma once

#include <chrono>
#include <cstdio>
#include <ctime>
#include <string>

namespace engine {

class FrameStats {
 public:
  FrameStats() = default;
  FrameStats(const FrameStats&) = delete;
  FrameStats& operator=(const FrameStats&) = delete;
  ~FrameStats() { Close(); }

  // Starts the file anew; false with the reason when it cannot be written.
  bool Open(const std::string& path, std::string* error);
  void Close();

  // Around each frame that runs; a begun frame that does not end is not counted.
  void BeginFrame();
  void EndFrame();

 private:
  static double ThreadMilliseconds();

  std::FILE* m_file = nullptr;
  long m_frame = 0;
  double m_cpuStart = 0.0;
  std::chrono::steady_clock::time_point m_wallStart;
};

}  // namespace engine
