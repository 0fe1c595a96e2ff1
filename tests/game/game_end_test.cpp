// The end of a run as the program ends it: the game goes, then the engine
// shuts down, then the program's exit handlers run. What the game keeps for
// the run must let go of its pictures before the engine goes: a texture freed
// after that reaches an engine without its device.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <lua.hpp>

#include <cstdlib>

#include "game/game.h"
#include "items/evidence_item.h"
#include "items/interactive_item.h"
#include "items/mark_item.h"
#include "managers/resource_manager.h"
#include "screens/minigame/sub_game_bandits_fire.h"
#include "support/fake_engine.h"

namespace {

using ::testing::HasSubstr;
using ::testing::Not;

// What a run may have read into the settings and lists that live for the
// whole program, each holding a picture: the gallery's settings, the
// inventory panel's and the evidence panel's, and an item kind's class-wide
// settings (the marks').
enum class Kept { kGallery, kInventory, kEvidence, kMarks };

// Reads the kind's table (a Lua chunk returning it) with its loader; false
// when the settings hold no picture after it, and the run would prove nothing.
bool Keep(Kept kept) {
  lua_State* L = luaL_newstate();
  const char* const tables[] = {
      "return { gun_load_anim = 'gun', gun_shoot_anim = 'gun', gun_recharge_anim = 'gun' }",
      "return { position_columns_pairs = { {853, 220} }, back_sprite = 'pic' }",
      "return { position_columns_pairs = { {20, 600} }, hilight_sprite = 'pic' }",
      "return { particle_system = 'burst', destenation_position = { {10, 10} }, "
      "on_panel_found_spr = 'pic', on_panel_not_found_spr = 'pic', mark_fly_animation = 'gun' }",
  };
  luaL_dostring(L, tables[static_cast<int>(kept)]);
  bool holds = false;
  switch (kept) {
    case Kept::kGallery:
      MiniGameScreen::SubGameBanditsFire::LoadCommonData(L);
      holds = MiniGameScreen::SubGameBanditsFire::GetCommonData()->loadAnim != nullptr;
      break;
    case Kept::kInventory:
      InteractiveItem::InitStaticResources(L);
      holds = InteractiveItem::GetCommonData()->backSprite != nullptr;
      break;
    case Kept::kEvidence:
      EvidenceItem::InitStaticResources(L);
      holds = EvidenceItem::GetCommonData()->hilightSprite != nullptr;
      break;
    case Kept::kMarks:
      MarkItem::LoadCommonData(L);
      holds = MarkItem::GetCommonData()->foundSprite != nullptr;
      break;
  }
  lua_close(L);
  return holds;
}

// Runs in a child: exit() runs the exit handlers but unwinds no stack, so the
// engine is still there to record what they free.
void EndARunThatKept(Kept kept) {
  FakeEngine engine;
  FakeEngine::Scope scope(engine);
  engine.AddTexture("gun.png", 64, 32);
  engine.AddTexture("pic.png", 16, 16);
  engine.AddFile("static.res", "");
  engine.AddFile("kept.res",
                 "Animation gun { texture = gun.png rect = 0, 0, 16, 16 frames = 2 }\n"
                 "Sprite pic { texture = pic.png rect = 0, 0, 16, 16 }\n");
  if (!engine.System_Initiate()) std::_Exit(2);
  auto game = std::make_unique<Game>(&engine);
  ResourseManager::Initialize("static.res", "kept.res");
  if (!Keep(kept)) std::_Exit(3);
  game.reset();
  engine.System_Shutdown();
  std::exit(0);
}

}  // namespace

TEST(GameEndDeathTest, WhatTheRunKeptFreesNoTextureAfterTheEngineHasGone) {
  // The child starts anew rather than as a fork of a process that may run threads.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  const struct {
    const char* form;
    Kept kept;
  } cases[] = {
      {"the gallery's settings", Kept::kGallery},
      {"the inventory panel", Kept::kInventory},
      {"the evidence panel", Kept::kEvidence},
      {"an item kind's settings", Kept::kMarks},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.form);
    EXPECT_EXIT(EndARunThatKept(c.kept), ::testing::ExitedWithCode(0),
                Not(HasSubstr("Texture_Free after System_Shutdown")));
  }
}
