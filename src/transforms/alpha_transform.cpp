/*
 * Drives the target's alpha from the sampled key-frame value and hands the finish callback to the
 * target when the time line runs out.
 */
#include "transforms/alpha_transform.h"

#include "core/debug.h"

namespace {
const char* const kAlphaTransformFile = "src\\transforms\\alpha_transform.cpp";
}

AlphaTransform::AlphaTransform(ITransformable* target, int /*typeOfMotion*/,
                               const FloatKeyFrames& keyFrames, const ScriptCallback& onFinish)
    : KeyFrameTransform(kAlphaTransformFile, keyFrames, onFinish), m_target(target) {
  // Checked after the base constructor, which has already refused an empty or non-finite time
  // line.
  if (!m_target) throw crush_exception(kAlphaTransformFile, __LINE__, "Assert error: NULL ptr. m_target");
  // Every value is checked against [0, 1] by CRUSH_ASSERT here, at construction, before any update
  // applies it.
  for (const KeyFrame<float>& keyFrame : m_keyFrames) {
    CRUSH_ASSERT(kAlphaTransformFile, keyFrame.m_value <= 1.f, "error");
    CRUSH_ASSERT(kAlphaTransformFile, keyFrame.m_value >= 0.f, "error");
  }
}

void AlphaTransform::OnFinish() { m_target->OnTransformFinished(m_onFinish); }

void AlphaTransform::Apply(const float& alpha) { m_target->SetAlpha(alpha); }
