// The key-frame transforms that act on an entity directly (scale, rotation,
// orbit) and their finish: the global Lua function onFinish with (the holding
// control's id, the entity's id), then the entity's mark that a transform ran
// out. "" names a holder the entity does not have.
#pragma once

#include <string>

#include "transforms/key_frame_transform.h"

class Entity;

void CallEntityFinishHandler(const Entity& entity, const ScriptCallback& onFinish);

class EntityKeyFrameTransform : public KeyFrameTransform<float> {
 public:
  void OnFinish() override;

 protected:
  // entity is borrowed.
  EntityKeyFrameTransform(const char* file, Entity* entity, const FloatKeyFrames& keyFrames,
                          const ScriptCallback& onFinish);

  Entity* m_entity;
};
