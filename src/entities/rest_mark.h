// Remembers that a walk found every item of its list at rest. The mark holds
// until an entity is stirred (Entity::Stirs), so the walks after it may pass
// the whole list by: a resting item's update does nothing, and nothing but a
// stir sets one going.
#pragma once

#include <cstdint>

#include "entities/entity.h"

class RestMark {
 public:
  bool Holds() const { return m_set && m_stirs == Entity::Stirs(); }
  // Call after the walk: what it ran may have stirred.
  void Set() {
    m_set = true;
    m_stirs = Entity::Stirs();
  }
  void Clear() { m_set = false; }

 private:
  bool m_set = false;
  std::uint32_t m_stirs = 0;
};
