#include "script/lua_functions_system.h"

#include "framework/agame_window.h"
#include "framework/ascreen.h"
#include "framework/game.h"

int lua_close_window(lua_State* L) {
  const bool close = lua_toboolean(L, 1) != 0;
  const bool free = lua_gettop(L) == 2 && lua_toboolean(L, 2) != 0;
  if (close && free) {
    std::shared_ptr<IScreen> screen = AGameWindow::GetCurrentScreen();
    if (AScreen* base = dynamic_cast<AScreen*>(screen.get())) base->FreeResources(0.1f);
  }
  Game::SetCloseWindow(close);
  return 0;
}
