// The text of the crush_exception a function throws; "<none>" when none.
#pragma once

#include <string>

#include "core/debug.h"

// The whole text, "file(line):" and the final line feed included.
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
