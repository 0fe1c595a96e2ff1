// A hall-of-fame logger that keeps every text, for tests; the client calls it
// from its worker thread.
#pragma once

#include <mutex>
#include <string>
#include <vector>

#include "net_logger.h"

class RecordingLogger : public net::ILogger {
 public:
  void Log(const std::string& text) override {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_texts.push_back(text);
  }
  std::vector<std::string> Texts() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_texts;
  }
  std::string All() const {
    std::string all;
    for (const std::string& text : Texts()) all += text;
    return all;
  }

 private:
  mutable std::mutex m_mutex;
  std::vector<std::string> m_texts;
};
