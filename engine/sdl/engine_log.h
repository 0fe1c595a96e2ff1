// The engine log: one line per call, appended to the file named by
// HGE_LOGFILE and flushed at once. Lines written before a file is named wait
// and go into it first; where no file is named, or it cannot be opened,
// they go to stderr.
#pragma once

#include <cstdio>
#include <mutex>
#include <string>
#include <vector>

namespace engine {

class EngineLog {
 public:
  EngineLog() = default;
  ~EngineLog();
  EngineLog(const EngineLog&) = delete;
  EngineLog& operator=(const EngineLog&) = delete;

  // Creates or truncates the file; an empty path goes back to stderr.
  void SetFile(const std::string& path);
  // Safe from any thread.
  void Write(const std::string& line);
  // The lines still waiting for a file go to stderr (at the end of a run).
  void FlushWaiting();
  // False while the lines go (or will go) to stderr.
  bool WritesToFile();

 private:
  void WriteWaiting(std::FILE* out);

  std::mutex m_mutex;
  std::FILE* m_file = nullptr;
  bool m_named = false;  // a file was named once: no more waiting
  std::vector<std::string> m_waiting;
};

}  // namespace engine
