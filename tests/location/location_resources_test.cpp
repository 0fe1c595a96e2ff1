// The demo location and menu pages on their real resource sets, built, shown
// and left as the game does it: what the switchable set let go
// (free_res_group, switch_resources) stays while something that draws it
// keeps it, whichever screen was built or current when it was fetched, and is
// freed when the last keeper lets go.
#include <gtest/gtest.h>

#include <fstream>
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
#include "managers/cursor_manager.h"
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

  // Fades to a menu page of the demo, built from its script.
  void ShowPage(const std::string& file, const std::string& id) {
    ASSERT_EQ(run("hge.load_screen('" + kDemo + "assets/data/scripts/" + file + "', '" + id +
                  "', 'common_screen')"),
              "");
    ShowScreen(id);
  }

  // What a screen draws now: every textured quad, all on live textures.
  std::set<HTEXTURE> DrawnLive(IScreen& screen) {
    engine.quads.clear();
    screen.Render();
    std::set<HTEXTURE> textures;
    for (const auto& quad : engine.quads) {
      if (!quad.tex) continue;
      textures.insert(quad.tex);
      EXPECT_TRUE(engine.IsTextureLive(quad.tex)) << engine.TextureName(quad.tex);
    }
    return textures;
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
  // The backdrop goes; the inventory's pictures stay with the bag's entries
  // and settings, and the item kinds' settings in force keep theirs.
  EXPECT_FALSE(engine.IsTextureLive(backdrop));
  EXPECT_LT(engine.LiveTextures(), shown);
  ASSERT_EQ(run(kNextBag), "");
  AGameWindow::ClearScreenState();
  ResetLocationProgramState();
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
  ResetLocationProgramState();
  // Only what the new set loaded is left of it.
  EXPECT_EQ(engine.LiveTextures(), before + 1);
}

// A font and a picture a script gives the shown page while another screen is
// built belong to the page's label and image, not to the screen being built:
// the set's purge or switch and that screen's deletion leave them drawn.
TEST_F(LocationResources, WhatAShownPageIsGivenWhileAnotherScreenIsBuiltStaysWithIt) {
  // Screen scripts are read from the disk.
  const std::string meanwhile = ::testing::TempDir() + "built_meanwhile.lua";
  std::ofstream(meanwhile) << R"(
    hge.label_set_font("credits_text", "font_caption_found")
    hge.image_set_sprite("credits_title", "meadow_back")
    g_built_meanwhile = { controls = {} }
  )";
  for (const char* drop : {"hge.free_res_group(1)",
                           "hge.switch_resources('assets/data/res/elsewhere.res')"}) {
    SCOPED_TRACE(drop);
    ShowPage("screen_credits.lua", "g_credits_screen");
    const std::shared_ptr<IScreen> page = AGameWindow::GetCurrentScreen();
    ASSERT_EQ(run("hge.load_screen('" + meanwhile + "', 'g_built_meanwhile', 'common_screen')"),
              "");
    ASSERT_EQ(AGameWindow::GetCurrentScreen(), page);
    ASSERT_EQ(run(drop), "");
    ASSERT_EQ(run("hge.delete_screen_by_id('g_built_meanwhile')"), "");
    const std::set<HTEXTURE> drawn = DrawnLive(*page);
    std::set<std::string> files;
    for (HTEXTURE texture : drawn) files.insert(engine.TextureName(texture));
    EXPECT_EQ(files.count("assets/images/locations/meadow.png"), 1u);  // the title's picture
    // The text in the font given to it (grey), on a texture of its own.
    bool grey = false;
    for (const auto& quad : engine.quads) grey = grey || (quad.v[0].col & 0xFFFFFF) == 0x8C8C8C;
    EXPECT_TRUE(grey);
    ShowScreen("plain");
    ASSERT_EQ(run("hge.delete_screen_by_id('g_credits_screen')"), "");
    ASSERT_EQ(run("hge.switch_resources('assets/data/res/dynamic.res')"), "");
  }
}

// The bag's entries keep what they were laid out with: another location's
// settings, a purge and the location's deletion leave them drawn, and so is
// an entry the cursor carries.
TEST_F(LocationResources, BagEntriesAndTheCarriedEntryDrawOnAfterTheirLocationGoes) {
  CursorManager cursors;
  GetProgramServices().cursors = &cursors;
  std::shared_ptr<LocationScreen> location = ShowLocation();
  ASSERT_NE(location, nullptr);
  ASSERT_EQ(run("hge.set_state_interactive_items()"), "");
  ASSERT_EQ(run("hge.cursor_attach_interactive_item('key')"), "");
  ShowScreen("plain");
  ASSERT_EQ(run(R"(
    hge.load_interactive_items_common({ position_columns_pairs = { {0, 0} },
                                        back_sprite = "spr_door" })
    hge.free_res_group(1)
    hge.switch_resources('assets/data/res/elsewhere.res')
  )"), "");
  ASSERT_NE(cursors.GetAttachedEntity(), nullptr);
  engine.quads.clear();
  cursors.Render();
  ASSERT_FALSE(engine.quads.empty());
  for (const auto& quad : engine.quads) EXPECT_TRUE(engine.IsTextureLive(quad.tex));

  location.reset();
  ASSERT_EQ(run("hge.delete_screen_by_id('loc_demo')"), "");
  const InteractiveItem::List entries = InteractiveItem::GetItems();
  ASSERT_EQ(entries.size(), 1u);
  engine.quads.clear();
  entries[0]->Render();
  ASSERT_GE(engine.quads.size(), 2u);  // the slot's plate and the entry
  for (const auto& quad : engine.quads) EXPECT_TRUE(engine.IsTextureLive(quad.tex));
  cursors.DetachEntity();
  GetProgramServices().cursors = nullptr;
}

}  // namespace
