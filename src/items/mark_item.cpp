/*
 * Defines the mark kind of slot item. A fixed table describes marks to the shared SlotItem code,
 * and one settings holder keeps the mark common data read from Lua. LoadCommonData puts new
 * settings in force, GetCommonData hands the current ones to each new mark, and ResetCommonData
 * restores the start values.
 */
#include "items/mark_item.h"

#include "items/class_settings.h"
#include "items/location_services.h"

namespace {
// The entries are positional and fill SlotItemKind's fields in declaration order. Reordering them
// shifts every key and message.
const SlotItemKind kMark = {
    "src\\items\\markItem",
    "mark_common_data not initialized.",
    "mark",
    "founded_marks",
    "all_marks_founded",
    "marks_founded",
    "mark_fly_animation",
    "fire_event_on_mark_finish_move",
    "fire_event_on_mark_clicked",
    "can't load particle_system for Marks. look at mark_common_data.",
    "can't find destenation_position. look at mark_common_data.",
    "can't load mark_fly_animation or on_panel_found_spr or on_panel_not_found_spr for Marks. "
    "look at mark_common_data.",
    true,
};

ClassSettings<MarkItem::CommonData>& MarkSettings() {
  // Function-local static, so the holder is built on first use and not during static
  // initialization.
  static ClassSettings<MarkItem::CommonData> settings;
  return settings;
}
}  // namespace

MarkItem::MarkItem() : SlotItem(kMark, GetCommonData()) {}

void MarkItem::LoadCommonData(lua_State* L) { MarkSettings().PutInForce(ReadCommonData(L, kMark)); }

std::shared_ptr<const MarkItem::CommonData> MarkItem::GetCommonData() {
  return MarkSettings().InForce();
}

void MarkItem::ResetCommonData() { MarkSettings().Reset(); }

// Marks defer to the location's own check instead of scanning the items themselves.
bool MarkItem::AreAllFound(ILocationServices& location) const {
  return location.AreAllMarksFound();
}
