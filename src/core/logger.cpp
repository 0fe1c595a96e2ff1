/*
 * Implements the logger as one method that keeps no text.
 */
#include "core/logger.h"

void Logger::Log(const std::string&) {}
