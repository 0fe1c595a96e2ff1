// The demo main screen's background loads from the demo data: the backdrop,
// the day/night cross-fade and its part entities.
#include <gtest/gtest.h>
#include <lua.hpp>

#include "core/program_services.h"
#include "framework/back_ground.h"
#include "entities/entity.h"
#include "managers/resource_manager.h"
#include "particles/magic/magic_particle_manager.h"
#include "particles/particle_managers.h"
#include "support/fake_engine.h"

// Loads the demo's main screen script into a fresh Lua state and builds a BackGround from the
// "background" entry of the g_main_screen table on the stack. It checks that the backdrop and the
// second interpolation sprite are the resource manager's shared sprites, and that the two parts
// are an animation and a Magic Particles emitter. It then blends halfway, updates and renders. The
// engine scope, disk root, resource sets and Magic Particles manager must all be in place before
// the background is built.
TEST(DemoBackground, MainScreenShowsItsSkyLayersAndParts) {
  FakeEngine engine;
  FakeEngine::Scope scope(engine);
  engine.SetDiskRoot(HARROWMERE_SOURCE_DIR "/demo");
  ResourseManager::Initialize("assets/data/res/static.res", "assets/data/res/dynamic.res");
  MagicParticlesManager magic(&engine, "assets/particles/");
  const ScopedProgramServices installed;
  GetProgramServices().magicParticles = &magic;
  lua_State* L = luaL_newstate();
  luaL_openlibs(L);
  ASSERT_EQ(luaL_dofile(L, HARROWMERE_SOURCE_DIR "/demo/assets/data/scripts/screen_main.lua"), 0);
  lua_getglobal(L, "g_main_screen");
  {
    BackGround bg(&engine, L, "background", "g_main_screen");
    // Only the g_main_screen table may remain on the stack, so the constructor must pop whatever
    // it pushes while reading.
    EXPECT_EQ(lua_gettop(L), 1);
    ResourseManager& rm = *ResourseManager::Instance();
    EXPECT_EQ(bg.GetSprite(), rm.GetSprite("main_menu_back").get());
    ASSERT_EQ(bg.GetInterpolationSprites().size(), 3u);
    EXPECT_EQ(bg.GetInterpolationSprites()[1], rm.GetSprite("main_menu_moon"));
    ASSERT_EQ(bg.GetParts().size(), 2u);
    EXPECT_EQ(bg.GetParts()[0]->GetStrategyType(), Entity::kAnimation);
    EXPECT_EQ(bg.GetParts()[1]->GetStrategyType(), Entity::kMagicParticles);
    bg.SetCurrentSpritesIndex(0.5f);
    bg.Update(0.1f);
    bg.Render();
    // At least four quads are needed because a 0.5 index draws two sky layers blended over the
    // backdrop.
    EXPECT_GE(engine.quads.size(), 4u);  // backdrop, both skies, the coin
    EXPECT_TRUE(engine.log.empty()) << engine.log.front();
    bg.SetCurrentSpritesIndex(0.0f);  // the shared sprites back as loaded
  }
  // The inner block ends first, so the background is destroyed before the Lua state it read from
  // is closed and before the resource manager shuts down.
  lua_close(L);
  ResourseManager::Shutdown();
}
