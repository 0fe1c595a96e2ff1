// A mark hidden on a location: a coin's twin with panel pictures it must have
// and a counter that every clicked mark adds to.
#pragma once

#include "items/slot_item.h"

class MarkItem final : public SlotItem {
 public:
  using CommonData = SlotItemCommonData;

  // Throws "mark_common_data not initialized." before a successful load.
  MarkItem();

  // Reads "mark_common_data" on top of the stack.
  static void LoadCommonData(lua_State* L);
  static const CommonData& GetCommonData() { return s_commonData; }
  static void ResetCommonData();

 protected:
  bool CountsClicks() const override { return true; }
  bool AreAllFound(ILocationServices& location) const override;

 private:
  static CommonData s_commonData;
};
