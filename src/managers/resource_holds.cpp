/*
 * Keeps the stack of resource-hold scopes and the current-screen source, which
 * FetchingResourceHold consults in that order.
 */
#include "managers/resource_holds.h"

#include <utility>
#include <vector>

namespace {

std::vector<std::shared_ptr<ResourceHold>>& Scopes() {
  static std::vector<std::shared_ptr<ResourceHold>> scopes;
  return scopes;
}

CurrentResourceHoldSource& CurrentSource() {
  static CurrentResourceHoldSource source;
  return source;
}

}  // namespace

void ResourceHold::Keep(std::shared_ptr<const void> object) {
  // owner_less compares by owner, so shares of one object count once.
  if (object) m_kept.insert(std::move(object));
}

ResourceHoldScope::ResourceHoldScope(std::shared_ptr<ResourceHold> hold) {
  Scopes().push_back(std::move(hold));
}

// Pops the last pushed hold, so scopes must end in reverse order of creation.
ResourceHoldScope::~ResourceHoldScope() { Scopes().pop_back(); }

CurrentResourceHoldSource SetCurrentResourceHoldSource(CurrentResourceHoldSource source) {
  return std::exchange(CurrentSource(), std::move(source));
}

std::shared_ptr<ResourceHold> FetchingResourceHold() {
  // The innermost scope wins even when its hold is null, so the current screen isn't asked then.
  if (!Scopes().empty()) return Scopes().back();
  const CurrentResourceHoldSource& current = CurrentSource();
  return current ? current() : nullptr;
}
