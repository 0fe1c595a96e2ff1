#include "items/item_common_data.h"

#include "items/coin_item.h"
#include "items/door_item.h"
#include "items/evidence_item_on_location.h"
#include "items/interactive_item_on_location.h"
#include "items/mark_item.h"
#include "items/search_item.h"
#include "items/usable_item.h"

// Copies each kind's current settings pointer, so the returned set keeps those objects even after
// a later load puts new ones in force.
ItemCommonData ItemCommonData::InForce() {
  ItemCommonData sets;
  sets.marks = MarkItem::GetCommonData();
  sets.coins = CoinItem::GetCommonData();
  sets.searchItems = SearchItem::GetCommonData();
  sets.interactiveTwins = InteractiveItemOnLocation::GetCommonData();
  sets.evidenceTwins = EvidenceItemOnLocation::GetCommonData();
  sets.usableItems = UsableItem::GetCommonData();
  sets.doorItems = DoorItem::GetCommonData();
  sets.bandits = Bandit::GetCommonData();
  sets.casualItems = CasualItem::GetCommonData();
  return sets;
}

void ItemCommonData::PutStartValuesInForce() {
  // Both functions and the struct name the same nine kinds, so a new kind must be added to all
  // three. Any kind left out here would keep the last location's settings.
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
