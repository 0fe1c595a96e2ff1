// What the item panel controls need of the location screen that owns them:
// its id (the screen's own), how its search list is shown, its search items
// and its layers (the screen's RenderLayer). The location screen implements
// it; a screen without it is not a location to the panels.
#pragma once

#include <memory>
#include <vector>

class SearchItem;

class IItemPanelOwner {
 public:
  enum : int { kImagesMode = 0, kNamesMode = 1 };

  virtual ~IItemPanelOwner() = default;

  // kImagesMode or kNamesMode.
  virtual int GetListMode() = 0;
  // The location's search items in list order.
  virtual std::vector<std::shared_ptr<SearchItem>> GetSearchItems() = 0;
};
