// What items need of the location that shows them. The location screen
// implements this next to IScreen; items find it by asking the current screen.
#pragma once

#include <memory>
#include <string>
#include <vector>

class IScreen;
class ItemEntity;

class ILocationServices {
 public:
  virtual ~ILocationServices() = default;

  // Every usable item of the location, in load order.
  virtual std::vector<std::shared_ptr<ItemEntity>> GetUsableItems() = 0;
  // Every door item of the location, in load order.
  virtual std::vector<std::shared_ptr<ItemEntity>> GetDoorItems() = 0;
  // The index of the search item in the location's list; throws when absent.
  virtual int GetSearchItemIndex(const std::string& id) = 0;
  // The same without throwing: false (index untouched) when absent.
  virtual bool TryGetSearchItemIndex(const std::string& id, int* index) = 0;
  // How many entries the location's list shows at once.
  virtual int GetSearchItemsShown() = 0;
  // True when every coin (mark) of the location has left its untouched state.
  virtual bool AreAllCoinsFound() = 0;
  virtual bool AreAllMarksFound() = 0;
};

// The current screen, or null.
std::shared_ptr<IScreen> CurrentItemScreen();
// The current screen's id, "" when there is none.
std::string CurrentItemScreenId();
// The current screen when it is a location, else null.
ILocationServices* CurrentLocation();
// True when the current screen shows a dialog.
bool IsDialogOnCurrentScreen();
