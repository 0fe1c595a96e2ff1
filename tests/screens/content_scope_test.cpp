// Content runs from every engine callback, not only from the frame's scene
// work: a screen it deletes, whose code may be on the stack, stays alive
// until the callback has ended, and goes then.
#include <functional>

#include "core/program_services.h"
#include "screen_doubles.h"
#include "screens/window_fixture.h"

namespace {

// A window whose own callbacks run the test's script function "Test_Run".
class ContentWindow : public AGameWindow {
 public:
  explicit ContentWindow(HGE* engine) : AGameWindow(engine, "GameWindow") {}
  bool PreInit() override { return true; }
  bool Init() override { return true; }
  bool Frame(float) override { return RunScript("frame"); }
  bool Render() override { return RunScript("render"); }
  bool OnFocusLost() override { return RunScript("focus lost"); }
  bool OnFocusGain() override { return RunScript("focus gained"); }
  bool OnGfxRestore() override { return RunScript("graphics restored"); }
  bool OnExit() override { return RunScript("exit"); }

  // The callback that runs the script, once.
  std::string runs;

 private:
  bool RunScript(const std::string& callback) {
    if (callback != runs) return false;
    runs.clear();
    call_va("Test_Run", "");
    return false;
  }
};

class ContentScopeTest : public WindowTest {
 protected:
  void SetUp() override {
    WindowTest::SetUp();
    lua_pushlightuserdata(L, &victimGone);
    lua_pushcclosure(L, &VictimGone, 1);
    lua_setglobal(L, "test_victim_gone");
    // The victim is deleted, then asked whether it is still there.
    luaL_dostring(L, "function Test_Run()\n"
                     "  hge.delete_screen_by_id('victim')\n"
                     "  gone_in_call = test_victim_gone()\n"
                     "end\n");
  }

  // A current screen, and the victim, held by the registry alone.
  void Prepare() {
    auto current = std::make_shared<StubScreen>("current");
    AGameWindow::AddScreen(current);
    AGameWindow::SetCurrentScreen(current);
    auto victim = std::make_shared<StubScreen>("victim");
    victim->destroyed = &victimGone;
    AGameWindow::AddScreen(victim);
    victimGone = false;
    luaL_dostring(L, "gone_in_call = nil");
  }

  bool GoneInCall() {
    lua_getglobal(L, "gone_in_call");
    const bool gone = lua_toboolean(L, -1) != 0;
    lua_pop(L, 1);
    return gone;
  }

  bool victimGone = false;
  ContentWindow window{&engine};

 private:
  static int VictimGone(lua_State* L) {
    lua_pushboolean(L, *static_cast<bool*>(lua_touserdata(L, lua_upvalueindex(1))));
    return 1;
  }
};

TEST_F(ContentScopeTest, AScreenDeletedFromAnyCallbackLivesUntilTheCallbackHasEnded) {
  const struct {
    const char* callback;
    hgeFuncState engineCallback;  // called between frames; HGE_FRAMEFUNC: the frame itself
    int key;                      // released before the frame: a hot key runs the script
  } cases[] = {
      {"frame", HGE_FRAMEFUNC, 0},
      {"hot key", HGE_FRAMEFUNC, HGEK_F2},
      {"render", HGE_RENDERFUNC, 0},
      {"focus lost", HGE_FOCUSLOSTFUNC, 0},
      {"focus gained", HGE_FOCUSGAINFUNC, 0},
      {"graphics restored", HGE_GFXRESTOREFUNC, 0},
      {"exit", HGE_EXITFUNC, 0},
  };
  luaL_dostring(L, "function f2_button_push() Test_Run() end");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.callback);
    AGameWindow::ClearScreenState();
    Prepare();
    window.runs = c.key ? "" : c.callback;
    bool goneAfter = false;
    engine.startFrames = 2;
    engine.beforeFrame = [&](int frame) {
      if (frame == 1) {
        goneAfter = victimGone;
        return;
      }
      if (c.key) {
        engine.PressKey(c.key);
        engine.ReleaseKey(c.key);
      }
      if (c.engineCallback == HGE_FRAMEFUNC) return;
      engine.System_GetState(c.engineCallback)();
      goneAfter = victimGone;
      engine.startFrames = 1;
    };
    window.Run("content scope");
    EXPECT_FALSE(GoneInCall());
    EXPECT_TRUE(goneAfter);
    EXPECT_FALSE(AGameWindow::GetScreenById("victim"));
  }
}

}  // namespace
