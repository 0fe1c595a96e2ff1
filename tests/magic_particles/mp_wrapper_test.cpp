/*
 * Tests the emitter layer under the manager: loading emitters from every .ptc file and folder,
 * packing frames into one atlas, drawing particles as quads through the fake engine, and the rules
 * of state changes. Each test takes a fresh emitter from Copy, which duplicates a loaded one as
 * effects do and owns it through a unique_ptr. Times given to Update here are in milliseconds, as
 * the 1000.0 / 60.0 frame step shows. A particle's frame list is found by locking the emitter's
 * first particles type and reading its texture id.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "magic_fixture.h"
#include "particles/magic/magic_particle_manager.h"

namespace {

class MPWrapper : public MagicFixture {
 protected:
  // This manager is never installed as the program-wide one, so these tests touch only the wrapper
  // types.
  MPWrapper() : manager(std::make_unique<MagicParticlesManager>(&engine, "assets/particles/")) {}

  // A fresh copy of a loaded emitter, as effects get them.
  std::unique_ptr<MP_Emitter> Copy(const char* name) {
    MP_Emitter* source = manager->GetEmitterByName(name);
    EXPECT_NE(source, nullptr) << name;
    // The new emitter from DuplicateEmitter is owned and deleted by the unique_ptr.
    return std::unique_ptr<MP_Emitter>(manager->DuplicateEmitter(source));
  }

  // The lock on type 0 is undone before returning; the texture id read under it names the frame
  // list in the manager.
  MP_FrameList* FrameListOf(HM_EMITTER h) {
    Magic_LockParticlesType(h, 0);
    const int id = Magic_GetTextureID();
    Magic_UnlockParticlesType();
    return manager->GetFrameList(id);
  }

  std::unique_ptr<MagicParticlesManager> manager;
};

}  // namespace

// Both emitters come from effects.ptc, indices 2 and -1 are out of range and give null, and a
// missing file gives MAGIC_ERROR.
TEST_F(MPWrapper, LoadsTheEmittersOfEveryFileAndFolder) {
  EXPECT_EQ(manager->GetEmitterCount(), 2);
  EXPECT_EQ(manager->GetLoadedEmitterCount(), 2);
  ASSERT_NE(manager->GetEmitterByName("glow_loop"), nullptr);
  EXPECT_EQ(manager->GetEmitterByName("glow"), nullptr);  // exact names only
  EXPECT_EQ(manager->GetEmitter(2), nullptr);
  EXPECT_EQ(manager->GetEmitter(-1), nullptr);
  // Loaded emitters start stopped, with the manager's modes.
  for (int i = 0; i < 2; ++i) {
    const HM_EMITTER h = manager->GetEmitter(i)->GetHandle();
    EXPECT_EQ(manager->GetEmitter(i)->GetState(), MAGIC_STATE_STOP);
    EXPECT_TRUE(Magic_IsInterpolationMode(h));
    EXPECT_EQ(Magic_GetLoopMode(h), 0);
    EXPECT_FALSE(Magic_GetEmitterPositionMode(h));
  }
  EXPECT_EQ(manager->OpenFile("assets/particles/none.ptc"), MAGIC_ERROR);
}

// Frame 0 is the plain dot and frame 1 is half.png mirrored, both in one atlas; texels are found
// by scaling a frame's info by the atlas size, 64 x 8.
TEST_F(MPWrapper, AtlasHoldsEachFrameScaledAndSpritesMirrorAsReported) {
  MP_FrameList* list = FrameListOf(manager->GetEmitterByName("glow_loop")->GetHandle());
  ASSERT_NE(list, nullptr);
  ASSERT_EQ(list->GetFrameCount(), 2);
  auto* plain = dynamic_cast<MP_Frame_WRAP*>(list->GetFrame(0));
  auto* mirrored = dynamic_cast<MP_Frame_WRAP*>(list->GetFrame(1));
  ASSERT_TRUE(plain && plain->GetSprite() && mirrored && mirrored->GetSprite());
  const HTEXTURE atlas = plain->GetSprite()->GetTexture();
  // Packed for 1024 x 1024: two 16 x 8 frames 4 apart take the least powers
  // of two that hold them.
  EXPECT_EQ(engine.Texture_GetWidth(atlas, false), 64);
  EXPECT_EQ(engine.Texture_GetHeight(atlas, false), 8);
  EXPECT_EQ(mirrored->GetSprite()->GetTexture(), atlas);

  const MAGIC_TEXTURE_INFO& a = plain->GetInfo();
  EXPECT_EQ(a.atlas_width, 64);
  EXPECT_EQ(a.atlas_height, 8);
  const int ax = static_cast<int>(a.left * 64), ay = static_cast<int>(a.top * 8);
  EXPECT_EQ(engine.Texel(atlas, ax, ay), 0xFF00FF00u);
  EXPECT_EQ(engine.Texel(atlas, ax + 15, ay + 7), 0xFF00FF00u);
  EXPECT_EQ(engine.Texel(atlas, ax + 17, ay), 0u) << "the step between frames stays empty";

  // half.png (blue, red) stretched to 16 x 8: left half blue, right half red.
  const MAGIC_TEXTURE_INFO& b = mirrored->GetInfo();
  // A mirrored frame has left greater than right, so its leftmost atlas column is right * 64.
  EXPECT_GT(b.left, b.right);
  const int bx = static_cast<int>(b.right * 64), by = static_cast<int>(b.top * 8);
  EXPECT_EQ(engine.Texel(atlas, bx + 7, by + 3), 0xFF0000FFu);
  EXPECT_EQ(engine.Texel(atlas, bx + 8, by + 3), 0xFFFF0000u);
  bool fx = false, fy = true;
  mirrored->GetSprite()->GetFlip(&fx, &fy);
  EXPECT_TRUE(fx);
  EXPECT_FALSE(fy);
  float tx = 0, ty = 0, tw = 0, th = 0;
  mirrored->GetSprite()->GetTextureRect(&tx, &ty, &tw, &th);
  EXPECT_EQ(tx, static_cast<float>(bx));
  EXPECT_EQ(tw, 16.0f);
  EXPECT_EQ(engine.LiveTextures(), 1);  // the pictures loaded for the atlas were freed
}

// spark placed at (100, 200) has burst 3 particles after 1 ms. With 8 x 8 frames the first quad
// spans 96 to 104 and 196 to 204, in opaque white.
TEST_F(MPWrapper, RenderDrawsEveryParticleAsItsRectangleInItsColour) {
  auto e = Copy("spark");
  MP_POSITION at;
  at.x = 100;
  at.y = 200;
  e->SetPosition(at);
  e->SetState(MAGIC_STATE_UPDATE);
  ASSERT_TRUE(e->Update(1.0));
  engine.ClearRecords();
  EXPECT_EQ(e->Render(), 3);
  ASSERT_EQ(engine.quads.size(), 3u);
  const hgeQuad& q = engine.quads[0];
  EXPECT_EQ(q.blend, BLEND_COLORMUL | BLEND_ALPHAADD | BLEND_NOZWRITE);  // intensive
  EXPECT_FLOAT_EQ(q.v[0].x, 96.0f);
  EXPECT_FLOAT_EQ(q.v[0].y, 196.0f);
  EXPECT_FLOAT_EQ(q.v[2].x, 104.0f);
  EXPECT_FLOAT_EQ(q.v[2].y, 204.0f);
  EXPECT_EQ(q.v[1].col, 0xFFFFFFFFu);
  // The blend mode goes back to alpha blending after an intensive type.
  MP_FrameList* list = FrameListOf(e->GetHandle());
  EXPECT_EQ(dynamic_cast<MP_Frame_WRAP*>(list->GetFrame(0))->GetSprite()->GetBlendMode(),
            BLEND_COLORMUL | BLEND_ALPHABLEND | BLEND_NOZWRITE);

  // A stopped emitter draws nothing.
  e->SetState(MAGIC_STATE_STOP);
  engine.ClearRecords();
  EXPECT_EQ(e->Render(), 0);
  EXPECT_TRUE(engine.quads.empty());
}

// Type 0's texture id is set to one no frame list has, so both renders skip its particles and the
// log holds a single line about it.
TEST_F(MPWrapper, BadTextureIdsAreSkippedAndLoggedOnce) {
  auto e = Copy("spark");
  e->SetState(MAGIC_STATE_UPDATE);
  e->Update(1.0);
  Magic_LockParticlesType(e->GetHandle(), 0);
  Magic_SetTextureID(999);
  Magic_UnlockParticlesType();
  engine.log.clear();
  EXPECT_EQ(e->Render(), 0);
  EXPECT_EQ(e->Render(), 0);
  EXPECT_EQ(std::count_if(engine.log.begin(), engine.log.end(),
                          [](const std::string& l) { return l.find("texture id 999") != std::string::npos; }),
            1);
}

// Each step reads position, interrupt and particle count straight after SetState, so the rewind
// and kill rules are seen apart from Update.
TEST_F(MPWrapper, StateChangesFollowTheirRules) {
  auto e = Copy("glow_loop");  // warm-up of 100 ms
  const HM_EMITTER h = e->GetHandle();
  e->SetState(MAGIC_STATE_STOP);  // copied stop state: nothing happens
  e->SetState(MAGIC_STATE_UPDATE);
  EXPECT_DOUBLE_EQ(Magic_GetPosition(h), 0.0);  // the first restart is still pending
  ASSERT_TRUE(e->Update(10.0));
  EXPECT_DOUBLE_EQ(Magic_GetPosition(h), 110.0);  // restarted at interval1, then 10 ms

  e->SetState(MAGIC_STATE_INTERRUPT);
  EXPECT_TRUE(Magic_IsInterrupt(h));
  EXPECT_DOUBLE_EQ(Magic_GetPosition(h), 110.0);  // in its interval: no rewind
  e->SetState(MAGIC_STATE_STOP);  // from interrupt: the particles are not killed
  EXPECT_EQ(e->GetState(), MAGIC_STATE_STOP);
  EXPECT_GT(Magic_GetParticleCount(h), 0);
  EXPECT_EQ(e->Render(), 0);

  e->SetState(MAGIC_STATE_UPDATE);  // from stop: back to interval1, interrupt cleared
  EXPECT_FALSE(Magic_IsInterrupt(h));
  EXPECT_DOUBLE_EQ(Magic_GetPosition(h), 100.0);
  e->SetState(MAGIC_STATE_STOP);
  EXPECT_FALSE(Magic_InInterval(h));
  EXPECT_EQ(Magic_GetParticleCount(h), 0);
  e->SetState(MAGIC_STATE_VISIBLE);
  EXPECT_EQ(e->GetState(), MAGIC_STATE_VISIBLE);
  EXPECT_TRUE(e->Update(10.0));  // neither update nor interrupt: nothing runs
  EXPECT_FALSE(Magic_InInterval(h));
}

// At 1000 / 60 ms a frame, the 200 ms burst takes about 12 frames before Update returns false with
// the state turned to stop.
TEST_F(MPWrapper, UpdateStopsTheEmitterAtTheEndOfItsRun) {
  auto e = Copy("spark");
  e->SetState(MAGIC_STATE_UPDATE);
  int frames = 0;
  while (e->Update(1000.0 / 60.0) && frames < 100) ++frames;
  EXPECT_EQ(e->GetState(), MAGIC_STATE_STOP);
  EXPECT_NEAR(frames, 12, 1);  // the burst lives 200 ms
  EXPECT_TRUE(e->Update(16.0));  // stopped emitters are left alone
}

// With interpolation off, the emitter advances by the runtime's step of 1000 / 60 ms, not by the
// 100 ms passed in.
TEST_F(MPWrapper, WithoutInterpolationTheRuntimeStepIsUsed) {
  auto e = Copy("spark");
  Magic_SetInterpolationMode(e->GetHandle(), false);
  e->SetState(MAGIC_STATE_UPDATE);
  e->Update(100.0);
  EXPECT_NEAR(Magic_GetPosition(e->GetHandle()), 1000.0 / 60.0, 1e-9);
}

// SetPosition to 50 leaves the particle at 0 (edge -4), and Move to 80 takes it along by 30 (edge
// 26) without turning the position mode on. Offset then adds 5, giving 85.
TEST_F(MPWrapper, MoveTakesLivingParticlesAlongSetPositionDoesNot) {
  auto e = Copy("spark");
  e->SetState(MAGIC_STATE_UPDATE);
  e->Update(1.0);
  MP_POSITION p;
  p.x = 50;
  e->SetPosition(p);
  engine.ClearRecords();
  e->Render();
  EXPECT_FLOAT_EQ(engine.quads.at(0).v[0].x, -4.0f);
  p.x = 80;
  e->Move(p);
  EXPECT_FALSE(Magic_GetEmitterPositionMode(e->GetHandle()));
  engine.ClearRecords();
  e->Render();
  EXPECT_FLOAT_EQ(engine.quads.at(0).v[0].x, 26.0f);
  MP_POSITION delta;
  delta.x = 5;
  e->Offset(delta);
  MP_POSITION now;
  e->GetPosition(&now);
  EXPECT_EQ(now.x, 85.0f);
}

// Dropping the manager first shows an emitter can still be drawn and updated on its own: it draws
// nothing, and Update returns true.
TEST_F(MPWrapper, EmittersOutliveTheirManager) {
  auto e = Copy("spark");
  e->SetState(MAGIC_STATE_UPDATE);
  e->Update(1.0);
  manager.reset();
  EXPECT_EQ(e->Render(), 0);
  EXPECT_TRUE(e->Update(16.0));
  e.reset();  // unloads its runtime emitter without the manager
}
