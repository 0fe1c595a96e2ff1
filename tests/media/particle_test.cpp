/*
 * Tests the particle system and particle manager against the fake engine, which records drawn
 * quads, serves files and hands out queued random floats. Record builds the 128-byte little-endian
 * file record field by field, so parsing can be checked at each offset and on short input.
 * StillInfo makes an emitter whose start and end size and colour are equal, so a particle's
 * placement and colour follow from the random draws queued before Update. The tests cover the
 * order of those draws, render-time colour, scale and transposition, fractional emission and the
 * MAX_PARTICLES cap, finite lifetimes, degenerate settings, bounding boxes, copying, and the
 * manager's MAX_PSYSTEMS limit and slot reuse.
 */
#include <gtest/gtest.h>

#include <limits>

#include <cstring>
#include <string>
#include <vector>

#include "hgeparticle.h"
#include "hgesprite.h"
#include "support/fake_engine.h"

namespace {

// The 128-byte little-endian record of a particle file.
class Record {
 public:
  // Every byte starts at zero, so any field left unset parses as integer 0 or float +0.
  Record() : bytes_(kParticleSystemInfoSize, '\0') {}
  Record& Int(std::size_t offset, std::int32_t value) {
    std::uint32_t bits;
    // memcpy copies the value's bit pattern without conversion; for example, -7 becomes
    // 0xFFFFFFF9.
    std::memcpy(&bits, &value, sizeof bits);
    return Bits(offset, bits);
  }
  Record& Float(std::size_t offset, float value) {
    std::uint32_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    return Bits(offset, bits);
  }
  Record& Byte(std::size_t offset, unsigned char value) {
    bytes_[offset] = static_cast<char>(value);
    return *this;
  }
  const std::string& bytes() const { return bytes_; }

