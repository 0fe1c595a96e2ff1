// An entity shown for a fixed time where the player clicked wrongly; the
// location screen keeps, updates and draws these.
#pragma once

#include <memory>

class Entity;

class ErrorClick {
 public:
  // timeToFinish in seconds, > 0; entity not empty.
  ErrorClick(float timeToFinish, std::shared_ptr<Entity> entity);
  virtual ~ErrorClick();

  bool IsFinished() const { return m_timeToFinish <= 0.0f; }
  // The entity is not updated by the call that finishes the click.
  void Update(float dt);
  void Render();
  const std::shared_ptr<Entity>& GetEntity() const { return m_entity; }

 private:
  float m_timeToFinish;
  std::shared_ptr<Entity> m_entity;
};
