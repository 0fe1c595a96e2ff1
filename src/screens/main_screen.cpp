/*
 * Two screens, the main menu and the episode selector, each only setting its type tag and
 * returning false for every control activation.
 */
#include "screens/main_screen.h"

MainScreen::MainScreen(HGE* engine, const std::string& scriptFile, const std::string& id)
    : AScreen(engine, scriptFile, id) {
  SetType("main_screen");
}

bool MainScreen::OnControlActivated(int) { return false; }

SelectorScreen::SelectorScreen(HGE* engine, const std::string& scriptFile, const std::string& id)
    : AScreen(engine, scriptFile, id) {
  SetType("selector");
}

bool SelectorScreen::OnControlActivated(int) { return false; }
