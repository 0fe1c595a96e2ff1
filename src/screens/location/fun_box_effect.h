// One animated entity played over the location to its end: the script's
// table is the entity's own.
#pragma once

#include <string>

#include "screens/location/alocation_effect.h"
#include "entities/entity.h"

class FunBoxEffect : public ALocationPostEffect {
 public:
  // The entity is loaded as one of that screen's.
  explicit FunBoxEffect(const std::string& screenId);

  // The table on top of the stack (kept) is an entity table.
  void LoadParams(lua_State* L) override;
  // Finished once the entity's animation (or extended animation) stops; an
  // entity with neither runs until the location drops it.
  bool Update(float dt) override;
  void Render() override;
  bool OnClick(bool down, const hgeVector& point) override;

  const Entity& GetEntity() const { return m_entity; }

 private:
  std::string m_screenId;
  Entity m_entity;
};
