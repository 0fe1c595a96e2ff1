/*
 * Implements the on-location twin of an inventory entry. It keeps its own class-wide twin
 * settings: LoadCommonData fills them from Lua, each constructor takes the set in force, and
 * ResetCommonData restores the start values. Target lookup and arrival use PanelItemOnLocation's
 * templates over InteractiveItem. Completion sends two item-screen notices in a fixed order.
 */
#include "items/interactive_item_on_location.h"

#include "items/class_settings.h"
#include "items/interactive_item.h"
#include "items/item_signals.h"

namespace {

// Built on first call, so GetCommonData works even before any load.
ClassSettings<PanelTwinCommonData>& InteractiveTwinSettings() {
  static ClassSettings<PanelTwinCommonData> settings;
  return settings;
}
}  // namespace

// GetCommonData runs before the base is built, so the twin keeps whatever set was in force when it
// was created.
InteractiveItemOnLocation::InteractiveItemOnLocation(const std::string& id,
                                                     const std::string& linkedId,
                                                     const hgeVector& position,
                                                     std::shared_ptr<hgeSprite> fullSprite, const hgeSprite* cutSprite,
                                                     float startScale, float endScale,
                                                     float rotation, int layer)
    : PanelItemOnLocation(kInteractiveItemFile, "InteractiveItemOnLocation", GetCommonData(), id, linkedId,
                          position, std::move(fullSprite), cutSprite, startScale, endScale, rotation,
                          layer) {}

void InteractiveItemOnLocation::LoadCommonData(lua_State* L) {
  InteractiveTwinSettings().PutInForce(ReadPanelTwinCommonData(
      L, kInteractiveItemFile,
      "can't load particle_system for InteractiveItemOnLocation. look at "
      "iteractive_item_common_data."));
}

std::shared_ptr<const PanelTwinCommonData> InteractiveItemOnLocation::GetCommonData() {
  return InteractiveTwinSettings().InForce();
}
void InteractiveItemOnLocation::ResetCommonData() { InteractiveTwinSettings().Reset(); }

bool InteractiveItemOnLocation::FindTarget(hgeVector* position, hgeVector* size) const {
  return FindEntryTarget<InteractiveItem>(position, size);
}

void InteractiveItemOnLocation::Arrive() {
  // The location category comes first and the panel category second; the second matches the
  // category InteractiveItem saves its records under.
  FillEntry<InteractiveItem>("interactive_items_on_location", "interactive_items");
}

void InteractiveItemOnLocation::NotifyDone() {
  NotifyItemScreen(this, "interactive_item_on_location", "");
  // Sent after the kind notice, with an empty kind, so the screen can recheck which items are
  // clickable; the evidence twin sends only the first notice.
  NotifyItemScreen(this, "", "check_if_user_can_click_any_item");
}
