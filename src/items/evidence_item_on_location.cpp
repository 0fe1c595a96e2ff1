/*
 * Implements the on-location twin of an evidence entry. Its class-wide twin settings live in one
 * lazily built ClassSettings. LoadCommonData fills them from Lua, each constructor takes the set
 * in force at that moment, and ResetCommonData restores the start values. Target lookup and
 * arrival go through PanelItemOnLocation's templates over EvidenceItem, and completion sends a
 * single item-screen notice.
 */
#include "items/evidence_item_on_location.h"

#include "items/class_settings.h"
#include "items/evidence_item.h"
#include "items/item_signals.h"

namespace {

// Built on first call, so GetCommonData works even before any load.
ClassSettings<PanelTwinCommonData>& EvidenceTwinSettings() {
  static ClassSettings<PanelTwinCommonData> settings;
  return settings;
}
}  // namespace

// GetCommonData runs before the base is built, so the twin keeps whatever set was in force when it
// was created.
EvidenceItemOnLocation::EvidenceItemOnLocation(const std::string& id, const std::string& linkedId,
                                               const hgeVector& position, std::shared_ptr<hgeSprite> fullSprite,
                                               const hgeSprite* cutSprite, float startScale,
                                               float endScale, float rotation, int layer)
    : PanelItemOnLocation(kEvidenceItemFile, "EvidenceItemOnLocation", GetCommonData(), id, linkedId, position,
                          std::move(fullSprite), cutSprite, startScale, endScale, rotation, layer) {}

void EvidenceItemOnLocation::LoadCommonData(lua_State* L) {
  EvidenceTwinSettings().PutInForce(ReadPanelTwinCommonData(
      L, kEvidenceItemFile,
      "can't load particle_system for EvidenceItemOnLocation. look at "
      "evidence_items_common_data."));
}

std::shared_ptr<const PanelTwinCommonData> EvidenceItemOnLocation::GetCommonData() {
  return EvidenceTwinSettings().InForce();
}
void EvidenceItemOnLocation::ResetCommonData() { EvidenceTwinSettings().Reset(); }

bool EvidenceItemOnLocation::FindTarget(hgeVector* position, hgeVector* size) const {
  return FindEntryTarget<EvidenceItem>(position, size);
}

void EvidenceItemOnLocation::Arrive() {
  // The names come in the same order as the inventory twin's call: the location category first,
  // then the panel category.
  FillEntry<EvidenceItem>("evidence_items_on_location", "evidence_items");
}

// The evidence twin reports itself with the interactive kind word and makes
// no second call.
void EvidenceItemOnLocation::NotifyDone() {
  NotifyItemScreen(this, "interactive_item_on_location", "");
}
