// The demo's location loads whole on its real resources, controls included.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <lua.hpp>

#include "controls/control_factory.h"
#include "core/player.h"
#include "core/program_services.h"
#include "core/screen_services.h"
#include "framework/back_ground.h"
#include "items/bandit.h"
#include "items/casual_item.h"
#include "items/coin_item.h"
#include "items/door_item.h"
#include "items/evidence_item_on_location.h"
#include "items/interactive_item_on_location.h"
#include "items/mark_item.h"
#include "items/search_item.h"
#include "items/usable_item.h"
#include "location/location_program_state.h"
#include "managers/resource_manager.h"
#include "particles/magic/magic_particle_manager.h"
#include "particles/particle_managers.h"
#include "screens/location/location_screen.h"
#include "support/fake_engine.h"

namespace {

// Runs the whole program on the demo folder: real resource packs, magic particles, a Lua state
// with `g_user_data`, a player, and the control and background services a location screen needs to
// build.
class DemoLocationTest : public ::testing::Test {
 protected:
  // `m_scope` is declared last, so it is built after `engine` and destroyed before every other
  // member.
  DemoLocationTest() : m_scope(engine) {
    engine.SetDiskRoot(HARROWMERE_SOURCE_DIR "/demo");
    ResourseManager::Initialize("assets/data/res/static.res", "assets/data/res/dynamic.res");
    ResourseManager& rm = *ResourseManager::Instance();
    // Static groups 1 through 16 and dynamic group 0 are precached before any screen is built from
    // them.
    for (int group = 1; group <= 16; ++group) rm.PrecacheStatic(group);
    rm.PrecacheDynamic(0);
    magic = std::make_unique<MagicParticlesManager>(&engine, "assets/particles/");
    // The services hold raw pointers to objects this fixture owns, so those objects must outlive
    // every screen a test builds.
    GetProgramServices().magicParticles = magic.get();
    L = luaL_newstate();
    luaL_openlibs(L);
    GetProgramServices().lua = L;
    // The table must exist before the screen is built; the second test writes `list_pictures` into
    // it before building its screen.
    luaL_dostring(L, "g_user_data = {}");
    player = std::make_unique<Player>(&engine, 1, "Davor", "1", 0);
    InstallControlFactory();
    InstallBackGroundService();
  }
  // Teardown order: the player is released while Lua is still open, then the resource packs are
  // shut down and the location's program-wide state is reset for the next test.
  ~DemoLocationTest() override {
    player.reset();
    lua_close(L);
    ResourseManager::Shutdown();
    ResetLocationProgramState();
  }

  FakeEngine engine;
  lua_State* L = nullptr;
  std::unique_ptr<Player> player;
  std::unique_ptr<MagicParticlesManager> magic;
  ScopedProgramServices installed;

 private:
  FakeEngine::Scope m_scope;
};

TEST_F(DemoLocationTest, EveryItemKindLoadsWithoutAComplaint) {
  // Clearing the log here makes the empty check below cover only the screen's construction.
  engine.log.clear();
  auto screen = std::make_shared<LocationScreen>(
      &engine, HARROWMERE_SOURCE_DIR "/demo/assets/data/scripts/loc_demo.lua", "loc_demo");
  EXPECT_TRUE(engine.log.empty()) << engine.log.front();
  // Construction must leave the Lua stack exactly as it found it.
  EXPECT_EQ(lua_gettop(L), 0);

  EXPECT_EQ(screen->Items().SearchItems().size(), 3u);
  for (std::size_t n : {screen->Items().Marks().size(), screen->Items().Coins().size(),
                        screen->Items().InteractiveItems().size(), screen->Items().EvidenceItems().size(),
                        screen->Items().UsableItems().size(), screen->Items().DoorItems().size(),
                        screen->Items().BonusItems().size(), screen->Items().Bandits().size(),
                        screen->Items().CasualItems().size()})
    EXPECT_EQ(n, 1u);
  // Three items and their pieces, two twins, mark, coin, box, door, bonus
  // and vase; the bandit is drawn apart.
  EXPECT_EQ(screen->Items().GetDrawList().size(), 14u);

  // The list names the items, one line each, until the player asks for
  // pictures.
  EXPECT_EQ(screen->GetListMode(), 1);
  // In list mode 1 the three search items stack in one column at x 240, each 22 pixels below the
  // last: 678, 700, 722.
  std::vector<hgeVector> places;
  for (const auto& item : screen->Items().SearchItems()) places.push_back(item->GetPosition());
  EXPECT_EQ(places, (std::vector<hgeVector>{{240, 678}, {240, 700}, {240, 722}}));

  // Controls are looked up by name; the field and the inventory panel come out with the fixed ids
  // 10 and 11.
  EXPECT_EQ(screen->FindControlId("field"), 10);
  EXPECT_EQ(screen->FindControlId("inv_panel"), 11);
  EXPECT_GT(screen->FindControlId("si_panel"), 0);
}

// A player who once asked for pictures gets them from the start.
TEST_F(DemoLocationTest, APlayerWhoChosePicturesSeesThemFromTheStart) {
  luaL_dostring(L, "g_user_data.list_pictures = true");
  auto screen = std::make_shared<LocationScreen>(
      &engine, HARROWMERE_SOURCE_DIR "/demo/assets/data/scripts/loc_demo.lua", "loc_demo");
  // With `list_pictures` set the screen starts in mode 0, and the items sit in one row at y 678,
  // at x 230, 304 and 368.
  EXPECT_EQ(screen->GetListMode(), 0);
  std::vector<hgeVector> places;
  for (const auto& item : screen->Items().SearchItems()) places.push_back(item->GetPosition());
  EXPECT_EQ(places, (std::vector<hgeVector>{{230, 678}, {304, 678}, {368, 678}}));
}

}  // namespace
