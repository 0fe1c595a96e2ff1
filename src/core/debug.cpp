#include "core/debug.h"

crush_exception::crush_exception(const char* file, int line, const char* message)
    : crush_exception(file, line, std::string(message ? message : "")) {}

crush_exception::crush_exception(const char* file, int line, const std::string& message)
    : m_message(message),
      m_text(std::string(file ? file : "") + "(" + std::to_string(line) + "):" + message + "\n") {}
