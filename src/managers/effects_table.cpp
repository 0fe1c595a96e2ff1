/*
 * Parses the effects table text into a map from effect name to volume, music-lowering time and
 * music volume. It throws on an unreadable file, or on a line whose markers are missing or out of
 * order.
 */
#include "managers/effects_table.h"

#include <sstream>

#include "core/common.h"
#include "core/debug.h"
#include "core/game_files.h"

namespace {

const char* const kAudioManagerFile = "src\\managers\\audio_manager.cpp";

std::string Trim(const std::string& text) {
  const char* const space = " \t\r\n";
  const std::size_t first = text.find_first_not_of(space);
  if (first == std::string::npos) return std::string();
  return text.substr(first, text.find_last_not_of(space) - first + 1);
}

}  // namespace

EffectsTable LoadEffectsTable(const std::string& path) {
  std::string text, failure;
  if (!ReadGameFile(path, &text, &failure))
    throw crush_exception(kAudioManagerFile, __LINE__,
                          "can't open '" + path + "'. (" + failure + ")");
  std::istringstream file(text);
  EffectsTable table;
  std::string line;
  int number = 0;
  while (std::getline(file, line)) {
    // Numbering counts every line from 1, comment and skipped lines too.
    ++number;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (!line.empty() && line[0] == ';') continue;
    // Lines under six characters, blank ones included, are skipped without error.
    if (line.size() < 6) continue;
    const std::size_t v = line.find(" v");
    const std::size_t t = line.find(" t");
    const std::size_t m = line.find(" m");
    // Markers out of order would make the pieces overlap.
    if (v == std::string::npos || t == std::string::npos || m == std::string::npos || t < v ||
        m < t)
      throw crush_exception(kAudioManagerFile, __LINE__,
                            "can't parse '" + path + "' line: " + std::to_string(number));
    EffectData data;
    // "click v80 t1.5 m40" gives volume "80", time "1.5", music volume "40" and the name "click".
    data.volume = StringToInt(line.substr(v + 2, t - v - 2));
    data.time = StringToFloat(line.substr(t + 2, m - t - 2));
    data.musicVolume = StringToInt(line.substr(m + 2));
    data.line = number;
    // A repeated name keeps the last line's values and line number.
    table[Trim(line.substr(0, v))] = data;
  }
  return table;
}
