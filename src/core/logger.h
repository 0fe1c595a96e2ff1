// The logger the Lua start-up hands to the hall-of-fame client: it discards
// every text, so it needs no lock for the client's worker thread.
#pragma once

#include "net_logger.h"

class Logger : public net::ILogger {
 public:
  void Log(const std::string& text) override;
};
