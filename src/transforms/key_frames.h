// Time lines of the timed transforms: key frames in ascending time, sampled
// by linear interpolation between the two frames around the elapsed time.
#pragma once

#include <string>
#include <vector>

#include "hgevector.h"
#include "core/math_2d.h"

template <class T>
struct KeyFrame {
  float m_time;  // seconds from the start
  T m_value;
};

using FloatKeyFrames = std::vector<KeyFrame<float>>;

inline float LerpKeyValue(float from, float to, float f) { return LerpFloat(from, to, f); }
inline hgeVector LerpKeyValue(const hgeVector& from, const hgeVector& to, float f) {
  return LerpVector(from, to, f);
}

// Throws crush_exception (naming file) for a time line that could never run
// out: no frames, or a time that is not a finite number.
void CheckKeyFrameTimes(const char* file, const std::vector<float>& times);

template <class T>
void CheckKeyFrames(const char* file, const std::vector<KeyFrame<T>>& keyFrames) {
  std::vector<float> times;
  times.reserve(keyFrames.size());
  for (const KeyFrame<T>& keyFrame : keyFrames) times.push_back(keyFrame.m_time);
  CheckKeyFrameTimes(file, times);
}

// The value at `elapsed`; sets *finished once elapsed has reached the last
// frame whose time is not above it and no later frame follows.
template <class T>
T SampleKeyFrames(const std::vector<KeyFrame<T>>& keyFrames, float elapsed, bool* finished) {
  std::size_t k = 0;
  for (std::size_t i = 0; i < keyFrames.size(); ++i)
    if (keyFrames[i].m_time <= elapsed) k = i;
  const std::size_t n = k + 1 < keyFrames.size() ? k + 1 : k;
  float span = keyFrames[n].m_time - keyFrames[k].m_time;
  if (span == 0.0f) {
    span = 1.0f;
    *finished = true;
  }
  // LerpKeyValue clamps the fraction to [0, 1].
  const float f = (elapsed - keyFrames[k].m_time) / span;
  return LerpKeyValue(keyFrames[k].m_value, keyFrames[n].m_value, f);
}
