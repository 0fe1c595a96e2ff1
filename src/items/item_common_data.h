// The class-wide settings of the item kinds a location's table carries, as
// they stood when a screen had read its tables: the screen's own. Its items
// hold theirs too, so another screen's load, which puts new sets in force,
// changes nothing the screen uses.
#pragma once

#include <memory>

#include "items/bandit.h"
#include "items/casual_item.h"
#include "items/openable_item.h"
#include "items/panel_item_on_location.h"
#include "items/search_item_common_data.h"
#include "items/slot_item.h"

struct ItemCommonData {
  std::shared_ptr<const SlotItemCommonData> marks;
  std::shared_ptr<const SlotItemCommonData> coins;
  std::shared_ptr<const SearchItemCommonData> searchItems;
  std::shared_ptr<const PanelTwinCommonData> interactiveTwins;
  std::shared_ptr<const PanelTwinCommonData> evidenceTwins;
  std::shared_ptr<const OpenableItem::CommonData> usableItems;
  std::shared_ptr<const OpenableItem::CommonData> doorItems;
  std::shared_ptr<const Bandit::CommonData> bandits;
  std::shared_ptr<const CasualItem::CommonData> casualItems;

  // The sets in force now.
  static ItemCommonData InForce();
  // Puts every kind's program start values in force: where a location has
  // no table for a kind, its load takes these, not the last location's.
  static void PutStartValuesInForce();
};
