// Turns an entity along a time line of angles (radians); the Ex kind instead
// moves it round an anchor by the angle, leaving its own rotation alone.
#pragma once

#include <string>

#include "hgevector.h"
#include "transforms/entity_key_frame_transform.h"

class RotationTransform : public EntityKeyFrameTransform {
 public:
  RotationTransform(Entity* entity, const FloatKeyFrames& keyFrames, const ScriptCallback& onFinish);

 protected:
  void Apply(const float& angle) override;
};

class RotationTransformEx : public RotationTransform {
 public:
  // Angle 0 is straight above the anchor; growing angles turn clockwise on
  // the screen.
  RotationTransformEx(Entity* entity, const FloatKeyFrames& keyFrames, float anchorX,
                      float anchorY, float radius, const ScriptCallback& onFinish);

  static hgeVector OrbitPoint(float anchorX, float anchorY, float radius, float angle);

 protected:
  void Apply(const float& angle) override;

 private:
  float m_anchorX;
  float m_anchorY;
  float m_radius;
};
