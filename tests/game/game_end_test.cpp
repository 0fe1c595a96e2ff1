// The end of a run as the program ends it: the game goes, then the engine
// shuts down, then the program's exit handlers run. What the game keeps for
// the run must let go of its pictures before the engine goes: a texture freed
// after that reaches an engine without its device.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <lua.hpp>

#include <cstdlib>

#include "game/game.h"
#include "managers/resource_manager.h"
#include "screens/minigame/sub_game_bandits_fire.h"
#include "support/fake_engine.h"

namespace {

using ::testing::HasSubstr;
using ::testing::Not;

// Runs in a child: exit() runs the exit handlers but unwinds no stack, so the
// engine is still there to record what they free.
void EndARunAfterTheGalleryLoaded() {
  FakeEngine engine;
  FakeEngine::Scope scope(engine);
  engine.AddTexture("gun.png", 64, 32);
  engine.AddFile("static.res", "");
  engine.AddFile("gallery.res", "Animation gun { texture = gun.png rect = 0, 0, 16, 16 frames = 2 }\n");
  if (!engine.System_Initiate()) std::_Exit(2);
  auto game = std::make_unique<Game>(&engine);
  ResourseManager::Initialize("static.res", "gallery.res");
  lua_State* L = luaL_newstate();
  luaL_dostring(L, "return { gun_load_anim = 'gun', gun_shoot_anim = 'gun', gun_recharge_anim = 'gun' }");
  MiniGameScreen::SubGameBanditsFire::LoadCommonData(L);
  lua_close(L);
  // Else the run would prove nothing.
  if (!MiniGameScreen::SubGameBanditsFire::GetCommonData()->loadAnim) std::_Exit(3);
  game.reset();
  engine.System_Shutdown();
  std::exit(0);
}

}  // namespace

TEST(GameEndDeathTest, TheGallerySettingsFreeNoTextureAfterTheEngineHasGone) {
  // The child starts anew rather than as a fork of a process that may run threads.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(EndARunAfterTheGalleryLoaded(), ::testing::ExitedWithCode(0),
              Not(HasSubstr("Texture_Free after System_Shutdown")));
}
