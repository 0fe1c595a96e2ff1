// A small owned text used by the wrapper for folders and file names.
#pragma once

#include <string>

class MP_String {
 public:
  MP_String() = default;
  MP_String(const char* text) : m_text(text ? text : "") {}  // NOLINT: converts like text
  MP_String(const std::string& text) : m_text(text) {}      // NOLINT

  MP_String& operator+=(const MP_String& more) {
    m_text += more.m_text;
    return *this;
  }
  friend MP_String operator+(MP_String a, const MP_String& b) { return a += b; }
  friend bool operator==(const MP_String& a, const MP_String& b) { return a.m_text == b.m_text; }
  friend bool operator!=(const MP_String& a, const MP_String& b) { return !(a == b); }

  const char* c_str() const { return m_text.c_str(); }
  const std::string& str() const { return m_text; }
  bool empty() const { return m_text.empty(); }
  char back() const { return m_text.empty() ? '\0' : m_text.back(); }

 private:
  std::string m_text;
};
