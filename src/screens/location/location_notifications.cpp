#include "items/bandit.h"
#include "items/door_item.h"
#include "items/search_item.h"
#include "items/usable_item.h"
#include "screens/location/location_screen.h"

int LocationScreen::s_namesSlotCounter = -1;

void LocationScreen::CanUserClickAnyItem(IObject*, const std::string&, const std::string&) {}

void LocationScreen::CanUserFindAnyItem() {}

bool LocationScreen::IsLocationComplete() { return false; }

void LocationScreen::SetListMode(int mode) {
  if ((mode != kImagesMode && mode != kNamesMode) || mode == m_listMode) return;
  m_listMode = mode;
  ApplyListMode(mode);
}

int LocationScreen::GetSearchItemIndex(const std::string&) { return 0; }

bool LocationScreen::TryGetSearchItemIndex(const std::string&, int*) { return false; }

bool LocationScreen::AreAllCoinsFound() { return false; }

bool LocationScreen::AreAllMarksFound() { return false; }

SearchItem* LocationScreen::FindSearchItemById(const std::string&) { return nullptr; }

UsableItem* LocationScreen::FindUsableItemById(const std::string&) { return nullptr; }

DoorItem* LocationScreen::FindDoorItemById(const std::string&) { return nullptr; }

void LocationScreen::EnableBandits(bool enable) { m_banditsEnabled = enable; }

void LocationScreen::ShowBandit(const std::string&) {}

void LocationScreen::FinishDraggingInteractiveItem(bool) {}

bool LocationScreen::IsBonusEnabled(const std::string&) { return false; }

bool LocationScreen::IsOverSearchItem(const hgeVector&) { return false; }

bool LocationScreen::IsOverInteractiveItem(const hgeVector&) { return false; }

bool LocationScreen::IsOverUsableItem(const hgeVector&) { return false; }
