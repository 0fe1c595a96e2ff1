/*
 * Builds a motion's time line from its points and moves the target along it. Each key frame's time
 * is the path length so far divided by the speed. Line motion uses the base class's sampling.
 * Curve motion follows a spline through the points instead: its duration is the curve length over
 * the speed, and its position is the curve point at the elapsed fraction. Each step sets the
 * target's position and then tells the target a step happened.
 */
#include "transforms/motion_transform.h"

#include <cmath>

#include "core/debug.h"

namespace {

const char* const kMotionTransformFile = "src\\transforms\\motion_transform.cpp";

// Checked before the key frames are built: their times divide by the speed.
float CheckedSpeed(float speed) {
  // The test !(speed > 0) also catches NaN, which fails every comparison; infinity is refused
  // separately because it would make every key frame time zero.
  if (!(speed > 0.0f) || std::isinf(speed))
    throw crush_exception(kMotionTransformFile, __LINE__,
                          "motion speed must be a positive number: " + std::to_string(speed));
  return speed;
}

// Point i is reached after the path up to it, at speed.
std::vector<KeyFrame<hgeVector>> BuildKeyFrames(const std::vector<hgeVector>& points,
                                                float speed) {
  std::vector<KeyFrame<hgeVector>> keyFrames;
  keyFrames.reserve(points.size());
  float time = 0.0f;
  for (std::size_t i = 0; i < points.size(); ++i) {
    // Example: points (0,0), (30,40), (30,40) at speed 10 give times 0, 5 and 5, since the first
    // leg is 50 long and the second is 0.
    if (i > 0) time += Distance(points[i], points[i - 1]) / speed;
    keyFrames.push_back({time, points[i]});
  }
  return keyFrames;
}

}  // namespace

MotionTransform::MotionTransform(ITransformable* target, int typeOfMotion,
                                 const std::vector<hgeVector>& points, float speed,
                                 const ScriptCallback& onFinish)
    : KeyFrameTransform(kMotionTransformFile, BuildKeyFrames(points, CheckedSpeed(speed)), onFinish),
      m_target(target),
      m_typeOfMotion(typeOfMotion),
      m_speed(speed) {
  if (!m_target) throw crush_exception(kMotionTransformFile, __LINE__, "Assert error: NULL ptr. m_target");
  // The spline is only built for curve motion; line motion never samples it.
  if (m_typeOfMotion == kCurve) m_curve.SetPoints(points, CubicSplineBuilder, 0.05f);
}

// Rewinds to the start of the path, unlike the base Reset, which does nothing.
void MotionTransform::Reset() {
  m_elapsed = 0.0f;
  m_finished = false;
}

float MotionTransform::Duration() const {
  if (m_typeOfMotion != kCurve) return KeyFrameTransform::Duration();
  return m_curve.GetLength() / m_speed;
}

void MotionTransform::Step() {
  if (m_typeOfMotion != kCurve) {
    KeyFrameTransform::Step();
    return;
  }
  const float duration = Duration();
  // A curve without length (one point, or all points alike) is there at once.
  float u = 1.0f;
  // Example: a curve 100 long at speed 20 takes 5 seconds, so 2 seconds elapsed samples u = 0.4.
  if (duration > 0.0f) u = std::min(std::max(m_elapsed / duration, 0.0f), 1.0f);
  // The end point is applied before OnFinish, so the target stands at the path's end when the
  // finish runs.
  if (duration <= m_elapsed) m_finished = true;
  Apply(m_curve.GetPoint(u));
  if (m_finished) OnFinish();
}

void MotionTransform::OnFinish() { m_target->OnTransformFinished(m_onFinish); }

void MotionTransform::Apply(const hgeVector& position) {
  m_target->SetPosition(position.x, position.y);
  m_target->OnTransformStep();
}
