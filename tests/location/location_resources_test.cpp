// The demo location on its real resource sets, built, shown and left as the
// game does it: what the switchable set let go (free_res_group,
// switch_resources) stays while the location that fetched it lives, and is
// freed when the location is deleted.
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>

#include "controls/control_factory.h"
#include "framework/back_ground.h"
#include "hgesprite.h"
#include "framework/scene_works.h"
#include "items/evidence_item.h"
#include "items/interactive_item.h"
#include "location/location_program_state.h"
#include "managers/resource_manager.h"
#include "particles/magic/magic_particle_manager.h"
#include "screens/location/location_screen.h"
#include "screens/screen_fixture.h"

namespace {

const std::string kDemo = HARROWMERE_SOURCE_DIR "/demo/";

class LocationResources : public ScreenTest {
 protected:
  void SetUp() override {
    ScreenTest::SetUp();
    engine.SetDiskRoot(kDemo);
    // A set the location does not know: its own backdrop is not in it.
    engine.AddFile("assets/data/res/elsewhere.res", R"(
      Texture elsewhere { filename = "assets/images/locations/meadow.png" }
      Sprite elsewhere_back { texture = elsewhere rect = 0, 0, 48, 48 }
    )");
    ResourseManager::Initialize("assets/data/res/static.res", "assets/data/res/dynamic.res");
    for (int group = 1; group <= 16; ++group) ResourseManager::Instance()->PrecacheStatic(group);
    magic = std::make_unique<MagicParticlesManager>(&engine, "assets/particles/");
    GetProgramServices().magicParticles = magic.get();
    InstallControlFactory();
    InstallBackGroundService();
    // What the demo's first script gives the location: no save records.
    ASSERT_EQ(run(R"(
      g_user_data = { game_mode = "normal", mouse_selection_type = "", mouse_selection_id = "",
                      coins_founded = 0, marks_founded = 0, money = 0, money_total = 0,
                      min_radius = 30, max_radius = 300 }
      function IsObjectIdPrecentInUserData() return 0, "" end
      function SaveDataToUserData() end
      function UserData_Changed() end
      function GetScreenAnimation() return "" end
      function SetScreenAnimation() end
      function FireParticlesForPiece() end
    )"), "");
    Register("plain");
    before = engine.LiveTextures();
  }
  void TearDown() override {
    AGameWindow::ClearScreenState();
    GetProgramServices().magicParticles = nullptr;
    magic.reset();
    ResourseManager::Shutdown();
    InteractiveItem::Reset();
    EvidenceItem::Reset();
    ResetLocationProgramState();
    ScreenTest::TearDown();
  }

  // Fades to the screen and runs the change to its end.
  void ShowScreen(const std::string& id) {
    AGameWindow::ChangeScreen(id, false, "");
    for (int frame = 0; frame < 200 && AGameWindow::GetTopSceneWork() &&
                        !dynamic_cast<SceneWorkUpdate*>(AGameWindow::GetTopSceneWork().get());
         ++frame)
      Frame(0.1f);
  }

  std::shared_ptr<LocationScreen> ShowLocation() {
    EXPECT_EQ(run("hge.load_screen('" + kDemo + "assets/data/scripts/loc_demo.lua', 'loc_demo', "
                  "'location')"),
              "");
    ShowScreen("loc_demo");
    return std::dynamic_pointer_cast<LocationScreen>(AGameWindow::GetCurrentScreen());
  }

  // The textures of what the location draws now.
  std::set<HTEXTURE> Drawn(LocationScreen& location) {
    engine.quads.clear();
    location.RenderBackground();
    location.Render();
    std::set<HTEXTURE> textures;
    for (const auto& quad : engine.quads)
      if (quad.tex) textures.insert(quad.tex);
    return textures;
  }

  HTEXTURE Backdrop(const std::set<HTEXTURE>& drawn) const {
    for (HTEXTURE texture : drawn)
      if (engine.TextureName(texture) == "assets/images/locations/scene.png") return texture;
    return 0;
  }

  std::string run(const std::string& code) {
    if (luaL_dostring(L, code.c_str()) == 0) return {};
    std::string text = lua_tostring(L, -1) ? lua_tostring(L, -1) : "<not a string>";
    lua_pop(L, 1);
    return text;
  }

  std::unique_ptr<MagicParticlesManager> magic;
  int before = 0;
};

// The bag and the notes list serve every screen: what they were built with
// stays until a screen builds them again, and then as long as the screen
// current at that moment.
const char kNextBag[] = R"(
  hge.load_interactive_items_common({ position_columns_pairs = { {0, 0} },
                                      back_sprite = "spr_note_slot" })
  hge.load_interactive_items({})
  hge.load_evidence_items_common({ position_columns_pairs = { {0, 0} },
                                   back_sprite = "spr_note_slot" })
  hge.load_evidence_items({})
)";

TEST_F(LocationResources, ALeftLocationsFreedGroupGoesWithTheLocation) {
  std::shared_ptr<LocationScreen> location = ShowLocation();
  ASSERT_NE(location, nullptr);
  const std::set<HTEXTURE> drawn = Drawn(*location);
  const HTEXTURE backdrop = Backdrop(drawn);
  ASSERT_NE(backdrop, 0u);
  ShowScreen("plain");
  const int shown = engine.LiveTextures();
  ASSERT_GT(shown, before);

  // Left but not deleted: it keeps everything it draws.
  ASSERT_EQ(run("hge.free_res_group(1)"), "");
  EXPECT_EQ(engine.LiveTextures(), shown);
  EXPECT_EQ(Drawn(*location), drawn);
  for (HTEXTURE texture : drawn) EXPECT_TRUE(engine.IsTextureLive(texture));

  location.reset();
  ASSERT_EQ(run("hge.delete_screen_by_id('loc_demo')"), "");
  // The backdrop goes; the item sheet and the inventory's pictures stay with
  // the bag, which was built with them.
  EXPECT_FALSE(engine.IsTextureLive(backdrop));
  EXPECT_EQ(engine.LiveTextures(), shown - 1);
  ASSERT_EQ(run(kNextBag), "");
  AGameWindow::ClearScreenState();
  EXPECT_EQ(engine.LiveTextures(), before);
}

// The set switched while the location shows: it draws on as it was until it
// is gone, the new script's names resolve and the old one's do not.
TEST_F(LocationResources, ASwitchWhileALocationShowsLeavesItDrawingUntilItGoes) {
  std::shared_ptr<LocationScreen> location = ShowLocation();
  ASSERT_NE(location, nullptr);
  const std::set<HTEXTURE> drawn = Drawn(*location);

  ASSERT_EQ(run("hge.switch_resources('assets/data/res/elsewhere.res')"), "");
  EXPECT_EQ(run("hge.sprite_get_rect('scene_back')"),
            "src\\lua_support(11):Can't get sprite rect by name: scene_back\n");
  EXPECT_EQ(run("assert(select(3, hge.sprite_get_rect('elsewhere_back')) == 48)"), "");
  EXPECT_EQ(Drawn(*location), drawn);
  for (HTEXTURE texture : drawn) EXPECT_TRUE(engine.IsTextureLive(texture));

  ShowScreen("plain");
  location.reset();
  ASSERT_EQ(run("hge.delete_screen_by_id('loc_demo')"), "");
  ASSERT_EQ(run(kNextBag), "");
  AGameWindow::ClearScreenState();
  // Only what the new set loaded is left of it.
  EXPECT_EQ(engine.LiveTextures(), before + 1);
}

}  // namespace
