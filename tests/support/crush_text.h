// Texts of crush_exceptions for comparison in tests.
#pragma once

#include <cctype>
#include <string>

#include "core/debug.h"

// The whole text of the crush_exception f throws, "file(line):" and the final
// line feed included; "<none>" when none.
template <class F>
std::string CrushWholeText(F&& f) {
  try {
    f();
  } catch (const crush_exception& e) {
    return e.what();
  }
  return "<none>";
}

// The message alone, without "file(line):" and the final line feed.
template <class F>
std::string CrushText(F&& f) {
  std::string text = CrushWholeText(f);
  const std::size_t start = text.find("):");
  if (start != std::string::npos) text.erase(0, start + 2);
  if (!text.empty() && text.back() == '\n') text.pop_back();
  return text;
}

// The text with the line of every "file(line):" written "N", so that a test
// pins the whole text, source names included, but not the source's line
// numbers.
inline std::string WithoutLineNumbers(std::string text) {
  for (std::size_t open = text.find('('); open != std::string::npos;
       open = text.find('(', open + 1)) {
    std::size_t end = open + 1;
    while (end < text.size() && std::isdigit(static_cast<unsigned char>(text[end]))) ++end;
    if (end > open + 1 && text.compare(end, 2, "):") == 0)
      text.replace(open + 1, end - open - 1, "N");
  }
  return text;
}

// The whole text with lines written "N" (above).
template <class F>
std::string CrushWhole(F&& f) {
  const std::string text = CrushWholeText(f);
  return text == "<none>" ? text : WithoutLineNumbers(text);
}
