/*
 * Shared finish for the entity transforms: calls the script's finish callback with the holder's id
 * and the entity's id, then marks the entity's transform finished.
 */
#include "transforms/entity_key_frame_transform.h"

#include "core/debug.h"
#include "entities/entity.h"
#include "lua/lua_call.h"

void CallEntityFinishHandler(const Entity& entity, const ScriptCallback& onFinish) {
  // An empty callback calls nothing, but OnFinish still marks the entity.
  if (onFinish.empty()) return;
  const IObject* holder = entity.GetHolder();
  // Without a holder, the first argument is an empty string.
  call_callback(onFinish, "ss", holder ? holder->GetId() : std::string(), entity.GetId());
}

EntityKeyFrameTransform::EntityKeyFrameTransform(const char* file, Entity* entity,
                                                 const FloatKeyFrames& keyFrames,
                                                 const ScriptCallback& onFinish)
    : KeyFrameTransform(file, keyFrames, onFinish), m_entity(entity) {
  CRUSH_ASSERT(file, m_entity, "NULL ptr.");
}

void EntityKeyFrameTransform::OnFinish() {
  CallEntityFinishHandler(*m_entity, m_onFinish);
  m_entity->SetTransformFinished();
}
