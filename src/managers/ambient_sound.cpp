/*
 * Turns one ambient parameter's text into alternatives, each either a fixed number or a low/high
 * range, and reads it with the engine's random numbers. One alternative is picked and kept until
 * ChooseAgain asks for a new pick, while a range is drawn anew at every read. The key and default
 * tables give the text used for each AmbientParam.
 */
#include "managers/ambient_sound.h"

#include "core/common.h"
#include "core/string_helpers.h"

namespace {

const char* const kKeys[kAmbientParamCount] = {"volume",   "pan",  "pause", "loop",
                                               "playtime", "fade", "delay"};
// Index-matched with kKeys; the playtime default -1 sets no limit, since only a positive playtime
// stops a sound.
const char* const kDefaults[kAmbientParamCount] = {"1", "0", "0", "0", "-1", "0", "0"};

}  // namespace

const char* AmbientParamKey(AmbientParam which) { return kKeys[which]; }
const char* AmbientParamDefault(AmbientParam which) { return kDefaults[which]; }

SoundParam::SoundParam(const std::string& key, const std::string& text) : m_key(key) {
  for (const std::string& piece : SplitString(text, ",")) {
    SoundValue value;
    const std::size_t slash = piece.find('/');
    if (slash != std::string::npos) {
      value.range = true;
      value.low = StringToFloat(piece.substr(0, slash));
      value.high = StringToFloat(piece.substr(slash + 1));
    } else {
      value.low = value.high = StringToFloat(piece);
    }
    m_values.push_back(value);
  }
}

float SoundParam::Read(HGE* engine) {
  if (m_values.empty()) return 0.0f;
  if (m_chooseAgain) {
    if (m_values.size() > 1) {
      // Random_Int's bounds are inclusive, so three alternatives give 0 to 2; a single alternative
      // keeps the choose-again flag set and always reads index 0.
      m_chosen = engine->Random_Int(0, static_cast<int>(m_values.size()) - 1);
      if (m_chosen < 0 || m_chosen >= static_cast<int>(m_values.size())) m_chosen = 0;
      m_chooseAgain = false;
    } else {
      m_chosen = 0;
    }
  }
  const SoundValue& value = m_values[m_chosen];
  return value.range ? engine->Random_Float(value.low, value.high) : value.low;
}
