// A coin hidden on a location (or a reward star of the shooting mini-game).
#pragma once

#include "items/slot_item.h"

class CoinItem final : public SlotItem {
 public:
  using CommonData = SlotItemCommonData;

  // Throws "coin_common_data not initialized." before a successful load.
  CoinItem();

  // Reads "coin_common_data" (or the mini-game's "star_common_data") on top
  // of the stack; the last load wins for the whole program.
  static void LoadCommonData(lua_State* L);
  static const CommonData& GetCommonData() { return s_commonData; }
  // Forgets the loaded settings (program start values).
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
  static CommonData s_commonData;
  bool m_counting = true;
};
