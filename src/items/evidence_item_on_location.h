// The on-location twin of an evidence entry (see PanelItemOnLocation).
#pragma once

#include "items/panel_item_on_location.h"

// Declared apart from the inventory twin: its own class-wide data, entry kind and notice.
class EvidenceItemOnLocation : public PanelItemOnLocation {
 public:
  EvidenceItemOnLocation(const std::string& id, const std::string& linkedId,
                         const hgeVector& position, std::shared_ptr<hgeSprite> fullSprite, const hgeSprite* cutSprite,
                         float startScale, float endScale, float rotation, int layer);

  // Reads "evidence_items_common_data" on top of the stack (kept).
  static void LoadCommonData(lua_State* L);
  static std::shared_ptr<const PanelTwinCommonData> GetCommonData();
  // Puts the program start values in force.
  static void ResetCommonData();

 protected:
  bool FindTarget(hgeVector* position, hgeVector* size) const override;
  void Arrive() override;
  void NotifyDone() override;
};
