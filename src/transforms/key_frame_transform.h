// The common run of the key-frame transforms: advance, sample, apply, and
// call the finish handling once on the update that reaches the last frame.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "core/itransform.h"
#include "core/script_callback.h"
#include "transforms/key_frames.h"

template <class T>
class KeyFrameTransform : public ITransform {
 public:
  KeyFrameTransform(const KeyFrameTransform&) = delete;
  KeyFrameTransform& operator=(const KeyFrameTransform&) = delete;

  void Reset() override {}
  void Update(float dt) override {
    if (m_finished) return;
    m_elapsed += dt;
    Step();
  }
  // Jumps to the end of the time line in one step, however long it is.
  void Finish() override {
    if (m_finished) return;
    const float end = Duration();
    if (!(m_elapsed >= end)) m_elapsed = end;
    Step();
  }
  bool IsFinished() override { return m_finished; }

  const std::vector<KeyFrame<T>>& GetKeyFrames() const { return m_keyFrames; }

 protected:
  // file names the derived class's source in the refusal of a bad time line.
  KeyFrameTransform(const char* file, std::vector<KeyFrame<T>> keyFrames, ScriptCallback onFinish)
      : m_keyFrames(std::move(keyFrames)), m_onFinish(std::move(onFinish)) {
    CheckKeyFrames(file, m_keyFrames);
  }

  virtual void Apply(const T& value) = 0;
  // The elapsed time at which Step finishes: the time of the last key frame
  // (from there on it is the frame sampled, whatever the order of times).
  virtual float Duration() const { return m_keyFrames.back().m_time; }
  // Applies the value at the elapsed time; the finish handling follows on
  // the step that reaches the end.
  virtual void Step() {
    Apply(SampleKeyFrames(m_keyFrames, m_elapsed, &m_finished));
    if (m_finished) OnFinish();
  }

  std::vector<KeyFrame<T>> m_keyFrames;
  ScriptCallback m_onFinish;
  float m_elapsed = 0.0f;
  bool m_finished = false;
};
