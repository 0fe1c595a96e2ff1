// One sound of an ambient set and its randomised parameters.
#pragma once

#include <hge.h>

#include <string>
#include <vector>

// A fixed number, or a range drawn anew at every read.
struct SoundValue {
  bool range = false;
  float low = 0.0f;
  float high = 0.0f;
};

class SoundParam {
 public:
  // Alternatives split at ','; a piece holding '/' is a range "low/high".
  SoundParam(const std::string& key, const std::string& text);

  const std::string& GetKey() const { return m_key; }
  // One alternative is chosen when choose-again is set and held until the
  // next start; draws use the engine's random numbers.
  float Read(HGE* engine);
  void ChooseAgain() { m_chooseAgain = true; }
  std::size_t Alternatives() const { return m_values.size(); }

 private:
  std::string m_key;
  std::vector<SoundValue> m_values;
  bool m_chooseAgain = true;
  int m_chosen = 0;
};

enum AmbientParam { kVolume, kPan, kPause, kLoop, kPlaytime, kFade, kDelay, kAmbientParamCount };

struct AmbientSound {
  std::vector<SoundParam> params;  // in AmbientParam order
  HEFFECT effect = 0;
  HCHANNEL channel = 0;
  bool waitingForDelay = true;
  bool pausePending = true;
  bool finished = false;
  float clock = 0.0f;

  float Read(HGE* engine, AmbientParam which) { return params[which].Read(engine); }
};

// The keys in AmbientParam order and the text read when a key is absent.
const char* AmbientParamKey(AmbientParam which);
const char* AmbientParamDefault(AmbientParam which);
