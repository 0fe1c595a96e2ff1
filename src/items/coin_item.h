// A coin hidden on a location (or a reward star of the shooting mini-game).
#pragma once

#include "items/slot_item.h"

class CoinItem final : public SlotItem {
 public:
  using CommonData = SlotItemCommonData;

  // With the settings in force; throws "coin_common_data not initialized."
  // before a successful load.
  CoinItem();
  // With settings a screen kept (the mini-game's stars).
  explicit CoinItem(std::shared_ptr<const CommonData> data);

  // Reads "coin_common_data" (or the mini-game's "star_common_data") on top
  // of the stack and puts it in force.
  static void LoadCommonData(lua_State* L);
  static std::shared_ptr<const CommonData> GetCommonData();
  // Puts the program start values in force.
  static void ResetCommonData();

  // A cleared counting flag keeps a click out of "coins_founded".
  void SetCounting(bool counting) { m_counting = counting; }
  bool IsCounting() const { return m_counting; }
  int GetCoinState() const { return GetItemState(); }
  // The flight from where the coin lies, without click, counter, handler or
  // record.
  void Collect();

 protected:
  bool CountsClicks() const override { return m_counting; }
  bool AreAllFound(ILocationServices& location) const override;

 private:
  bool m_counting = true;
};
