// Scales an entity uniformly along a time line of scale factors.
#pragma once

#include <string>

#include "transforms/entity_key_frame_transform.h"

class ScaleTransform : public EntityKeyFrameTransform {
 public:
  ScaleTransform(Entity* entity, const FloatKeyFrames& keyFrames, const ScriptCallback& onFinish);

 private:
  void Apply(const float& scale) override;
};
