#include "screens/location/location_screen.h"

void LocationScreen::ShowHint() {}

float LocationScreen::GetTemperature() { return 0.0f; }

int LocationScreen::GetSearchItemRest() { return 0; }

int LocationScreen::GetUsableItemRest() { return 0; }
