/*
 * Provides the empty default linked id and the cast from Entity to Item.
 */
#include "items/item.h"

const std::string& Item::GetLinkedId() const {
  static const std::string kNone;
  return kNone;
}

Item* AsItem(Entity* entity) { return dynamic_cast<Item*>(entity); }
