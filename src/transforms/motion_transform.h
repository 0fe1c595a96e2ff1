// Moves an entity or control along points: straight from point to point at
// an even speed (type 0), or along a smooth curve through them (type 1).
#pragma once

#include <string>
#include <vector>

#include "hgevector.h"
#include "core/itransformable.h"
#include "core/spline.h"
#include "transforms/key_frame_transform.h"

class MotionTransform : public KeyFrameTransform<hgeVector> {
 public:
  enum : int { kLine = 0, kCurve = 1 };

  // target is borrowed. Refuses no points and a speed that is not a positive
  // number.
  MotionTransform(ITransformable* target, int typeOfMotion, const std::vector<hgeVector>& points,
                  float speed, const ScriptCallback& onFinish);

  void Reset() override;
  void OnFinish() override;

 private:
  void Apply(const hgeVector& position) override;
  float Duration() const override;
  void Step() override;

  ITransformable* m_target;
  int m_typeOfMotion;
  SplineCurve m_curve;
  float m_speed;
};
