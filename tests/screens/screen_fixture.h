// A running Lua state on the screen tests' first script, a Player for the
// program-wide events, and clean screen state around every test.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "framework/agame_window.h"
#include "framework/ascreen.h"
#include "core/debug.h"
#include "framework/fade_overlay.h"
#include "framework/game_clock.h"
#include "lua/lua_fixture.h"  // CrushText
#include "lua/lua_support.h"
#include "core/player.h"
#include "core/program_services.h"
#include "script/script_runtime.h"
#include "support/fake_engine.h"
#include "support/lua_list.h"

inline std::string ScreenData(const std::string& name) {
  return std::string(HARROWMERE_TEST_DATA_DIR) + "/screens/" + name;
}

// An AScreen on the test tables that logs its transition steps.
class TestScreen : public AScreen {
 public:
  TestScreen(HGE* engine, const std::string& id, const std::string& type = "",
             const std::string& file = ScreenData("tables.lua"),
             std::vector<std::string>* log = nullptr)
      : AScreen(engine, file, id), m_log(log) {
    SetType(type);
  }

  bool OnControlActivated(int id) override {
    activated.push_back(id);
    return handles;
  }
  void RestoreFoundState() override { ++restores; }
  void OnFrame(float) override { ++onFrames; }

  bool Load(float dt) override { return Note("Load", AScreen::Load(dt)); }
  bool UpdateFadeIn(float dt) override { return Note("FadeIn", AScreen::UpdateFadeIn(dt)); }
  bool AnimationEnter(float dt) override { return Note("Enter", AScreen::AnimationEnter(dt)); }
  bool AnimationLeave(float dt) override { return Note("Leave", AScreen::AnimationLeave(dt)); }
  bool UpdateFadeOut(float dt) override { return Note("FadeOut", AScreen::UpdateFadeOut(dt)); }
  bool FreeResources(float dt) override { return Note("Free", AScreen::FreeResources(dt)); }
  bool Update(float dt) override { return Note("Update", AScreen::Update(dt)); }

  std::vector<int> activated;
  bool handles = false;
  int restores = 0;
  int onFrames = 0;

 private:
  bool Note(const char* step, bool result) {
    if (m_log) m_log->push_back(GetId() + " " + step);
    return result;
  }
  std::vector<std::string>* m_log;
};

class ScreenTest : public FakeEngineTest {
 protected:
  void SetUp() override {
    engine.SetIni("lua", "path_to_first_lua_file", ScreenData("first.lua"));
    engine.System_SetState(HGE_SCREENWIDTH, 1024);
    engine.System_SetState(HGE_SCREENHEIGHT, 768);
    script.Open();
    L = script.L();
    lua_settop(L, 0);
    lua_pushlightuserdata(L, &engine);
    lua_pushcclosure(L, &AddScreenFromLua, 1);
    lua_setglobal(L, "test_add_screen");
    player = std::make_unique<Player>(&engine, 1, "Davor", "1", 0);
    FadeOverlay::SetFadeTime(1.0f);
    FadeOverlay::SetClock(0.0f);
    FadeOverlay::SetOn(false);
    GameClock::SetStopped(false);
    GameClock::SetPaused(false);
  }
  void TearDown() override {
    AGameWindow::ClearScreenState();
    player.reset();
    script.Close();
  }

  std::shared_ptr<TestScreen> Register(const std::string& id, const std::string& type = "") {
    auto screen = std::make_shared<TestScreen>(&engine, id, type, ScreenData("tables.lua"), &steps);
    AGameWindow::AddScreen(screen);
    return screen;
  }

  // One frame of the scene-work stack.
  void Frame(float dt) {
    AGameWindow::RunSceneWork(dt);
    engine.AdvanceFrame(dt);
  }

  // What the first script noted since the last call.
  std::vector<std::string> LuaCalls() { return TakeLuaStrings(L, "calls"); }

  std::vector<std::string> TakeSteps() {
    std::vector<std::string> taken;
    taken.swap(steps);
    return taken;
  }

  // First, so that it puts back the services (the screens' fakes and
  // builders a test installs among them) after everything else has gone.
  ScopedProgramServices installed;
  lua_State* L = nullptr;
  ScriptRuntime script;
  std::unique_ptr<Player> player;
  std::vector<std::string> steps;

 private:
  // test_add_screen(id, type): registers a TestScreen, as load_screen would.
  static int AddScreenFromLua(lua_State* L) {
    try {
      HGE* engine = static_cast<HGE*>(lua_touserdata(L, lua_upvalueindex(1)));
      AGameWindow::AddScreen(std::make_shared<TestScreen>(engine, luaL_checkstring(L, 1),
                                                          luaL_optstring(L, 2, "")));
    } catch (const std::exception& e) {
      lua_pushstring(L, e.what());
      return lua_error(L);
    }
    return 0;
  }
};
