#include "screens/location/location_screen.h"

void LocationScreen::RestoreFoundState() {}

void LocationScreen::RemoveFoundSearchItems(bool) {}
