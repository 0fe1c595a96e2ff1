/*
 * Switches each control in the current screen's id map into or out of developer mode.
 */
#include "controls/developer_mode_controls.h"

#include "controls/acontrol.h"
#include "framework/agame_window.h"
#include "framework/ascreen.h"

void ApplyDeveloperModeToControls(bool on) {
  const std::shared_ptr<IScreen> current = AGameWindow::GetCurrentScreen();
  AScreen* screen = dynamic_cast<AScreen*>(current.get());
  // A current screen that is not an AScreen is left alone, as are ids whose GUI object is not an
  // AControl.
  if (!screen) return;
  for (const auto& entry : screen->GetControlIdMap()) {
    AControl* control = dynamic_cast<AControl*>(screen->GetGui()->GetCtrl(entry.second));
    if (!control) continue;
    if (on)
      control->EnterDeveloperMode();
    else
      control->LeaveDeveloperMode();
  }
}
