// The extended-animation kind of an entity, built from an "animation_ex"
// sub-table. Extended animations come with the scripted-animation code; until
// then such an entity is refused at load with a message naming it.
#include "debug.h"
#include "entities/entity.h"

void Entity::LoadAnimationExStrategy(lua_State*, const std::string& screenId) {
  throw crush_exception("src\\entity.cpp", __LINE__,
                        "animation_ex is not supported yet in entity with id:'" + GetId() +
                            "' on screen: " + screenId + ".");
}
