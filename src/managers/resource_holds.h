// Who keeps the objects the switchable resource set hands out as pointers.
// The set holds each while its script defines it and no purge let it go; a
// hold keeps a share of what was fetched for its holder: the screen being
// built (a scope around its construction), else the current screen (the one
// being loaded is current then), else the program. So free_res_group and
// switch_resources never free what a screen still draws: that goes when the
// last screen holding it does.
#pragma once

#include <functional>
#include <memory>
#include <set>

class ResourceHold {
 public:
  // Keeps the object until the hold goes; a second share of one is kept once.
  void Keep(std::shared_ptr<const void> object);
  std::size_t Count() const { return m_kept.size(); }

 private:
  std::set<std::shared_ptr<const void>, std::owner_less<std::shared_ptr<const void>>> m_kept;
};

// Fetches go into this hold while the scope lasts (the innermost one wins);
// null for the program's, for what program-wide lists keep.
class ResourceHoldScope {
 public:
  explicit ResourceHoldScope(std::shared_ptr<ResourceHold> hold);
  ~ResourceHoldScope();
  ResourceHoldScope(const ResourceHoldScope&) = delete;
  ResourceHoldScope& operator=(const ResourceHoldScope&) = delete;
};

// The hold of the current screen, asked outside every scope; the screen
// framework installs it. Gives back the one it replaces.
using CurrentResourceHoldSource = std::function<std::shared_ptr<ResourceHold>()>;
CurrentResourceHoldSource SetCurrentResourceHoldSource(CurrentResourceHoldSource source);

// The hold a fetch goes into now; null for the program's.
std::shared_ptr<ResourceHold> FetchingResourceHold();
