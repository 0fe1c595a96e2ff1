/*
 * Gives the screen the type "common_screen" and leaves every control unhandled.
 */
#include "screens/common_screen.h"

CommonScreen::CommonScreen(HGE* engine, const std::string& scriptFile, const std::string& id)
    : AScreen(engine, scriptFile, id) {
  SetType("common_screen");
}

bool CommonScreen::OnControlActivated(int) { return false; }
