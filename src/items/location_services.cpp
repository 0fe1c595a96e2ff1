/*
 * Lookups of the game window's current screen for items: the screen itself, its id, its location
 * interface and whether it shows a dialog.
 */
#include "items/location_services.h"

#include "framework/agame_window.h"
#include "framework/iscreen.h"

std::shared_ptr<IScreen> CurrentItemScreen() { return AGameWindow::GetCurrentScreen(); }

std::string CurrentItemScreenId() {
  const std::shared_ptr<IScreen> screen = CurrentItemScreen();
  return screen ? screen->GetId() : std::string();
}

ILocationServices* CurrentLocation() {
  // Null both when there is no screen and when the screen does not implement ILocationServices.
  return dynamic_cast<ILocationServices*>(CurrentItemScreen().get());
}

bool IsDialogOnCurrentScreen() {
  const std::shared_ptr<IScreen> screen = CurrentItemScreen();
  return screen && screen->IsAnyDialogOnScreen("");
}
