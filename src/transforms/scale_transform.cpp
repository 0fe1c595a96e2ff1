/*
 * Sets the sampled factor as the entity's uniform scale; the run and the finish come from
 * EntityKeyFrameTransform.
 */
#include "transforms/scale_transform.h"

#include "entities/entity.h"

ScaleTransform::ScaleTransform(Entity* entity, const FloatKeyFrames& keyFrames,
                               const ScriptCallback& onFinish)
    : EntityKeyFrameTransform("src\\transforms\\scale_transform.cpp", entity, keyFrames,
                              onFinish) {}

void ScaleTransform::Apply(const float& scale) { m_entity->SetScale(scale); }
