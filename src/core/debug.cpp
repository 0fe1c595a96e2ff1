/*
 * Builds crush_exception texts and counts live instances per thread: every constructor, copying
 * included, increments the thread_local count and the destructor decrements it, so Alive() gives
 * the number made minus the number destroyed on the calling thread.
 */
#include "core/debug.h"

#include <utility>

crush_exception::crush_exception(const char* file, int line, const char* message)
    : crush_exception(file, line, std::string(message ? message : "")) {}

namespace {

thread_local int g_alive = 0;

}  // namespace

crush_exception::crush_exception(const char* file, int line, const std::string& message)
    : m_message(message),
      m_text(std::string(file ? file : "") + "(" + std::to_string(line) + "):" + message + "\n") {
  ++g_alive;
}

crush_exception::crush_exception(const crush_exception& other)
    : std::exception(other), m_message(other.m_message), m_text(other.m_text) {
  ++g_alive;
}

crush_exception::crush_exception(std::string message, std::string text)
    : m_message(std::move(message)), m_text(std::move(text)) {
  ++g_alive;
}

crush_exception::~crush_exception() { --g_alive; }

crush_exception crush_exception::WithAddedText(const std::string& more) const {
  std::string text = m_text;
  // The added text goes before a trailing newline: "a.cpp(3):x\n" plus " y" gives "a.cpp(3):x
  // y\n", and the message becomes "x y".
  const bool lineFeed = !text.empty() && text.back() == '\n';
  if (lineFeed) text.pop_back();
  text += more;
  if (lineFeed) text += '\n';
  return crush_exception(m_message + more, std::move(text));
}

int crush_exception::Alive() { return g_alive; }
