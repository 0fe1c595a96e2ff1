/*
 * Tests MagicParticlesManager as the game holds it. The fixture builds one over the fake particles
 * folder, installs it as the program-wide manager and registers start_effect for Lua callbacks.
 * CreateEffect gives MagicParticles values whose copies share one emitter. StartEffect gives
 * fire-and-forget effects that stay in the manager's running list until they end, then run their
 * Lua end callback once. Frames go through MagicParticlesForScreens, update then render; several
 * tests check that screen calls and held effects do nothing once DestroyManager has run.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <functional>
#include <memory>

#include "magic_fixture.h"
#include "particles/magic/magic_particle_manager.h"
#include "particles/particle_managers.h"
#include "core/program_services.h"
#include "core/screen_services.h"

namespace {

class MagicManager : public MagicFixture {
 protected:
  // owned is declared before manager, so manager can take owned.get() in the initializer list.
  MagicManager()
      : owned(std::make_unique<MagicParticlesManager>(&engine, "assets/particles/")),
        manager(owned.get()) {
    GetProgramServices().magicParticles = manager;
    lua_register(L, "start_effect", &StartFromLua);
  }

  // Lets the manager go as the game does: out of the installed set first.
  void DestroyManager() {
    GetProgramServices().magicParticles = nullptr;
    owned.reset();
    // Nulled last so no test reaches the destroyed object through this pointer.
    manager = nullptr;
  }

  // Lua: start_effect(name) starts a fire-and-forget effect at (1, 2).
  static int StartFromLua(lua_State* L) {
    // Uses the program-wide manager, as game code does; a non-string argument raises a Lua error
    // from luaL_checkstring.
    GetProgramServices().magicParticles->StartEffect(luaL_checkstring(L, 1), 1.0f, 2.0f, "");
    return 0;
  }

  // One frame as a screen runs it: update, then draw.
  void Frame(float dt = 1.0f / 60.0f) {
    MagicParticlesForScreens().Update(dt);
    MagicParticlesForScreens().Render();
  }

  std::unique_ptr<MagicParticlesManager> owned;
  MagicParticlesManager* manager = nullptr;
  ScopedProgramServices installed;
};

}  // namespace

// With TEMP unset, the manager makes its own folder with a trailing slash, owner-only (mode 0700)
// and a fixed prefix in its name. Destroying the manager removes the folder, and screen calls
// after that draw no quads.
TEST_F(MagicManager, WorksWithoutTempInAPrivateFolderItRemoves) {
  ASSERT_EQ(getenv("TEMP"), nullptr);
  const std::string folder = manager->GetTempFolder().str();
  ASSERT_FALSE(folder.empty());
  EXPECT_EQ(folder.back(), '/');
  struct stat st {};
  ASSERT_EQ(stat(folder.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0700u);
  EXPECT_NE(folder.find("harrowmere-particles-"), std::string::npos);
  DestroyManager();
  EXPECT_FALSE(std::filesystem::exists(folder));
  // The screens' effects do nothing once it is gone.
  MagicParticlesForScreens().Update(0.1f);
  MagicParticlesForScreens().Render();
  MagicParticlesForScreens().StopAll();
  EXPECT_TRUE(engine.quads.empty());
}

// A null engine gives the same crush as a missing temp path.
TEST_F(MagicManager, NeedsAnEngine) {
  EXPECT_EQ(CrushText([] { MagicParticlesManager m(nullptr, "assets/particles/"); }),
            "can't get TEMP path...");
}

TEST_F(MagicManager, BrokenFilesAreSkippedAndLogged) {
  engine.AddFile("assets/particles/broken.ptc", std::string("magic-ptc 1\n[emitter x]\nspeed = 1\n"));
  MagicParticlesManager other(&engine, "assets/particles/");
  EXPECT_EQ(other.GetLoadedEmitterCount(), 2);
  EXPECT_TRUE(engine.LogContains("assets/particles/broken.ptc:3: unknown key 'speed' in [emitter]"));
}

// Each of the three lookups by name crushes with the same message, the message is logged, and
// nothing is left running.
TEST_F(MagicManager, UnknownNameIsLoggedAndThrown) {
  EXPECT_EQ(CrushText([&] { manager->CreateEffect("nope", 0, 0, false, ""); }),
            "can't find emitter by name: 'nope'");
  EXPECT_TRUE(engine.LogContains("can't find emitter by name: 'nope'"));
  EXPECT_EQ(CrushText([&] { manager->StopEmitter("nope"); }), "can't find emitter by name: 'nope'");
  EXPECT_EQ(CrushText([&] { manager->StartEffect("nope", 0, 0, ""); }),
            "can't find emitter by name: 'nope'");
  EXPECT_TRUE(manager->GetRunningEffects().empty());
}

// spark gets loop mode 0 unless the caller asks for a loop, while glow_loop loops even with
// loop=false; every effect starts running (state 1) at the x it was given.
TEST_F(MagicManager, LoopModeComesFromTheCallerOrTheName) {
  struct Case {
    const char* name;
    bool loop;
    int expected;
  };
  for (const Case& c : {Case{"spark", false, 0}, Case{"spark", true, 1}, Case{"glow_loop", false, 1}}) {
    MagicParticles effect = manager->CreateEffect(c.name, 3, 4, c.loop, "");
    EXPECT_EQ(effect.GetState(), 1);
    EXPECT_EQ(Magic_GetLoopMode(effect.GetEmitter()->GetHandle()), c.expected) << c.name << c.loop;
    EXPECT_TRUE(effect.IsPlaying());
    float x = 0, y = 0;
    Magic_GetEmitterPosition(effect.GetEmitter()->GetHandle(), &x, &y);
    EXPECT_EQ(x, 3.0f);
  }
}

// The callback gets the effect's id and the emitter's name, and ends counts the calls, so a second
// report would show as 2; the loop stops once the running list empties, capped at 200 frames.
TEST_F(MagicManager, FireAndForgetLivesWhileItShowsAndReportsItsEndOnce) {
  Run("ends = 0; function on_end(id, name) ends = ends + 1; got = id .. '|' .. name end");
  manager->StartEffect("spark", 10, 20, "on_end");
  ASSERT_EQ(manager->GetRunningEffects().size(), 1u);
  int frames = 0;
  while (!manager->GetRunningEffects().empty() && frames < 200) {
    Frame();
    ++frames;
    if (frames == 1) {
      // On the first frame the effect is still listed and running.
      EXPECT_GT(manager->GetRunningEffects().at(0).GetState(), 0);
    }
  }
  EXPECT_EQ(Number("ends"), 1);
  EXPECT_EQ(Text("got"), "MagicParticles:|spark");
  EXPECT_NEAR(frames, 14, 1);  // 200 ms, then one draw of nothing, then removal
}

TEST_F(MagicManager, AnEndCallbackMayStartAnotherEffect) {
  // The callbacks run inside Frame's update, so new effects join the list while the manager
  // handles the ones that ended.
  Run("function chain(id, name) start_effect('spark'); start_effect('glow_loop') end");
  manager->StartEffect("spark", 0, 0, "chain");
  manager->StartEffect("spark", 5, 5, "chain");
  for (int i = 0; i < 40; ++i) Frame();
  // Both first effects ended and each started two more: the sparks ended too,
  // the looping glows remain.
  ASSERT_EQ(manager->GetRunningEffects().size(), 2u);
  for (const MagicParticles& e : manager->GetRunningEffects()) {
    EXPECT_STREQ(Magic_GetEmitterName(e.GetEmitter()->GetHandle()), "glow_loop");
    EXPECT_GT(e.GetState(), 0);
  }
}

// StopAll does not empty the list by itself: both effects stay until the next update removes them.
TEST_F(MagicManager, StopEffectsThenOneUpdateEmptiesTheList) {
  manager->StartEffect("glow_loop", 0, 0, "");
  manager->StartEffect("spark", 0, 0, "");
  Frame();
  MagicParticlesForScreens().StopAll();
  ASSERT_EQ(manager->GetRunningEffects().size(), 2u);
  MagicParticlesForScreens().Update(0.016f);
  EXPECT_TRUE(manager->GetRunningEffects().empty());
}

// Copies compare equal and act on one emitter, while a fresh effect of the same name is not equal.
// Start(true) on the stopped copy rewinds to interval1 (100 ms), and Reset empties only a, leaving
// b still drawing.
TEST_F(MagicManager, CopiesShareTheirEmitter) {
  MagicParticles a = manager->CreateEffect("glow_loop", 0, 0, false, "");
  MagicParticles b = a;
  EXPECT_TRUE(a == b);
  EXPECT_FALSE(a == manager->CreateEffect("glow_loop", 0, 0, false, ""));
  a.Update(0.1f);
  EXPECT_GT(b.Render(), 0);
  a.Stop();
  EXPECT_EQ(a.GetState(), 0);
  EXPECT_FALSE(b.IsPlaying());
  EXPECT_EQ(b.Render(), 0);
  b.Start(true);
  EXPECT_TRUE(a.IsPlaying());
  EXPECT_DOUBLE_EQ(Magic_GetPosition(a.GetEmitter()->GetHandle()), 100.0);  // rewound to interval1
  a.Reset();
  EXPECT_FALSE(a.IsInitialized());
  EXPECT_EQ(a.GetState(), 0);
  b.Update(0.016f);
  EXPECT_GT(b.Render(), 0);
}

// After 0.5 s the glow has particles. StopEmission makes no new ones, and Update returns true only
// once the last has died, which takes more than one step and calls done once.
TEST_F(MagicManager, StopEmissionLetsTheLivingParticlesFinish) {
  MagicParticles e = manager->CreateEffect("glow_loop", 0, 0, false, "");
  Run("ends = 0; function done() ends = ends + 1 end");
  e.SetOnFinish("done");
  e.Update(0.5f);
  ASSERT_GT(Magic_GetParticleCount(e.GetEmitter()->GetHandle()), 0);
  e.StopEmission();
  bool finished = false;
  int frames = 0;
  while (!finished && frames < 100) {
    finished = e.Update(0.05f);
    ++frames;
  }
  EXPECT_TRUE(finished);
  EXPECT_GT(frames, 1);
  EXPECT_EQ(Number("ends"), 1);
  EXPECT_FALSE(e.IsPlaying());
}

// spark frames are 8 x 8, so a quad's left edge is 4 left of its particle. Moving to 40 leaves the
// particle at 0 (edge -4), and moving to 70 with true takes it along by 30 (edge 26).
TEST_F(MagicManager, SetPositionMovesLivingParticlesOnlyWhenAsked) {
  MagicParticles e = manager->CreateEffect("spark", 0, 0, false, "");
  e.Update(0.001f);
  e.SetPosition(40, 0);
  engine.ClearRecords();
  e.Render();
  EXPECT_FLOAT_EQ(engine.quads.at(0).v[0].x, -4.0f);
  e.SetPosition(70, 0, true);
  engine.ClearRecords();
  e.Render();
  EXPECT_FLOAT_EQ(engine.quads.at(0).v[0].x, 26.0f);
}

// A default effect has state -1 and nothing after the colon of its id, and each listed use crushes
// with the same assertion.
TEST_F(MagicManager, AnEmptyEffectRefusesEveryUse) {
  MagicParticles empty;
  EXPECT_EQ(empty.GetState(), -1);
  EXPECT_FALSE(empty.IsInitialized());
  EXPECT_EQ(empty.GetId(), "MagicParticles:");
  const std::vector<std::function<void()>> uses = {
      [&] { empty.Render(); },          [&] { empty.IsPlaying(); },
      [&] { empty.StopEmission(); },    [&] { empty.Update(0.1f); },
      [&] { empty.Stop(); },            [&] { empty.Start(false); },
      [&] { empty.SetPosition(1, 2); }};
  for (const auto& use : uses) {
    EXPECT_EQ(CrushText(use), "Assert error: not initialized. m_sharedEmitter");
  }
}

// Create with no manager argument uses the installed one, and loop=true gives loop mode 1.
TEST_F(MagicManager, CreateUsesTheProgramWideManager) {
  MagicParticles e;
  e.Create("spark", 1, 2, true, "");
  EXPECT_EQ(e.GetState(), 1);
  EXPECT_EQ(Magic_GetLoopMode(e.GetEmitter()->GetHandle()), 1);
}

// A held effect and a running one both outlive DestroyManager; the held one draws nothing, its
// Update returns false, and Reset still works.
TEST_F(MagicManager, EffectsOutliveTheManager) {
  MagicParticles held = manager->CreateEffect("glow_loop", 0, 0, true, "");
  held.Update(0.2f);
  manager->StartEffect("spark", 0, 0, "");
  DestroyManager();
  EXPECT_EQ(held.Render(), 0);
  EXPECT_FALSE(held.Update(0.1f));
  held.Reset();
}

// StopAllEmitters and StopEmitter act on the loaded emitters themselves, whose states the test
// sets directly.
TEST_F(MagicManager, StopAllEmittersStopsTheLoadedOnes) {
  manager->GetEmitterByName("spark")->SetState(MAGIC_STATE_UPDATE);
  manager->StopAllEmitters();
  EXPECT_EQ(manager->GetEmitterByName("spark")->GetState(), MAGIC_STATE_STOP);
  manager->GetEmitterByName("spark")->SetState(MAGIC_STATE_UPDATE);
  manager->StopEmitter("spark");
  EXPECT_EQ(manager->GetEmitterByName("spark")->GetState(), MAGIC_STATE_STOP);
  EXPECT_EQ(manager->GetId(), "MagicParticlesManager");
}
