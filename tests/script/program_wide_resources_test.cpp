// What outlives every screen keeps its own share of the switchable set's
// objects: a cursor its animation, a running particle system its sprite. A
// switch of the set leaves both drawing.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <string>

#include "core/program_services.h"
#include "hgeanim.h"
#include "hgeparticle.h"
#include "items/openable_item.h"
#include "managers/cursor_manager.h"
#include "managers/resource_manager.h"
#include "script/script_fixture.h"

namespace {

// The usable and door items' settings reader, reached as their loads reach it.
struct OpenableSettings : OpenableItem {
  using OpenableItem::ReadCommonData;
};

// A particle file whose emitter keeps making particles that live a second.
std::string EndlessBurst() {
  std::string record(kParticleSystemInfoSize, '\0');
  const auto put = [&record](std::size_t offset, auto value) {
    std::memcpy(&record[offset], &value, sizeof value);
  };
  put(4, std::int32_t{100});  // particles a second
  put(8, -1.0f);              // endless
  put(12, 1.0f);              // life, least and most
  put(16, 1.0f);
  put(64, 1.0f);  // size at start and end
  put(68, 1.0f);
  for (std::size_t offset = 88; offset < 120; offset += 4) put(offset, 1.0f);  // white, opaque
  return record;
}

class ProgramWideResources : public ScriptTest {
 protected:
  void SetUp() override {
    ScriptTest::SetUp();
    engine.AddTexture("arrows.png", 64, 16);
    engine.AddTexture("spark.png", 8, 8);
    engine.AddFile("p.psi", EndlessBurst());
    engine.AddFile("static.res", "");
    engine.AddFile("episode.res", R"(
      Animation pointer { texture = arrows.png rect = 0, 0, 16, 16 frames = 4 }
      Sprite spark { texture = spark.png rect = 0, 0, 8, 8 }
      Particle burst { filename = p.psi sprite = spark }
      Animation gears { texture = arrows.png rect = 0, 0, 16, 16 frames = 4 }
    )");
    engine.AddFile("next.res", R"(
      Sprite other { texture = spark.png rect = 0, 0, 4, 4 }
      Animation gears { texture = cogs.png rect = 0, 0, 8, 8 frames = 2 }
    )");
    engine.AddTexture("cogs.png", 16, 8);
    ResourseManager::Initialize("static.res", "episode.res");
    GetProgramServices().cursors = &cursors;
    GetProgramServices().particles = &particles;
  }
  void TearDown() override {
    GetProgramServices().cursors = nullptr;
    GetProgramServices().particles = nullptr;
    ResourseManager::Shutdown();
    ScriptTest::TearDown();
  }

  CursorManager cursors;
  hgeParticleManager particles;
};

TEST_F(ProgramWideResources, ACursorAndAFiredSystemDrawOnAfterASwitch) {
  MakeCurrent("menu");
  ASSERT_EQ(run("hge.cursor_add('pointer', 'pointer', 0) hge.cursor_select('pointer')"), "");
  ASSERT_EQ(run("hge.fire_particles('burst', 100, 100)"), "");
  ASSERT_EQ(run("hge.switch_resources('next.res')"), "");
  AGameWindow::ClearScreenState();  // no screen holds anything now

  EXPECT_EQ(engine.LiveTextures(), 2);
  engine.SetMouseOver(true);
  engine.SetMousePos(10, 10);
  engine.quads.clear();
  cursors.Render();
  ASSERT_EQ(engine.quads.size(), 1u);
  EXPECT_TRUE(engine.IsTextureLive(engine.quads[0].tex));
  for (int frame = 0; frame < 3; ++frame) particles.Update(0.1f);
  engine.quads.clear();
  particles.Render();
  ASSERT_FALSE(engine.quads.empty());
  for (const auto& quad : engine.quads) EXPECT_TRUE(engine.IsTextureLive(quad.tex));

  // The spark goes with the last system drawing it.
  particles.KillAll();
  EXPECT_EQ(engine.LiveTextures(), 1);
}

// The usable and door items' "hand" cursor is the last location's own
// gears: it draws on after that location's set is switched away and no
// screen is left, and a later location's own gears take its place.
TEST_F(ProgramWideResources, TheHandCursorOutlivesItsLocationAndALaterOnesGearsAreUsed) {
  const auto readGears = [this] {
    ASSERT_EQ(luaL_dostring(L, "return { gears_for_cursor_anim = 'gears' }"), 0);
    OpenableSettings::ReadCommonData(L, false, OpenableItem::CommonData());
    lua_pop(L, 1);
  };
  const auto handTexture = [this] {
    cursors.Select("hand");
    engine.SetMouseOver(true);
    engine.SetMousePos(10, 10);
    engine.quads.clear();
    cursors.Render();
    EXPECT_EQ(engine.quads.size(), 1u);
    if (engine.quads.empty()) return std::string();
    EXPECT_TRUE(engine.IsTextureLive(engine.quads[0].tex));
    return engine.TextureName(engine.quads[0].tex);
  };
  MakeCurrent("menu");
  readGears();
  ASSERT_EQ(run("hge.switch_resources('next.res')"), "");
  AGameWindow::ClearScreenState();
  EXPECT_EQ(handTexture(), "arrows.png");

  readGears();  // the next location's own
  EXPECT_EQ(handTexture(), "cogs.png");
  // The first gears went with the cursor that replaced them.
  EXPECT_EQ(engine.LiveTextures(), 1);
}

}  // namespace
