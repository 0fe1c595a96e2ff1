/*
 * Holds an entity for a fixed lifetime, advancing and drawing it only while time remains.
 */
#include "controls/error_click.h"

#include "core/debug.h"
#include "entities/entity.h"

namespace {
const char kErrorClickFile[] = "src\\effects\\error_click";
}

ErrorClick::ErrorClick(float timeToFinish, std::shared_ptr<Entity> entity)
    : m_timeToFinish(timeToFinish), m_entity(std::move(entity)) {
  // The negated test also rejects NaN, because NaN fails every comparison.
  if (!(m_timeToFinish > 0.0f))
    throw crush_exception(kErrorClickFile, 14, "Assert error: error time timeToFinish > 0.f");
  if (!m_entity) throw crush_exception(kErrorClickFile, 15, "Assert error: error entity entityPtr");
}

ErrorClick::~ErrorClick() = default;

void ErrorClick::Update(float dt) {
  m_timeToFinish -= dt;
  if (!IsFinished()) m_entity->Update(dt);
}

void ErrorClick::Render() {
  // A finished click draws nothing.
  if (!IsFinished()) m_entity->Render();
}
