// A screen with no behaviour of its own beyond the screen base: menus and
// pages that scripts build.
#pragma once

#include "framework/ascreen.h"

class CommonScreen : public AScreen {
 public:
  CommonScreen(HGE* engine, const std::string& scriptFile, const std::string& id);
  bool OnControlActivated(int id) override;
};
