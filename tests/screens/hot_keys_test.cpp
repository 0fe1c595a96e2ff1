// The frame callback hands released hot keys to the script before the
// screens run: Escape and F1..F12 to their global functions, the grave
// accent to the console.
#include "controls/console.h"
#include "core/program_services.h"
#include "screens/window_fixture.h"

namespace {

// A window whose own frame notes, into the script's calls, that it ran.
class HotKeyWindow : public AGameWindow {
 public:
  explicit HotKeyWindow(HGE* engine) : AGameWindow(engine, "GameWindow") {
    AttachConsole(new Console());
  }
  bool PreInit() override { return true; }
  bool Init() override { return true; }
  bool Frame(float) override {
    luaL_dostring(GetProgramServices().lua, "calls[#calls + 1] = 'frame'");
    return false;
  }
  bool Render() override { return false; }
  bool OnFocusLost() override { return false; }
  bool OnFocusGain() override { return false; }
  bool OnGfxRestore() override { return false; }
  bool OnExit() override { return true; }
};

class HotKeysTest : public WindowTest {
 protected:
  void SetUp() override {
    WindowTest::SetUp();
    luaL_dostring(L, "g_main_screen = {} g_splash_screens = {}\n"
                     "function f1_button_push() calls[#calls + 1] = 'f1' end\n"
                     "function escape_button_push() calls[#calls + 1] = 'escape' end");
  }
  // Runs the window for as many frames as `keys` has, releasing each frame's
  // keys before its frame callback.
  void RunFrames(const std::vector<std::vector<int>>& keys) {
    engine.startFrames = static_cast<int>(keys.size());
    engine.beforeFrame = [&](int frame) {
      for (int key : keys[static_cast<std::size_t>(frame)]) {
        engine.PressKey(key);
        engine.ReleaseKey(key);
      }
      if (window.GetConsole()) consoleShown.push_back(window.GetConsole()->IsVisible());
    };
    window.Run("hot keys");
  }

  HotKeyWindow window{&engine};
  std::vector<bool> consoleShown;
};

TEST_F(HotKeysTest, ReleasedKeysReachTheScriptBeforeTheFrame) {
  Register("g_main_screen");
  AGameWindow::SetScreenById("g_main_screen");
  LuaCalls();
  RunFrames({
      {HGEK_F1},
      {HGEK_F3, HGEK_ESCAPE},  // one function a frame: Escape comes first
      {HGEK_F5},               // no script function: nothing
      {},
  });
  EXPECT_EQ(LuaCalls(), (std::vector<std::string>{"f1", "frame", "escape", "frame", "frame",
                                                  "frame"}));
}

// With no screen current (a change from one deleted) no key reaches the
// script, as on the splash screen; the console still opens.
TEST_F(HotKeysTest, NoScreenCurrentNoKeys) {
  LuaCalls();
  RunFrames({{HGEK_F1}, {HGEK_ESCAPE}, {HGEK_GRAVE}, {}});
  EXPECT_EQ(LuaCalls(), (std::vector<std::string>{"frame", "frame", "frame", "frame"}));
  EXPECT_EQ(consoleShown, (std::vector<bool>{false, false, false, true}));
}

TEST_F(HotKeysTest, TheConsoleKeepsItsKeysAndTheSplashScreenHasNone) {
  Register("g_splash_screens");
  AGameWindow::SetScreenById("g_splash_screens");
  LuaCalls();
  RunFrames({{HGEK_F1}, {HGEK_ESCAPE}});
  EXPECT_EQ(LuaCalls(), (std::vector<std::string>{"frame", "frame"}));

  Register("g_main_screen");
  AGameWindow::SetScreenById("g_main_screen");
  consoleShown.clear();
  // The grave accent opens the console; Escape then completes its line and
  // calls no script; the accent closes it and Escape counts again.
  RunFrames({{HGEK_GRAVE}, {HGEK_ESCAPE}, {HGEK_GRAVE}, {HGEK_ESCAPE}, {}});
  EXPECT_EQ(consoleShown, (std::vector<bool>{false, true, true, false, false}));
  EXPECT_EQ(LuaCalls(), (std::vector<std::string>{"frame", "frame", "frame", "escape", "frame",
                                                  "frame"}));
}

}  // namespace
