// A probe of what the machine alone does to a frame: fixed work of a frame's
// size, timed on its own thread's processor clock, over and over with a
// frame's pause between. Its worst run against its median is what other
// programs, or a host that takes the processor away, add to such a frame.
#pragma once

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <ctime>
#include <thread>

#include "thread_clock.h"
#include <vector>

inline double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

// Work that takes as long every time: a walk over a frame's worth of memory.
class FixedWork {
 public:
  FixedWork() : m_memory(256 * 1024, 1) {}

  void Run(long steps) {
    std::uint64_t x = m_seed++;
    for (long i = 0; i < steps; ++i)
      x = x * 6364136223846793005ULL +
          static_cast<unsigned char>(m_memory[(x >> 20) % m_memory.size()]);
    m_sink = x;
  }

  // The steps that take about `ms` of processor time here.
  long StepsFor(double ms) {
    long steps = 1000;
    for (;;) {
      std::vector<double> times;
      for (int i = 0; i < 9; ++i) {
        const double start = ThreadMilliseconds();
        Run(steps);
        times.push_back(ThreadMilliseconds() - start);
      }
      const double median = Median(times);
      if (median >= ms / 4) return std::max(1L, static_cast<long>(steps * ms / median));
      steps *= 4;
    }
  }

 private:
  std::vector<char> m_memory;
  std::uint64_t m_seed = 1;
  volatile std::uint64_t m_sink = 0;
};

// The probe, on its own thread while the program runs.
class NoiseProbe {
 public:
  ~NoiseProbe() { Stop(); }

  void Start(double workMs, double pauseMs) {
    m_thread = std::thread([this, workMs, pauseMs] {
      FixedWork work;
      const long steps = work.StepsFor(workMs);
      const auto pause = std::chrono::duration<double, std::milli>(pauseMs);
      while (!m_stop) {
        const double start = ThreadMilliseconds();
        work.Run(steps);
        m_times.push_back(ThreadMilliseconds() - start);
        std::this_thread::sleep_for(pause);
      }
    });
  }

  // The times of the runs so far.
  std::vector<double> Stop() {
    m_stop = true;
    if (m_thread.joinable()) m_thread.join();
    return m_times;
  }

 private:
  std::thread m_thread;
  std::atomic<bool> m_stop{false};
  std::vector<double> m_times;
};
