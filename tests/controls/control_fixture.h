// Controls on the fake engine: a running Lua state with the Player's event
// bus, a screen without a script made current, and pictures served to the
// resource lookups by name ("pic", "pic2": sprites; "anim": a three-frame
// animation that plays once).
#pragma once

#include <map>
#include <memory>
#include <string>

#include "controls/acontrol.h"
#include "controls/control_factory.h"
#include "controls/image.h"
#include "hgeanim.h"
#include "hgesprite.h"
#include "lua/current_screen_lookup.h"
#include "lua/lua_resource_lookup.h"
#include "screens/screen_fixture.h"
#include "support/borrowed_share.h"

class ControlLookup : public ILuaResourceLookup {
 public:
  std::map<std::string, hgeSprite*> sprites;
  std::map<std::string, hgeAnimation*> animations;

  std::shared_ptr<hgeSprite> GetSprite(const std::string& id) override { return Borrowed(Find(sprites, id)); }
  std::shared_ptr<hgeAnimation> GetAnimation(const std::string& id) override {
    return Borrowed(Find(animations, id));
  }
  std::shared_ptr<hgeFont> GetFont(const std::string&) override { return nullptr; }
  std::shared_ptr<hgeParticleSystem> GetParticleSystem(const std::string&) override { return nullptr; }

 private:
  template <class T>
  static T* Find(const std::map<std::string, T*>& from, const std::string& id) {
    const auto it = from.find(id);
    return it == from.end() ? nullptr : it->second;
  }
};

// A screen that only holds controls.
class ControlScreen : public AScreen {
 public:
  ControlScreen(HGE* engine, const std::string& id) : AScreen(engine, "", id, false) {}
  bool OnControlActivated(int) override { return false; }
};

class ControlTest : public ScreenTest {
 protected:
  void SetUp() override {
    ScreenTest::SetUp();
    engine.AddTexture("pics/pic.png", 64, 64, 0xFFFFFFFF);
    texture = engine.Texture_Load("pics/pic.png", 0, false);
    sprite = std::make_unique<hgeSprite>(texture, 0.0f, 0.0f, 32.0f, 32.0f);
    sprite2 = std::make_unique<hgeSprite>(texture, 32.0f, 0.0f, 32.0f, 32.0f);
    animation = std::make_unique<hgeAnimation>(texture, 3, 10.0f, 0.0f, 32.0f, 16.0f, 16.0f);
    animation->SetMode(HGEANIM_FWD | HGEANIM_NOLOOP);
    lookup.sprites["pic"] = sprite.get();
    lookup.sprites["pic2"] = sprite2.get();
    lookup.animations["anim"] = animation.get();
    SetLuaResourceLookup(&lookup);
    screen = std::make_shared<ControlScreen>(&engine, "screen_a");
    AGameWindow::AddScreen(screen);
    AGameWindow::SetScreenById("screen_a");
  }
  void TearDown() override {
    screen.reset();
    SetLuaResourceLookup(nullptr);
    ScreenTest::TearDown();
  }

  // Builds the controls of a Lua array (an expression) into the screen.
  void Build(const std::string& controls, AScreen* into = nullptr) {
    AScreen* target = into ? into : screen.get();
    Push(controls);
    LoadControlsFromLuaTable(L, target->GetGui(), nullptr, target->GetId(), target);
    lua_pop(L, 1);
  }
  // The message of a failing Build into a fresh screen named "screen_a".
  std::string BuildError(const std::string& controls) {
    const int top = lua_gettop(L);
    ControlScreen fresh(&engine, "screen_a");
    Push(controls);
    const std::string text = CrushText([&] {
      LoadControlsFromLuaTable(L, fresh.GetGui(), nullptr, fresh.GetId(), &fresh);
    });
    lua_pop(L, 1);
    EXPECT_EQ(lua_gettop(L), top);
    return text;
  }
  void Push(const std::string& expression) {
    ASSERT_EQ(luaL_loadstring(L, ("return " + expression).c_str()), 0) << lua_tostring(L, -1);
    ASSERT_EQ(lua_pcall(L, 0, 1, 0), 0) << lua_tostring(L, -1);
  }
  void Run(const std::string& code) {
    if (luaL_dostring(L, code.c_str()) != 0) {
      ADD_FAILURE() << lua_tostring(L, -1);
      lua_pop(L, 1);
    }
  }
  // The global's value as Lua's tostring gives it.
  std::string Global(const char* name) {
    lua_getglobal(L, "tostring");
    lua_getglobal(L, name);
    lua_call(L, 1, 1);
    const char* text = lua_tostring(L, -1);
    const std::string value = text ? text : "<nil>";
    lua_pop(L, 1);
    return value;
  }

  template <class T = AControl>
  T* Find(const std::string& id) {
    return dynamic_cast<T*>(screen->GetGui()->GetCtrl(screen->FindControlId(id)));
  }

  HTEXTURE texture = 0;
  std::unique_ptr<hgeSprite> sprite, sprite2;
  std::unique_ptr<hgeAnimation> animation;
  ControlLookup lookup;
  std::shared_ptr<ControlScreen> screen;
};
