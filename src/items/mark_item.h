// A mark hidden on a location: a coin's twin with panel pictures it must have
// and a counter that every clicked mark adds to.
#pragma once

#include "items/slot_item.h"

class MarkItem final : public SlotItem {
 public:
  using CommonData = SlotItemCommonData;

  // With the settings in force; throws "mark_common_data not initialized."
  // before a successful load.
  MarkItem();

  // Reads "mark_common_data" on top of the stack and puts it in force.
  static void LoadCommonData(lua_State* L);
  static std::shared_ptr<const CommonData> GetCommonData();
  // Puts the program start values in force.
  static void ResetCommonData();

 protected:
  bool CountsClicks() const override { return true; }
  bool AreAllFound(ILocationServices& location) const override;
};
