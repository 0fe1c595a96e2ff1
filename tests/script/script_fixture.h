// Script functions driven from Lua: the screen tests' Lua state with "hge",
// a fake engine, a Player and the screen registry; run(code) gives the error
// text ("" when the code ran).
#pragma once

#include <string>

#include "screens/screen_fixture.h"
#include "script/script_interface_state.h"

class ScriptTest : public ScreenTest {
 protected:
  // "" when the code ran, else the error's text.
  std::string run(const std::string& code) {
    if (luaL_dostring(L, code.c_str()) == 0) return {};
    std::string text = lua_tostring(L, -1) ? lua_tostring(L, -1) : "<not a string>";
    lua_pop(L, 1);
    return text;
  }
  // The value of a Lua expression as text (tostring), or the error.
  std::string eval(const std::string& expression) {
    const std::string error = run("__result = tostring(" + expression + ")");
    if (!error.empty()) return "error: " + error;
    lua_getglobal(L, "__result");
    std::string value = lua_tostring(L, -1);
    lua_pop(L, 1);
    return value;
  }
  // The current screen made of a test screen with that id.
  std::shared_ptr<TestScreen> MakeCurrent(const std::string& id) {
    auto screen = Register(id);
    AGameWindow::SetCurrentScreen(screen);
    return screen;
  }
};
