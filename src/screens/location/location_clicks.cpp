#include "screens/location/location_screen.h"

bool LocationScreen::OnControlActivated(int) { return false; }

void LocationScreen::NotifyFieldClick(const hgeVector&, bool, const std::string&) {}

void LocationScreen::NotifyInteractiveItemClick(const hgeVector&, bool, const std::string&) {}

void LocationScreen::SortItemsByLayer() { SortDrawListByLayer(m_drawList); }

void LocationScreen::OnFieldClick() {}

void LocationScreen::OnInventoryClick() {}
