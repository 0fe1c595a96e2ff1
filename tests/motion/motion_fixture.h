// A running Lua state whose first script logs the calls it receives, a
// Player for the program-wide events and a fake engine with a texture for
// animations.
#pragma once

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "hgeanim.h"
#include "lua/lua_fixture.h"  // CrushText
#include "lua/lua_resource_lookup.h"
#include "lua/lua_support.h"
#include "core/player.h"
#include "script/script_runtime.h"
#include "support/fake_engine.h"
#include "support/lua_list.h"
#include "support/borrowed_share.h"

// Animations by id for lua_get_anim; everything else is absent.
class AnimationLookup : public ILuaResourceLookup {
 public:
  std::shared_ptr<hgeSprite> GetSprite(const std::string&) override { return nullptr; }
  std::shared_ptr<hgeAnimation> GetAnimation(const std::string& id) override {
    const auto it = animations.find(id);
    return it == animations.end() ? nullptr : Borrowed(it->second.get());
  }
  std::shared_ptr<hgeFont> GetFont(const std::string&) override { return nullptr; }
  std::shared_ptr<hgeParticleSystem> GetParticleSystem(const std::string&) override { return nullptr; }

  std::map<std::string, std::unique_ptr<hgeAnimation>> animations;
};

class MotionTest : public FakeEngineTest {
 protected:
  void SetUp() override {
    engine.SetIni("lua", "path_to_first_lua_file",
                  std::string(HARROWMERE_TEST_DATA_DIR) + "/motion/first.lua");
    script.Open();
    L = script.L();
    lua_settop(L, 0);
    player = std::make_unique<Player>(&engine, 1, "Davor", "1", 0);
    engine.AddTexture("anim.png", 64, 16);
    texture = static_cast<HGE&>(engine).Texture_Load("anim.png");
    SetLuaResourceLookup(&lookup);
  }
  void TearDown() override {
    SetLuaResourceLookup(nullptr);
    lookup.animations.clear();
    player.reset();
    script.Close();
  }

  // Four 16 x 16 frames at 10 frames a second.
  hgeAnimation* AddAnimation(const std::string& id, bool loop) {
    auto animation = std::make_unique<hgeAnimation>(texture, 4, 10.0f, 0.0f, 0.0f, 16.0f, 16.0f);
    animation->SetMode(HGEANIM_FWD | (loop ? HGEANIM_LOOP : HGEANIM_NOLOOP));
    hgeAnimation* raw = animation.get();
    lookup.animations[id] = std::move(animation);
    return raw;
  }

  void Run(const std::string& code) {
    if (luaL_dostring(L, code.c_str()) != 0) {
      ADD_FAILURE() << lua_tostring(L, -1);
      lua_pop(L, 1);
    }
  }
  // Pushes the value of a Lua expression (a table to load from).
  void Push(const std::string& expression) {
    ASSERT_EQ(luaL_loadstring(L, ("return " + expression).c_str()), 0);
    ASSERT_EQ(lua_pcall(L, 0, 1, 0), 0);
  }
  // The calls the script logged since the last look, then forgets them.
  std::vector<std::string> TakeCalls() { return TakeLuaStrings(L, "calls"); }

  lua_State* L = nullptr;
  ScriptRuntime script;
  std::unique_ptr<Player> player;
  AnimationLookup lookup;
  HTEXTURE texture = 0;
};

using Calls = std::vector<std::string>;
