// The sink for the hall-of-fame client's diagnostic texts. The client calls
// it from its worker thread.
#pragma once

#include <string>

namespace net {

class ILogger {
 public:
  virtual void Log(const std::string& text) = 0;
  virtual ~ILogger() = default;
};

}  // namespace net
