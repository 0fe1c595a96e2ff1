// The on-location twin of an inventory entry (see PanelItemOnLocation).
#pragma once

#include "items/panel_item_on_location.h"

class InteractiveItemOnLocation : public PanelItemOnLocation {
 public:
  InteractiveItemOnLocation(const std::string& id, const std::string& linkedId,
                            const hgeVector& position, std::shared_ptr<hgeSprite> fullSprite,
                            const hgeSprite* cutSprite, float startScale, float endScale,
                            float rotation, int layer);

  // Reads "interactive_items_comon_data" on top of the stack (kept).
  static void LoadCommonData(lua_State* L);
  static std::shared_ptr<const PanelTwinCommonData> GetCommonData();
  // Puts the program start values in force.
  static void ResetCommonData();

 protected:
  bool FindTarget(hgeVector* position, hgeVector* size) const override;
  void Arrive() override;
  void NotifyDone() override;
};
