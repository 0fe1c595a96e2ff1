/*
 * Two ways to apply a sampled angle. RotationTransform sets it as the entity's rotation, while
 * RotationTransformEx places the entity on a circle of the given radius round the anchor. Both
 * finish through EntityKeyFrameTransform.
 */
#include "transforms/rotation_transform.h"

#include "entities/entity.h"
#include "core/math_2d.h"

RotationTransform::RotationTransform(Entity* entity, const FloatKeyFrames& keyFrames,
                                     const ScriptCallback& onFinish)
    : EntityKeyFrameTransform("src\\transforms\\rotation_transform.cpp", entity, keyFrames,
                              onFinish) {}

void RotationTransform::Apply(const float& angle) { m_entity->SetRotation(angle); }

RotationTransformEx::RotationTransformEx(Entity* entity, const FloatKeyFrames& keyFrames,
                                         float anchorX, float anchorY, float radius,
                                         const ScriptCallback& onFinish)
    : RotationTransform(entity, keyFrames, onFinish),
      m_anchorX(anchorX),
      m_anchorY(anchorY),
      m_radius(radius) {}

hgeVector RotationTransformEx::OrbitPoint(float anchorX, float anchorY, float radius,
                                          float angle) {
  // x grows with the sine and y falls with the cosine, so angle 0 puts the point radius above the
  // anchor on a screen whose y grows downward.
  return hgeVector(anchorX + radius * MathSin(angle), anchorY - radius * MathCos(angle));
}

void RotationTransformEx::Apply(const float& angle) {
  const hgeVector point = OrbitPoint(m_anchorX, m_anchorY, m_radius, angle);
  // Only the position changes, through the ITransformable interface; the entity's rotation is left
  // as it was.
  static_cast<ITransformable*>(m_entity)->SetPosition(point.x, point.y);
}
