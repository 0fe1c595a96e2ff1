// A fake engine holding a small particles folder, and a bare Lua state for
// the end callbacks.
#pragma once

#include <gtest/gtest.h>
#include <lua.hpp>

#include <cstdint>
#include <string>
#include <vector>

#include "core/debug.h"
#include "core/program_services.h"
#include "support/fake_engine.h"
#include "support/crush_text.h"

// Two emitters for the fake folder. The intensive spark bursts 3 particles that live 200 ms.
// glow_loop sits in the loops folder with a 500 ms run and interval1 of 100, and it draws two 16 x
// 8 frames, the second mirrored on x. The tests rely on these numbers.
inline const char* kEffectsFile = R"(magic-ptc 1
[emitter spark]
duration = 100
[type t]
intensive = 1
frames = img/dot.png
frame_size = 8, 8
burst = 3
max = 10
life = 200

[emitter glow_loop]
folder = loops
duration = 500
interval1 = 100
[type g]
frames = img/dot.png, img/half.png flip_x
frame_size = 16, 8
rate = 20
life = 400
)";

class MagicFixture : public ::testing::Test {
 protected:
  // m_scope takes the engine member declared before it, and the files are added before any manager
  // loads the folder; dot.png is a 4 x 4 texture of one colour.
  MagicFixture() : m_scope(engine) {
    engine.AddFile("assets/particles/effects.ptc", std::string(kEffectsFile));
    engine.AddTexture("assets/particles/img/dot.png", 4, 4, 0xFF00FF00);
    // A real 2 x 1 PNG: blue, then red.
    const std::vector<std::uint8_t> half = {
        0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a, 0x00, 0x00, 0x00, 0x0d, 0x49, 0x48, 0x44,
        0x52, 0x00, 0x00, 0x00, 0x02, 0x00, 0x00, 0x00, 0x01, 0x08, 0x06, 0x00, 0x00, 0x00, 0xf4,
        0x22, 0x7f, 0x8a, 0x00, 0x00, 0x00, 0x10, 0x49, 0x44, 0x41, 0x54, 0x78, 0x9c, 0x63, 0x60,
        0x60, 0xf8, 0xff, 0xff, 0x3f, 0x90, 0x00, 0x00, 0x0f, 0xf9, 0x03, 0xfd, 0x1d, 0x33, 0x33,
        0x70, 0x00, 0x00, 0x00, 0x00, 0x49, 0x45, 0x4e, 0x44, 0xae, 0x42, 0x60, 0x82};
    engine.AddFile("assets/particles/img/half.png", half);
    L = luaL_newstate();
    luaL_openlibs(L);
    // Installs this state as the program-wide Lua state, so code that looks up the program's Lua
    // state finds this one.
    GetProgramServices().lua = L;
  }
  ~MagicFixture() override {
    lua_close(L);
  }

  // A failing chunk adds a test failure with the Lua error and pops it, so the stack stays as it
  // was.
  void Run(const std::string& code) {
    if (luaL_dostring(L, code.c_str()) != 0) {
      ADD_FAILURE() << lua_tostring(L, -1);
      lua_pop(L, 1);
    }
  }
  // A missing or non-numeric global reads as 0, and Text gives "" for one that is neither string
  // nor number.
  double Number(const char* global) {
    lua_getglobal(L, global);
    const double v = lua_tonumber(L, -1);
    lua_pop(L, 1);
    return v;
  }
  std::string Text(const char* global) {
    lua_getglobal(L, global);
    const char* s = lua_tostring(L, -1);
    std::string v = s ? s : "";
    lua_pop(L, 1);
    return v;
  }

  // Declared before m_scope because members are built in declaration order and m_scope's
  // constructor takes the engine.
  FakeEngine engine;
  FakeEngine::Scope m_scope;
  lua_State* L = nullptr;
  ScopedProgramServices installed;
};

