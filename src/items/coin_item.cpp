/*
 * Makes the coin kind of slot item. The kCoin table gives the shared slot code this kind's
 * settings name, record, event names and error texts, and one ClassSettings holds the set in
 * force. Collect starts the coin's flight from where it lies.
 */
#include "items/coin_item.h"

#include <utility>

#include "items/class_settings.h"
#include "items/held_item.h"
#include "items/item_signals.h"
#include "items/location_services.h"

namespace {
const SlotItemKind kCoin = {
    "src\\items\\coin_item",
    "coin_common_data not initialized.",
    "coin",
    "founded_coins",
    "all_coins_founded",
    "coins_founded",
    "coin_fly_animation",
    "fire_event_on_coin_finish_move",
    "fire_event_on_coin_clicked",
    "can't load particle_system for coins. look atcoin_common_data.",
    "can't find destenation_position. look at coin_common_data.",
    "can't load coin_fly_animation for coins. look at coin_common_data.",
    false,
};

ClassSettings<CoinItem::CommonData>& CoinSettings() {
  static ClassSettings<CoinItem::CommonData> settings;
  return settings;
}
}  // namespace

CoinItem::CoinItem() : CoinItem(GetCommonData()) {}

CoinItem::CoinItem(std::shared_ptr<const CommonData> data) : SlotItem(kCoin, std::move(data)) {}

void CoinItem::LoadCommonData(lua_State* L) { CoinSettings().PutInForce(ReadCommonData(L, kCoin)); }

std::shared_ptr<const CoinItem::CommonData> CoinItem::GetCommonData() {
  return CoinSettings().InForce();
}

void CoinItem::ResetCommonData() { CoinSettings().Reset(); }

bool CoinItem::AreAllFound(ILocationServices& location) const {
  return location.AreAllCoinsFound();
}

void CoinItem::Collect() {
  // Only an untouched coin can be collected, and not while any item is held.
  if (m_state != kUntouched || HeldItem::IsAnyHeld()) return;
  PlayItemSound(m_data->clickEffect);
  TakeOff(GetPosition());
  FireItemEvent(m_data->clickedEvent, GetId(), this);
  // The burst plays only if its particle system was loaded.
  if (m_particles.IsInitialized()) m_particles.Start(true);
}
