// The demo main menu's coin tray: its holder comes from the menu's table and
// its script drives the coins through the control entity functions. The
// drifting coin's trip is two legs of 2.12 s, each started by the other's end.
#include <gtest/gtest.h>

#include "controls/control_fixture.h"
#include "controls/entity_holder.h"
#include "entities/entity.h"

namespace {

class DemoCoinTrayTest : public ControlTest {
 protected:
  void SetUp() override {
    ControlTest::SetUp();
    lookup.animations["coin_spin"] = animation.get();
    lookup.sprites["dialog_back"] = sprite.get();
    lookup.sprites["hint_back"] = sprite.get();
    ASSERT_EQ(luaL_dofile(L, HARROWMERE_SOURCE_DIR "/demo/assets/data/scripts/screen_main.lua"), 0)
        << lua_tostring(L, -1);
    lua_getglobal(L, "g_main_screen");
    lua_getfield(L, -1, "controls");
    LoadControlsFromLuaTable(L, screen->GetGui(), nullptr, screen->GetId(), screen.get());
    lua_pop(L, 2);
  }
};

TEST_F(DemoCoinTrayTest, TheDriftingCoinGoesToAndFroAndFades) {
  auto* tray = Find<ReachEntityHolder>("main_coin_tray");
  ASSERT_NE(tray, nullptr);
  const std::shared_ptr<Entity> coin = tray->GetEntityById("drifting_coin");
  EXPECT_FLOAT_EQ(coin->GetPosition().x, 300.0f);
  Run("MainScreen_CoinBack()");
  tray->Update(1.0f);
  EXPECT_NEAR(coin->GetPosition().x, 500.0f, 1e-2);
  // Reaches 724 and turns back, fading: the new moves start in the next update.
  tray->Update(1.2f);
  Run("trips = main_screen_coins.trips");
  EXPECT_EQ(Global("trips"), "1");
  EXPECT_FLOAT_EQ(coin->GetPosition().x, 724.0f);
  tray->Update(1.0f);
  EXPECT_LT(coin->GetPosition().x, 724.0f);
  EXPECT_LT(coin->GetAlpha(), 0.6f);

  engine.SetMousePos(300.0f, 672.0f);
  Run("hge.control_ge_remove_transform('main_coin_tray', 'drifting_coin') "
      "hge.control_ge_set_position('main_coin_tray', 'drifting_coin', 295, 667)");
  tray->MouseLButton(true);
  Run("clicked = main_screen_coins.clicked");
  EXPECT_EQ(Global("clicked"), "drifting_coin");
}

// On frames longer than a leg (a stalled machine, before the frame time the
// game sees was bounded) every leg ended within its first frame, and its
// successor ran in the same pass and ended too, for ever. Driven here below
// that bound: one leg a frame.
TEST_F(DemoCoinTrayTest, FramesLongerThanALegRunOneLegAFrame) {
  auto* tray = Find<ReachEntityHolder>("main_coin_tray");
  ASSERT_NE(tray, nullptr);
  Run("MainScreen_CoinBack()");
  for (const char* trips : {"1", "1", "2", "2", "3", "3"}) {
    tray->Update(2.2f);
    Run("trips = main_screen_coins.trips");
    EXPECT_EQ(Global("trips"), trips);
  }
  EXPECT_EQ(lua_gettop(L), 0);
}

}  // namespace
