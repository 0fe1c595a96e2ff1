/*
 * Holds one control's entities in a vector whose order is drawing order. It updates, draws and
 * hit-tests them, skipping the entity the cursor drags, which it learns from a process-wide source
 * function. Render may draw every entity shifted by the rectangle's top-left corner and restores
 * each position afterwards.
 */
#include "managers/entity_manager.h"

#include <algorithm>

#include "core/list_walk.h"
#include "entities/entity.h"

namespace {

CursorEntitySource& CursorSource() {
  static CursorEntitySource source;
  return source;
}

// Puts an entity back where it was after it was drawn shifted, also when
// drawing throws.
class PositionRestorer {
 public:
  PositionRestorer(Entity& entity, const hgeVector& position)
      : m_entity(entity), m_position(position) {}
  PositionRestorer(const PositionRestorer&) = delete;
  PositionRestorer& operator=(const PositionRestorer&) = delete;
  // Runs on scope exit, so a throwing Render still leaves the entity where it was.
  ~PositionRestorer() { m_entity.SetPosition(m_position.x, m_position.y); }

 private:
  Entity& m_entity;
  hgeVector m_position;
};

}  // namespace

void SetCursorEntitySource(CursorEntitySource source) { CursorSource() = std::move(source); }

std::shared_ptr<Entity> GetCursorAttachedEntity() {
  const CursorEntitySource& source = CursorSource();
  // With the source unset, no entity counts as dragged.
  return source ? source() : std::shared_ptr<Entity>();
}

EntityManager::EntityManager() : Object("Entity Manager"), m_offset(0.0f, 0.0f, 0.0f, 0.0f) {}

EntityManager::~EntityManager() = default;

void EntityManager::AddEntity(const std::shared_ptr<Entity>& entity) {
  m_entities.push_back(entity);
}

void EntityManager::RemoveEntity(const std::shared_ptr<Entity>& entity) {
  const auto it = std::find(m_entities.begin(), m_entities.end(), entity);
  if (it != m_entities.end()) m_entities.erase(it);
}

void EntityManager::RemoveEntity(const std::string& entityId) {
  const auto it = std::find_if(m_entities.begin(), m_entities.end(),
                               [&](const std::shared_ptr<Entity>& e) {
                                 // Null entries never match an id.
                                 return e && e->GetId() == entityId;
                               });
  if (it != m_entities.end()) m_entities.erase(it);
}

void EntityManager::Update(float dt) {
  // A Lua handler run by an update may change this list.
  WalkForwards(m_entities, [dt](const std::shared_ptr<Entity>& entity) {
    if (entity) entity->Update(dt);
  });
}

void EntityManager::Render() {
  const std::shared_ptr<Entity> dragged = GetCursorAttachedEntity();
  const bool shifted = m_offset.x1 != 0.0f || m_offset.y1 != 0.0f;
  // A copy of the list is walked, so a Render that adds or removes entities can't disturb the
  // loop, and the copy's shares keep the entities alive meanwhile.
  const std::vector<std::shared_ptr<Entity>> snapshot = m_entities;
  for (const std::shared_ptr<Entity>& entity : snapshot) {
    if (!entity || entity == dragged) continue;
    if (!shifted) {
      entity->Render();
      continue;
    }
    const hgeVector position = entity->GetPosition();
    // Made before the move, so the original position is the one restored.
    PositionRestorer restore(*entity, position);
    entity->SetPosition(position.x + m_offset.x1, position.y + m_offset.y1);
    entity->Render();
  }
}

std::shared_ptr<Entity> EntityManager::GetEntityAt(const hgeVector& point) const {
  const std::shared_ptr<Entity> dragged = GetCursorAttachedEntity();
  // Walks from the end because the last entity is drawn on top.
  for (auto it = m_entities.rbegin(); it != m_entities.rend(); ++it) {
    const std::shared_ptr<Entity>& entity = *it;
    if (!entity || entity == dragged) continue;
    if (entity->HitTest(point.x, point.y)) return entity;
  }
  return std::shared_ptr<Entity>();
}

void EntityManager::MoveToTop(const std::shared_ptr<Entity>& entity) {
  // Each swap carries the entity one place on, so it ends last: moving A in [A, B, C] gives [B, A,
  // C], then [B, C, A]; an absent entity leaves the list as it is.
  for (std::size_t i = 1; i < m_entities.size(); ++i)
    if (m_entities[i - 1] == entity) std::swap(m_entities[i - 1], m_entities[i]);
}

void EntityManager::SortByLayer() {
  std::sort(m_entities.begin(), m_entities.end(),
            [](const std::shared_ptr<Entity>& a, const std::shared_ptr<Entity>& b) {
              return a->GetLayer() < b->GetLayer();
            });
}
