#include "sdl/engine_log.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "file_open.h"

namespace engine {
namespace {

// Start-up writes a few lines before the log has a file; a program that
// never names one must not gather lines without end.
constexpr std::size_t kMaxWaiting = 256;

void WriteLine(std::FILE* out, const std::string& line) {
  std::fwrite(line.data(), 1, line.size(), out);
  std::fputc('\n', out);
}

}  // namespace

EngineLog::~EngineLog() {
  FlushWaiting();
  if (m_file) std::fclose(m_file);
}

void EngineLog::SetFile(const std::string& path) {
  std::lock_guard<std::mutex> lock(m_mutex);
  if (m_file) std::fclose(m_file);
  m_file = nullptr;
  if (path.empty()) return;
  m_named = true;
  // A fresh log each run, then appended to: the program's standard output
  // is redirected into the same file and must not be overwritten. Opened as
  // every file is: a pipe or a folder in its place holds nothing up.
  std::string why;
  const int fd = OpenFileToAppend(path, true, &why);
  if (fd >= 0) {
    m_file = fdopen(fd, "ab");
    if (!m_file) {
      why = std::strerror(errno);
      close(fd);
    }
  }
  if (!m_file) std::fprintf(stderr, "can't open log file %s: %s\n", path.c_str(), why.c_str());
  WriteWaiting(m_file ? m_file : stderr);
}

void EngineLog::Write(const std::string& line) {
  std::lock_guard<std::mutex> lock(m_mutex);
  if (!m_file && !m_named) {
    if (m_waiting.size() < kMaxWaiting) {
      m_waiting.push_back(line);
      return;
    }
    WriteWaiting(stderr);
  }
  std::FILE* out = m_file ? m_file : stderr;
  WriteLine(out, line);
  std::fflush(out);
}

void EngineLog::FlushWaiting() {
  std::lock_guard<std::mutex> lock(m_mutex);
  WriteWaiting(stderr);
}

bool EngineLog::WritesToFile() {
  std::lock_guard<std::mutex> lock(m_mutex);
  return m_file != nullptr;
}

void EngineLog::WriteWaiting(std::FILE* out) {
  if (m_waiting.empty()) return;
  for (const std::string& line : m_waiting) WriteLine(out, line);
  std::fflush(out);
  m_waiting.clear();
}

}  // namespace engine
