/*
 * Gives LocationScreen's loading, search-list shuffle and swap, and list-mode methods empty
 * bodies. Each call returns at once, whatever arguments it gets. It changes no item list, no panel
 * and no Lua stack.
 */
#include "screens/location/location_screen.h"

void LocationScreen::LoadMarks(lua_State*, const char*) {}
void LocationScreen::LoadCoins(lua_State*, const char*) {}
void LocationScreen::LoadSearchItems(lua_State*, const char*) {}
void LocationScreen::LoadInteractiveItems(lua_State*, const char*) {}
void LocationScreen::LoadEvidenceItems(lua_State*, const char*) {}
void LocationScreen::LoadUsableItems(lua_State*, const char*) {}
void LocationScreen::LoadDoorItems(lua_State*, const char*) {}
void LocationScreen::LoadBonusItems(lua_State*, const char*) {}
void LocationScreen::LoadBandits(lua_State*, const char*) {}
void LocationScreen::LoadCasualItems(lua_State*, const char*) {}
void LocationScreen::ShuffleSearchItems() {}
void LocationScreen::SwapSearchItems(unsigned, unsigned) {}
void LocationScreen::ApplyListMode(int) {}
