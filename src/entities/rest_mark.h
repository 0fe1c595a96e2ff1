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
  // After a walk (what it ran may have stirred): whether it found the list
  // at rest.
  void Record(bool atRest) {
    m_set = atRest;
    m_stirs = Entity::Stirs();
  }
  void Clear() { m_set = false; }

 private:
  bool m_set = false;
  std::uint32_t m_stirs = 0;
};
