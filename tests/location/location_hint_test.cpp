#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "framework/agame_window.h"
#include "hgeparticle.h"
#include "location/location_fixture.h"
#include "lua/lua_exception_bridge.h"
#include "script/lua_functions_screens.h"

using ::testing::ElementsAre;

class LocationHintTest : public LocationTest {
 protected:
  // A piece at (50, 60) with hint offset (1, 2): its hint point is the middle
  // of its 64 x 32 picture plus the offset, (83, 78). The usable item and the
  // door sit at (200, 200) and (400, 100) with the same picture as highlight.
  std::shared_ptr<LocationScreen> MakeWithHint(const std::string& hint) {
    Run("loc_hint = location { hint_particles = " + hint +
        R"(, search_items = { si('cup', { pieces = { { id = 'p', full_sprite = 'pic',
             position = {50, 60}, hint_offset = {1, 2} } } }) },
           usable_items = { { id = 'box', position = {200, 200}, front_anim = 'anim',
                              highlight = 'pic', hint_offset = {-2, 0} } },
           door_items = { { id = 'door', location = 'loc_b', position = {400, 100},
                            front_anim = 'anim', highlight = 'pic', highlight_opened = 'pic',
                            interact_on_id = 'key' } } })");
    return Make("loc_hint");
  }
  Piece* ThePiece(LocationScreen& screen) {
    return screen.Items().SearchItems()[0]->GetPieces()[0].get();
  }
};

TEST_F(LocationHintTest, TheParticleSystemFiresAtTheHintPointAndEmitsAgain) {
  auto screen = MakeWithHint("{ particles = 'sparks', particles_magic = 'spark', time_emission = 3 }");
  hgeParticleSystem* hint = screen->Hints().GetHintParticles();
  ASSERT_NE(hint, nullptr);
  hint->info.nEmission = 0;  // the update stops the emission after a hint
  EXPECT_TRUE(screen->Hints().ShowHintOnPiece(ThePiece(*screen)));
  float x = 0, y = 0;
  hint->GetPosition(&x, &y);
  EXPECT_EQ(hgeVector(x, y), hgeVector(83, 78));
  EXPECT_EQ(hint->info.nEmission, 50);
  EXPECT_FLOAT_EQ(screen->Hints().GetHintEmissionTimeLeft(), 3.0f);

  EXPECT_TRUE(screen->Hints().ShowHintOnUsableItem(screen->Items().UsableItems()[0].get()));
  hint->GetPosition(&x, &y);
  EXPECT_EQ(hgeVector(x, y), hgeVector(230, 216));
  // The system wins over the Magic Particles name.
  EXPECT_TRUE(magic->GetRunningEffects().empty());
  EXPECT_TRUE(Log().empty());
}

TEST_F(LocationHintTest, WithoutASystemTheMagicEffectStarts) {
  auto screen = MakeWithHint("{ particles_magic = 'spark' }");
  EXPECT_TRUE(screen->Hints().ShowHintOnPiece(ThePiece(*screen)));
  EXPECT_THAT(Log(), ElementsAre("fire|spark|83|78"));
  EXPECT_FLOAT_EQ(screen->Hints().GetHintEmissionTimeLeft(), 0.0f);

  EXPECT_TRUE(screen->Hints().ShowHintOnUsableItem(screen->Items().UsableItems()[0].get()));
  EXPECT_EQ(magic->GetRunningEffects().size(), 1u);

  // A door shows its effect in every state the hint picks it in: open (its
  // way on), and closed, waiting for an item or for an empty hand.
  DoorItem& door = *screen->Items().DoorItems()[0];
  door.SetItemState(DoorItem::kOpen);
  EXPECT_TRUE(screen->Hints().ShowHintOnDoorItem(&door));
  EXPECT_EQ(magic->GetRunningEffects().size(), 2u);
  door.SetItemState(DoorItem::kClosed);
  EXPECT_TRUE(screen->Hints().ShowHintOnDoorItem(&door));
  EXPECT_EQ(magic->GetRunningEffects().size(), 3u);
}

TEST_F(LocationHintTest, NoHintWithoutSystemOrName) {
  auto screen = MakeWithHint("{ }");
  EXPECT_FALSE(screen->Hints().ShowHintOnPiece(ThePiece(*screen)));
  EXPECT_FALSE(screen->Hints().ShowHintOnUsableItem(screen->Items().UsableItems()[0].get()));
  EXPECT_FALSE(screen->Hints().ShowHintOnDoorItem(screen->Items().DoorItems()[0].get()));
  EXPECT_TRUE(Log().empty());
  EXPECT_TRUE(magic->GetRunningEffects().empty());
}

TEST_F(LocationHintTest, LoadScreenBuildsALocation) {
  lua_register(L, "load_screen", lua_guarded<lua_load_screen>);
  Run("loc_script = location { search_items = { si('cup') } }");
  Run("load_screen('" + LocationScript() + "', 'loc_script', 'location')");
  auto screen = std::dynamic_pointer_cast<LocationScreen>(AGameWindow::GetScreenById("loc_script"));
  ASSERT_NE(screen, nullptr);
  EXPECT_EQ(screen->GetType(), "location");
  EXPECT_EQ(screen->Items().SearchItems().size(), 1u);
  AGameWindow::DeleteScreenById("loc_script");

  // A location that fails to load is not registered.
  Run("loc_broken = location { search_items = { { id = 'x' } } }");
  EXPECT_NE(luaL_dostring(L, ("load_screen('" + LocationScript() +
                              "', 'loc_broken', 'location')").c_str()),
            0);
  EXPECT_THAT(std::string(lua_tostring(L, -1)),
              ::testing::HasSubstr("no sprite in searchItem. id of search item: x"));
  lua_pop(L, 1);
  EXPECT_EQ(AGameWindow::GetScreenById("loc_broken"), nullptr);
}
