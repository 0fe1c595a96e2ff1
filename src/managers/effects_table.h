// The effects table "assets/audio/sound/effects.ini": one effect a line, a
// name followed by " v" volume, " t" music-lowering seconds, " m" music volume.
#pragma once

#include <map>
#include <string>

struct EffectData {
  int volume = 100;
  float time = 0.0f;
  int musicVolume = 100;
  int line = 0;  // in the table file
};

using EffectsTable = std::map<std::string, EffectData>;

// Throws crush_exception "can't open '<path>'." or "can't parse '<path>' line: N".
EffectsTable LoadEffectsTable(const std::string& path);
