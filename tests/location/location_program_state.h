// What building a location leaves behind program-wide: its counters and the
// class-wide settings of every item kind. A test that builds locations on
// the real program state puts it back with this.
#pragma once

#include "items/bandit.h"
#include "items/casual_item.h"
#include "items/coin_item.h"
#include "items/door_item.h"
#include "items/evidence_item_on_location.h"
#include "items/interactive_item_on_location.h"
#include "items/mark_item.h"
#include "items/search_item.h"
#include "items/usable_item.h"
#include "screens/location/location_screen.h"

inline void ResetLocationProgramState() {
  LocationScreen::ResetProgramWideCounters();
  MarkItem::ResetCommonData();
  CoinItem::ResetCommonData();
  SearchItem::ResetCommonData();
  InteractiveItemOnLocation::ResetCommonData();
  EvidenceItemOnLocation::ResetCommonData();
  UsableItem::ResetCommonData();
  DoorItem::ResetCommonData();
  Bandit::ResetCommonData();
  CasualItem::ResetCommonData();
}
