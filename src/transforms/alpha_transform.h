// Fades an entity or control along a time line of alphas in [0, 1].
#pragma once

#include <string>

#include "core/itransformable.h"
#include "transforms/key_frame_transform.h"

class AlphaTransform : public KeyFrameTransform<float> {
 public:
  // target is borrowed; typeOfMotion is taken for the scripts' sake only: a fade has no path.
  AlphaTransform(ITransformable* target, int typeOfMotion, const FloatKeyFrames& keyFrames,
                 const ScriptCallback& onFinish);

  void OnFinish() override;

 private:
  void Apply(const float& alpha) override;

  ITransformable* m_target;
};
