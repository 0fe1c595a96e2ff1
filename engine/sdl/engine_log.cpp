#include "sdl/engine_log.h"

namespace engine {

EngineLog::~EngineLog() {
  if (m_file) std::fclose(m_file);
}

void EngineLog::SetFile(const std::string& path) {
  std::lock_guard<std::mutex> lock(m_mutex);
  if (m_file) std::fclose(m_file);
  m_file = nullptr;
  m_path = path;
  if (path.empty()) return;
  // A fresh log each run, then appended to: the program's standard output
  // is redirected into the same file and must not be overwritten.
  if (std::FILE* fresh = std::fopen(path.c_str(), "wb")) std::fclose(fresh);
  m_file = std::fopen(path.c_str(), "ab");
  if (!m_file) std::fprintf(stderr, "can't open log file %s\n", path.c_str());
}

std::string EngineLog::File() const {
  std::lock_guard<std::mutex> lock(m_mutex);
  return m_path;
}

void EngineLog::Write(const std::string& line) {
  std::lock_guard<std::mutex> lock(m_mutex);
  std::FILE* out = m_file ? m_file : stderr;
  std::fwrite(line.data(), 1, line.size(), out);
  std::fputc('\n', out);
  std::fflush(out);
}

}  // namespace engine
