// The message of the crush_exception f throws, without "file(line):" and the
// final line feed; "<none>" when none.
#pragma once

#include <string>

#include "core/debug.h"

template <class F>
std::string CrushText(F&& f) {
  try {
    f();
  } catch (const crush_exception& e) {
    std::string text = e.what();
    const std::size_t start = text.find("):");
    if (start != std::string::npos) text.erase(0, start + 2);
    if (!text.empty() && text.back() == '\n') text.pop_back();
    return text;
  }
  return "<none>";
}
