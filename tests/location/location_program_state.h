// What building a location leaves behind program-wide: its counters and the
// class-wide settings of every item kind. A test that builds locations on
// the real program state puts it back with this.
#pragma once

#include "items/item_common_data.h"
#include "screens/location/location_screen.h"

inline void ResetLocationProgramState() {
  LocationScreen::ResetProgramWideCounters();
  ItemCommonData::PutStartValuesInForce();
}
