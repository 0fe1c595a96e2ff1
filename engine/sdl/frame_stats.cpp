/*
 * Writes one text line per measured frame to the file opened with Open. BeginFrame records the
 * thread's processor clock and the steady clock, and EndFrame writes both differences in
 * milliseconds and flushes at once. Without an open file both calls return straight away, so they
 * can stay in the frame loop whether or not statistics were asked for.
 */
#include "sdl/frame_stats.h"

#include <cerrno>
#include <cstring>

namespace engine {

bool FrameStats::Open(const std::string& path, std::string* error) {
  Close();
  m_file = std::fopen(path.c_str(), "w");
  if (!m_file) {
    *error = "Can't write frame statistics to " + path + ": " + std::strerror(errno);
    return false;
  }
  // Numbering restarts with each Open, so a reopened file begins again at frame 0.
  m_frame = 0;
  return true;
}

void FrameStats::Close() {
  if (m_file) std::fclose(m_file);
  m_file = nullptr;
}

double FrameStats::ThreadMilliseconds() {
  timespec now{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) / 1e6;
}

void FrameStats::BeginFrame() {
  if (!m_file) return;
  m_cpuStart = ThreadMilliseconds();
  m_wallStart = std::chrono::steady_clock::now();
}

void FrameStats::EndFrame() {
  if (!m_file) return;
  const double cpu = ThreadMilliseconds() - m_cpuStart;
  const double wall =
      std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - m_wallStart)
          .count();
  // Only ended frames take a number: a BeginFrame that is followed by another BeginFrame just
  // overwrites the start times.
  std::fprintf(m_file, "%ld %.3f %.3f\n", m_frame++, cpu, wall);
  std::fflush(m_file);
}

}  // namespace engine
