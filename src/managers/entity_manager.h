// The ordered entity list of one entity-holding control: list order is
// drawing order (first drawn at the bottom, last drawn on top and hit first).
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "hgerect.h"
#include "hgevector.h"
#include "core/object.h"

class Entity;

// Where entity lists learn which entity the cursor drags (the cursor draws
// that one itself). Unset: none.
using CursorEntitySource = std::function<std::shared_ptr<Entity>()>;
void SetCursorEntitySource(CursorEntitySource source);
std::shared_ptr<Entity> GetCursorAttachedEntity();

class EntityManager : public Object {
 public:
  EntityManager();
  ~EntityManager() override;

  void AddEntity(const std::shared_ptr<Entity>& entity);
  // The first entry that is this pointer; nothing when absent.
  void RemoveEntity(const std::shared_ptr<Entity>& entity);
  // The first entry with this id; nothing when absent.
  void RemoveEntity(const std::string& entityId);
  // Entities removed meanwhile by an update are not updated any more.
  void Update(float dt);
  void Render();
  // The topmost entity hit at the point (hidden ones too), the dragged one
  // excepted; empty when none.
  std::shared_ptr<Entity> GetEntityAt(const hgeVector& point) const;
  void MoveToTop(const std::shared_ptr<Entity>& entity);
  // Ascending layer; equal layers keep no particular order.
  void SortByLayer();

  // Only x1, y1 are used: a drawing offset.
  void SetRect(const hgeRect& rect) { m_offset = rect; }
  const hgeRect& GetRect() const { return m_offset; }
  const std::vector<std::shared_ptr<Entity>>& GetEntities() const { return m_entities; }

 private:
  std::vector<std::shared_ptr<Entity>> m_entities;
  hgeRect m_offset;
};
