// The engine log: one line per call, appended to the file named by
// HGE_LOGFILE and flushed at once; stderr until a file is named.
#pragma once

#include <cstdio>
#include <mutex>
#include <string>

namespace engine {

class EngineLog {
 public:
  EngineLog() = default;
  ~EngineLog();
  EngineLog(const EngineLog&) = delete;
  EngineLog& operator=(const EngineLog&) = delete;

  // Creates or truncates the file; an empty path goes back to stderr.
  void SetFile(const std::string& path);
  std::string File() const;
  // Safe from any thread.
  void Write(const std::string& line);

 private:
  mutable std::mutex m_mutex;
  std::string m_path;
  std::FILE* m_file = nullptr;
};

}  // namespace engine
