#include "lua/current_screen_lookup.h"

#include "framework/agame_window.h"
#include "hgegui.h"

namespace {

CurrentScreenLookup g_lookup;

}  // namespace

void SetCurrentScreenLookup(const CurrentScreenLookup& lookup) { g_lookup = lookup; }

std::string CurrentScreenId() {
  if (g_lookup.screenId) return g_lookup.screenId();
  const std::shared_ptr<IScreen> screen = AGameWindow::GetCurrentScreen();
  return screen ? screen->GetId() : std::string();
}

hgeGUIObject* CurrentScreenControl(const std::string& id) {
  if (g_lookup.control) return g_lookup.control(id);
  const std::shared_ptr<IScreen> screen = AGameWindow::GetCurrentScreen();
  if (!screen) return nullptr;
  hgeGUI* gui = screen->GetGui();
  return gui ? gui->GetCtrl(screen->FindControlId(id)) : nullptr;
}