 private:
  Record& Bits(std::size_t offset, std::uint32_t bits) {
    // The lowest byte is written first, so the record is little-endian whatever the host byte
    // order. For example, -7 is stored as F9 FF FF FF.
    for (int i = 0; i < 4; ++i) bytes_[offset + i] = static_cast<char>(bits >> (8 * i) & 0xFF);
    return *this;
  }
  std::string bytes_;
};

// A still emitter: particles stay where they are born and keep their colour.
hgeParticleSystemInfo StillInfo(hgeSprite* sprite, int emission, float lifetime, float life) {
  hgeParticleSystemInfo info;
  info.sprite = sprite;
  info.nEmission = emission;
  info.fLifetime = lifetime;
  info.fParticleLifeMin = life;
  info.fParticleLifeMax = life;
  info.fSizeStart = info.fSizeEnd = 1.0f;
  info.colColorStart = info.colColorEnd = hgeColorRGB(1, 1, 1, 1);
  return info;
}

class ParticleTest : public FakeEngineTest {
 protected:
  hgeSprite sprite{0, 0, 0, 4, 4};
};

TEST_F(ParticleTest, RecordIsReadFieldByFieldAtItsOffsets) {
  Record record;
  // Each field gets a distinct value so a misplaced offset shows up. Offsets 32 to 60 hold eight
  // range floats set to 10 through 80, and those are checked in order below.
  record.Int(0, 0x7EADBEEF).Int(4, -7).Float(8, -1).Float(12, 0.5f).Float(16, 1.5f).Float(20, 0.25f)
      .Float(24, 3.0f).Byte(28, 1).Byte(29, 0xFF).Byte(31, 0xFF).Float(32, 10).Float(36, 20)
      .Float(40, 30).Float(44, 40).Float(48, 50).Float(52, 60).Float(56, 70).Float(60, 80)
      .Float(64, 1.25f).Float(68, 2.5f).Float(72, 0.75f).Float(76, 4).Float(80, 5).Float(84, 0.125f)
      .Float(88, -1).Float(92, 0.2f).Float(96, 0.3f).Float(100, 0.4f)
      .Float(104, 0.6f).Float(108, 0.7f).Float(112, 0.8f).Float(116, 0.9f)
      .Float(120, 0.35f).Float(124, 0.45f);
  hgeParticleSystemInfo info;
  info.sprite = &sprite;
  // The caller's sprite pointer survives parsing; the word at offset 0 is not taken as the sprite.
  ASSERT_TRUE(ParseParticleSystemInfo(record.bytes().data(), record.bytes().size(), &info));
  EXPECT_EQ(info.sprite, &sprite);
  EXPECT_EQ(info.nEmission, -7);
  EXPECT_FLOAT_EQ(info.fLifetime, -1);
  EXPECT_FLOAT_EQ(info.fParticleLifeMin, 0.5f);
  EXPECT_FLOAT_EQ(info.fParticleLifeMax, 1.5f);
  EXPECT_FLOAT_EQ(info.fDirection, 0.25f);
  EXPECT_FLOAT_EQ(info.fSpread, 3);
  EXPECT_TRUE(info.bRelative);
  const float ranges[] = {info.fSpeedMin, info.fSpeedMax, info.fGravityMin, info.fGravityMax,
                          info.fRadialAccelMin, info.fRadialAccelMax, info.fTangentialAccelMin,
                          info.fTangentialAccelMax};
  for (int i = 0; i < 8; ++i) EXPECT_FLOAT_EQ(ranges[i], 10.0f * (i + 1));
  EXPECT_FLOAT_EQ(info.fSizeStart, 1.25f);
  EXPECT_FLOAT_EQ(info.fSizeEnd, 2.5f);
  EXPECT_FLOAT_EQ(info.fSizeVar, 0.75f);
  EXPECT_FLOAT_EQ(info.fSpinStart, 4);
  EXPECT_FLOAT_EQ(info.fSpinEnd, 5);
  EXPECT_FLOAT_EQ(info.fSpinVar, 0.125f);
  EXPECT_FLOAT_EQ(info.colColorStart.r, -1);
  EXPECT_FLOAT_EQ(info.colColorStart.a, 0.4f);
  EXPECT_FLOAT_EQ(info.colColorEnd.r, 0.6f);
  EXPECT_FLOAT_EQ(info.colColorEnd.a, 0.9f);
  EXPECT_FLOAT_EQ(info.fColorVar, 0.35f);
  EXPECT_FLOAT_EQ(info.fAlphaVar, 0.45f);

  // A buffer one byte short of the record, or a null buffer, is refused.
  EXPECT_FALSE(ParseParticleSystemInfo(record.bytes().data(), 127, &info));
  EXPECT_FALSE(ParseParticleSystemInfo(nullptr, 128, &info));
}

TEST_F(ParticleTest, FilesShorterThanTheRecordAreRefused) {
  Record record;
  record.Int(4, 5);
  // A file longer than the record loads, and only its first 128 bytes are read.
  engine.AddFile("particles/ok.psi", record.bytes() + "trailing bytes are not read");
  engine.AddFile("particles/short.psi", record.bytes().substr(0, 100));

  hgeParticleSystem ok("particles/ok.psi", &sprite);
  EXPECT_TRUE(ok.IsLoaded());
  EXPECT_EQ(ok.info.nEmission, 5);
  EXPECT_EQ(ok.info.sprite, &sprite);

  // A truncated file is treated like a missing one: neither loads, nEmission stays 0, and each
  // logs the same message.
  for (const char* name : {"particles/short.psi", "particles/missing.psi"}) {
    SCOPED_TRACE(name);
    hgeParticleSystem bad(name, &sprite);
    EXPECT_FALSE(bad.IsLoaded());
    EXPECT_EQ(bad.info.nEmission, 0);
    EXPECT_TRUE(engine.LogContains(std::string("Particle system ") + name + " can't be loaded."));
  }
  // No file handle may be left open after either good or failed loads.
  EXPECT_EQ(engine.OpenResources(), 0);
}

TEST_F(ParticleTest, RandomDrawsFollowTheirOrderAndRenderPlacesTheParticle) {
  hgeParticleSystemInfo info = StillInfo(&sprite, 1, -1, 5);
  info.colColorStart = info.colColorEnd = hgeColorRGB(1, 0.5f, 0.25f, 1);
  hgeParticleSystem ps(&info);
  ps.FireAt(100, 100);
  // life, position along the path, jitter x, jitter y, spread, speed,
  // gravity, radial, tangential, size, spin, r, g, b, a.
  engine.QueueRandomFloats({5, 0.5f, 1.5f, -0.5f, 0, 0, 0, 0, 0, 1, 0, 1, 0.5f, 0.25f, 1});
  // The sprite's own colour is set before rendering and checked afterwards, showing that Render
  // restores it.
  sprite.SetColor(0xFF123456);
  ps.Update(1.0f);
  ASSERT_EQ(ps.GetParticlesAlive(), 1);

  ps.Transpose(10, 20);
  ps.SetScale(2);
  ps.Render();
  ASSERT_EQ(engine.quads.size(), 1u);
  const hgeQuad& q = engine.quads[0];
  // The particle position is scaled, then transposed: 101.5*2+10 = 213. The quad is 4 wide times
  // scale 2, giving the +8 at v[2].
  EXPECT_FLOAT_EQ(q.v[0].x, 101.5f * 2 + 10);
  EXPECT_FLOAT_EQ(q.v[0].y, 99.5f * 2 + 20);
  EXPECT_FLOAT_EQ(q.v[2].x, 101.5f * 2 + 10 + 8);
  EXPECT_EQ(q.v[0].col, 0xFFFF7F3Fu);
  EXPECT_EQ(sprite.GetColor(), 0xFF123456u);

  // The cloud moves with the emitter when asked to.
  ps.MoveTo(200, 100, true);
  engine.ClearRecords();
  ps.SetScale(1);
  ps.Transpose(0, 0);
  ps.Render();
  ASSERT_EQ(engine.quads.size(), 1u);
  EXPECT_FLOAT_EQ(engine.quads[0].v[0].x, 201.5f);
}

TEST_F(ParticleTest, NegativeRedKeepsTheSpriteColourWithTheParticleAlpha) {
  hgeParticleSystemInfo info = StillInfo(&sprite, 1, -1, 5);
  // A negative red keeps the sprite's RGB and applies the particle alpha: 0.5*255 = 127.5 gives
  // 0x7F over 0x123456.
  info.colColorStart = info.colColorEnd = hgeColorRGB(-1, 0, 0, 0.5f);
  hgeParticleSystem ps(&info);
  ps.FireAt(0, 0);
  ps.Update(1.0f);
  sprite.SetColor(0xFF123456);
  ps.Render();
  ASSERT_EQ(engine.quads.size(), 1u);
  EXPECT_EQ(engine.quads[0].v[0].col, 0x7F123456u);

  // An alpha no number gives (a damaged file) draws the particle unseen.
  info.colColorStart.a = info.colColorEnd.a = std::numeric_limits<float>::quiet_NaN();
  hgeParticleSystem damaged(&info);
  damaged.FireAt(0, 0);
  damaged.Update(1.0f);
  engine.ClearRecords();
  damaged.Render();
  ASSERT_EQ(engine.quads.size(), 1u);
  EXPECT_EQ(engine.quads[0].v[0].col, 0x00123456u);
}

TEST_F(ParticleTest, EmissionCarriesFractionsAndPausesAtTheLimit) {
  hgeParticleSystemInfo info = StillInfo(&sprite, 30, -1, 100);
  hgeParticleSystem ps(&info);
  ps.Fire();
  std::vector<int> alive;
  for (int frame = 0; frame < 6; ++frame) {
    // At 30 per second, a 1/60 s frame adds half a particle. The fraction carries over, so a birth
    // comes every second frame, giving 0,1,1,2,2,3.
    ps.Update(1.0f / 60);
    alive.push_back(ps.GetParticlesAlive());
  }
  EXPECT_EQ(alive, (std::vector<int>{0, 1, 1, 2, 2, 3}));

  // A huge rate is clamped at MAX_PARTICLES and stays there, since these particles live 100 s.
  ps.info.nEmission = 100000;
  ps.Update(0.1f);
  EXPECT_EQ(ps.GetParticlesAlive(), MAX_PARTICLES);
  ps.Update(0.1f);
  EXPECT_EQ(ps.GetParticlesAlive(), MAX_PARTICLES);

  // Stop(true) removes every particle at once and sets age to -2, the value the lifetime test
  // waits for.
  ps.Stop(true);
  EXPECT_EQ(ps.GetParticlesAlive(), 0);
  EXPECT_FLOAT_EQ(ps.GetAge(), -2);
}

TEST_F(ParticleTest, FiniteLifetimeStopsEmittingAndTheManagerDropsTheSystem) {
  hgeParticleSystemInfo info = StillInfo(&sprite, 10, 2, 0.5f);
  hgeParticleManager manager;
  hgeParticleSystem* ps = manager.SpawnPS(&info, 50, 50);
  ASSERT_NE(ps, nullptr);
  int frames = 0;
  // A 2 s emitter lifetime at 60 updates per second ends after about 120 frames. The loop is
  // capped at 1000 so a system that never stops cannot hang the test.
  while (ps->GetAge() != -2.0f && frames < 1000) {
    manager.Update(1.0f / 60);
    ++frames;
  }
  EXPECT_NEAR(frames, 120, 1);
  const int left = ps->GetParticlesAlive();
  EXPECT_GT(left, 0);
  // Particles live 0.5 s. After 0.25 s some are still alive and the manager keeps the system.
  // After a further 0.3 s all are past 0.5 s, so the manager drops the system.
  manager.Update(0.25f);
  EXPECT_TRUE(manager.IsPSAlive(ps));
  EXPECT_LE(ps->GetParticlesAlive(), left);
  manager.Update(0.3f);
  EXPECT_FALSE(manager.IsPSAlive(ps));
}

TEST_F(ParticleTest, DegenerateParametersAreHarmless) {
  // Without life a particle dies on the next update; a negative rate emits nothing.
  hgeParticleSystemInfo info = StillInfo(&sprite, 1, -1, 0);
  info.fSizeEnd = 3;
  hgeParticleSystem lifeless(&info);
  lifeless.Fire();
  lifeless.Update(1.0f);
  ASSERT_EQ(lifeless.GetParticlesAlive(), 1);
  lifeless.Render();
  ASSERT_EQ(engine.quads.size(), 1u);
  // The first render uses the start size 1, not the end size 3: the quad is the sprite's 4 pixels
  // wide.
  EXPECT_FLOAT_EQ(engine.quads[0].v[2].x - engine.quads[0].v[0].x, 4);
  lifeless.Update(0.5f);
  EXPECT_EQ(lifeless.GetParticlesAlive(), 0);

  info = StillInfo(&sprite, -30, -1, 1);
  hgeParticleSystem negative(&info);
  negative.Fire();
  for (int i = 0; i < 5; ++i) negative.Update(1.0f);
  EXPECT_EQ(negative.GetParticlesAlive(), 0);

  // Without a sprite, particles are still born and counted, but Render draws nothing.
  info = StillInfo(nullptr, 10, -1, 1);
  hgeParticleSystem spriteless(&info);
  spriteless.Fire();
  spriteless.Update(1.0f);
  engine.ClearRecords();
  spriteless.Render();
  EXPECT_GT(spriteless.GetParticlesAlive(), 0);
  EXPECT_TRUE(engine.quads.empty());
}

TEST_F(ParticleTest, BoundingBoxIsTrackedAndScaledWithoutTransposition) {
  hgeParticleSystemInfo info = StillInfo(&sprite, 1, -1, 5);
  hgeParticleSystem ps(&info);
  ps.TrackBoundingBox(true);
  ps.FireAt(10, 20);
  // Draws are life 5, path 0 and jitter (1,2), putting the particle at (11,22). The box holds that
  // position scaled by 2, (22,44), without the (100,100) transposition.
  engine.QueueRandomFloats({5, 0, 1, 2});
  ps.Update(1.0f);
  ps.SetScale(2);
  ps.Transpose(100, 100);
  hgeRect box;
  ps.GetBoundingBox(&box);
  EXPECT_FALSE(box.bClean);
  EXPECT_FLOAT_EQ(box.x1, 22);
  EXPECT_FLOAT_EQ(box.y1, 44);
  EXPECT_FLOAT_EQ(box.x2, 22);

  // The copy carries the live particle and renders it where the original does.
  hgeParticleSystem copy(ps);
  EXPECT_EQ(copy.GetParticlesAlive(), 1);
  copy.Render();
  ps.Render();
  ASSERT_EQ(engine.quads.size(), 2u);
  EXPECT_FLOAT_EQ(engine.quads[0].v[0].x, engine.quads[1].v[0].x);
}

TEST_F(ParticleTest, ManagerKeepsAtMostAHundredSystemsAndFillsGapsWithTheLast) {
  hgeParticleSystemInfo info = StillInfo(&sprite, 1, -1, 100);
  // A size of 0.25 gives 1-pixel quads, so each system's x is checked within 2 of its spawn point.
  info.fSizeStart = info.fSizeEnd = 0.25f;
  hgeParticleManager manager;
  manager.Transpose(5, 7);
  std::vector<hgeParticleSystem*> systems;
  for (int i = 0; i < MAX_PSYSTEMS; ++i) {
    systems.push_back(manager.SpawnPS(&info, static_cast<float>(i * 10), 0));
    ASSERT_NE(systems.back(), nullptr);
  }
  // The spawn after MAX_PSYSTEMS systems is refused with nullptr.
  EXPECT_EQ(manager.SpawnPS(&info, 0, 0), nullptr);
  float tx = 0, ty = 0;
  // A new system takes the manager's current transposition.
  systems[3]->GetTransposition(&tx, &ty);
  EXPECT_FLOAT_EQ(tx, 5);
  EXPECT_FLOAT_EQ(ty, 7);

  // Killing system 1 moves the last system into its slot, so draw order becomes 0, 99 (x 990), 2
  // and onward.
  manager.KillPS(systems[1]);
  EXPECT_FALSE(manager.IsPSAlive(systems[1]));
  EXPECT_TRUE(manager.IsPSAlive(systems[99]));
  manager.Update(1.0f);
  manager.Transpose(0, 0);
  manager.Render();
  ASSERT_EQ(engine.quads.size(), 99u);
  // The last system now draws second, in the slot of the killed one.
  EXPECT_NEAR(engine.quads[0].v[0].x, 0, 2);
  EXPECT_NEAR(engine.quads[1].v[0].x, 990, 2);
  EXPECT_NEAR(engine.quads[2].v[0].x, 20, 2);

  // KillAll frees every slot, so spawning succeeds again.
  manager.KillAll();
  EXPECT_FALSE(manager.IsPSAlive(systems[0]));
  EXPECT_NE(manager.SpawnPS(&info, 0, 0), nullptr);
}

}  // namespace
