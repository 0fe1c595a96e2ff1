/*
 * Tests ParticleEmitter, which runs the particles of a parsed emitter definition over time. Each
 * test builds a one-emitter file through Def and steps the emitter with Update in milliseconds. It
 * then checks the particles of the first sub-emitter's first type, or the count, time and interval
 * flags. The cases cover birth counts from burst, rate and the live cap, lifetimes, seeded
 * repeatability, motion and scale, and how a run ends under loop mode and interrupt. They also
 * cover stop and restart, warm-up, following the emitter's position and direction, copying,
 * sub-emitter windows and out-of-range steps.
 */
#include "particles/magic/runtime/particle_emitter.h"

#include <gtest/gtest.h>

#include <limits>

#include "ptc_test_files.h"

using namespace magic_runtime;
using ptc_test::File;

namespace {

// Builds a file with a 1000 ms emitter and one type whose frames are 10 by 20. emitter_lines land
// before "[type t]", so they set emitter-level keys, and type_lines set keys of the type. ParseOne
// records a test failure and returns nullptr when parsing fails.
std::shared_ptr<EmitterDef> Def(const std::string& type_lines, const std::string& emitter_lines = "") {
  return ptc_test::ParseOne(File("[emitter e]\nduration = 1000\n" + emitter_lines +
                                 "[type t]\nframes = a.png\nframe_size = 10, 20\n" + type_lines));
}

// Returns a copy of sub 0, type 0. A Def file has no [sub] and a single type, so this is every
// particle the emitter holds.
std::vector<Particle> Particles(const ParticleEmitter& e) { return e.sub(0).types[0].particles; }

}  // namespace

TEST(ParticleEmitter, BurstAndRateGiveExactCounts) {
  // Burst of 5 at time 0, 100 per second from then on, plus one at once.
  ParticleEmitter e(Def("life = 5000\nburst = 5\nrate = 100\nmax = 1000\n"), 1);
  // A near-zero first step fires the burst at time 0, and the rate adds one particle at once: 5 +
  // 1 = 6.
  ASSERT_TRUE(e.Update(0.0001));
  EXPECT_EQ(e.ParticleCount(), 6);
  ASSERT_TRUE(e.Update(500.0));
  // 500 ms at 100 per second adds 50, giving 56; the tolerance of 1 absorbs rounding of fractional
  // births.
  EXPECT_NEAR(e.ParticleCount(), 56, 1);
  ASSERT_TRUE(e.Update(600.0));
  const int at_end = e.ParticleCount();
  // This step runs from about 500 to 1100 ms, but emission stops at the 1000 ms duration, so only
  // about 500 ms count: 56 + 50 = 106.
  EXPECT_NEAR(at_end, 106, 1);
  ASSERT_TRUE(e.Update(500.0));
  // A life of 5000 ms keeps every particle alive, so any change here would come from new births.
  EXPECT_EQ(e.ParticleCount(), at_end);  // emission stopped at the duration
}

TEST(ParticleEmitter, LiveCapLimitsBirths) {
  // The burst of 50 alone exceeds the cap of 20, and the rate of 1000 per second keeps asking for
  // more, yet the live count never passes max.
  ParticleEmitter e(Def("life = 5000\nburst = 50\nrate = 1000\nmax = 20\n"), 1);
  e.Update(300.0);
  EXPECT_EQ(e.ParticleCount(), 20);
}

TEST(ParticleEmitter, ParticlesDieAtTheEndOfTheirLife) {
  // Each particle draws its life from 200 to 400 ms with seed 7.
  ParticleEmitter e(Def("life = 200, 400\nburst = 50\nmax = 50\n"), 7);
  e.Update(0.0001);
  ASSERT_EQ(e.ParticleCount(), 50);
  // After 199.0001 ms none has reached the shortest life of 200.
  e.Update(199.0);
  EXPECT_EQ(e.ParticleCount(), 50);
  e.Update(100.0);
  const int middle = e.ParticleCount();
  EXPECT_GT(middle, 0);
  EXPECT_LT(middle, 50);
  // Total time is 0.0001 + 199 + 100 + 101 = 400.0001 ms, past the longest life of 400, so all are
  // gone.
  e.Update(101.0);
  EXPECT_EQ(e.ParticleCount(), 0);
}

// Two runs with seed 42 must match field for field, and seed 43 must move at least one particle's
// x.
TEST(ParticleEmitter, SameSeedSameParticles) {
  const auto def = Def("life = 900\nburst = 10\nrate = 30\nspeed = 10, 90\nspread = 360\n"
                       "shape = circle 20\nsize = 0.5, 2\nangle = 0, 360\nspin = -90, 90\n");
  auto run = [&](std::uint32_t seed) {
    ParticleEmitter e(def, seed);
    e.Update(0.0001);
    e.Update(333.0);
    return Particles(e);
  };
  const auto a = run(42), b = run(42), c = run(43);
  ASSERT_EQ(a.size(), b.size());
  bool differs = false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    EXPECT_EQ(a[i].view.x, b[i].view.x);
    EXPECT_EQ(a[i].view.y, b[i].view.y);
    EXPECT_EQ(a[i].view.size, b[i].view.size);
    EXPECT_EQ(a[i].life, b[i].life);
    // The index check keeps the lookup inside c whatever count the other seed produced.
    if (i < c.size() && a[i].view.x != c[i].view.x) differs = true;
  }
  EXPECT_TRUE(differs);
}

TEST(ParticleEmitter, MovesUnderSpeedAccelerationAndSpin) {
  // Straight right at 100 px/s, gravity 200 px/s^2 down, spin 90 deg/s.
  ParticleEmitter e(Def("life = 5000\nburst = 1\ndirection = 90\nspeed = 100\naccel = 0, 200\n"
                        "spin = 90\nsize = 2 -> 0.5\ncolor = 0:FF000000, 1:00FFFFFF\n"),
                    1);
  // The burst particle is born at this position, so motion is measured from (10, 20).
  e.SetPosition(10.0f, 20.0f);
  e.Update(0.0001);
  e.Update(1000.0);
  const Particle p = Particles(e).at(0);
  // Direction 90 moves the particle along +x: 10 + 100 px/s * 1 s = 110.
  EXPECT_NEAR(p.view.x, 110.0f, 0.5f);
  EXPECT_NEAR(p.view.y, 20.0f + 100.0f, 5.0f);  // semi-implicit steps land near 1/2 a t^2
  // 90 deg/s for one second is a quarter turn, which the view reports in radians as about 1.5708.
  EXPECT_NEAR(p.view.angle, 1.5708f, 1e-3);
  EXPECT_NEAR(p.view.size, 2.0f * (1.0f - 0.5f * 0.2f), 1e-3);  // a fifth through its life
  // The drawn width and height are the frame size of 10 by 20 multiplied by the current size.
  EXPECT_NEAR(p.view.width, 10.0f * p.view.size, 1e-4);
  EXPECT_NEAR(p.view.height, 20.0f * p.view.size, 1e-4);
  // Alpha runs from FF at time 0 to 00 at time 1. A fifth of the way through the life, 255 - 0.2 *
  // 255 = 204, which is 0xCC.
  EXPECT_EQ(p.view.color >> 24, 0xCCu);
}

TEST(ParticleEmitter, ScaleMultipliesSizesSpeedsAndOffsets) {
  const auto def = Def("life = 5000\nburst = 1\ndirection = 90\nspeed = 100\n");
  // Both emitters share one definition and one seed, so scale is the only difference between them.
  ParticleEmitter plain(def, 1), big(def, 1);
  big.scale = 2.0f;
  for (ParticleEmitter* e : {&plain, &big}) {
    e->Update(0.0001);
    e->Update(500.0);
  }
  // Both start at the origin, so after 500 ms at 100 px/s the plain particle is at x 50 and the
  // scaled one at 100.
  EXPECT_NEAR(Particles(big)[0].view.x, 2.0f * Particles(plain)[0].view.x, 0.01f);
  // Frame width 10 * size 1 * scale 2 = 20.
  EXPECT_NEAR(Particles(big)[0].view.width, 20.0f, 1e-4);
}

// One row of the end-of-run table. loop is the loop_mode to set, and interrupt_at_500 raises
// interrupt at step 30, which is 30 * 16.67 ms = 500 ms. ends says whether Update must return
// false within the 300 steps, about 5 s.
struct EndCase {
  const char* name;
  int loop;
  bool interrupt_at_500;
  bool ends;
};

class ParticleEmitterEnd : public ::testing::TestWithParam<EndCase> {};

TEST_P(ParticleEmitterEnd, UpdateTurnsFalseOnlyWhenTheRunIsOver) {
  // With no burst, a rate of 50 per second and a life of 300 ms, the last particle can outlive the
  // 1000 ms duration by up to 300 ms.
  ParticleEmitter e(Def("life = 300\nrate = 50\n"), 3);
  e.loop_mode = GetParam().loop;
  bool running = true;
  int steps = 0;
  for (; steps < 300 && running; ++steps) {
    if (GetParam().interrupt_at_500 && steps == 30) e.interrupt = true;
    running = e.Update(1000.0 / 60.0);
    // Once Update has returned false, no particle may remain, and a later Update must not bring
    // the run back.
    if (!running) {
      EXPECT_EQ(e.ParticleCount(), 0);
      EXPECT_FALSE(e.Update(16.0));  // stays over
    }
  }
  EXPECT_EQ(!running, GetParam().ends);
  // An uninterrupted single run ends no sooner than the duration and no later than duration + life
  // + one frame: 1000 + 300 + 17 ms.
  if (GetParam().ends && !GetParam().interrupt_at_500) {
    EXPECT_GE(e.time(), 1000.0);
    EXPECT_LE(e.time(), 1000.0 + 300.0 + 17.0);
  }
}

// Only the uninterrupted looping run keeps going; interrupt ends even a looping run.
INSTANTIATE_TEST_SUITE_P(Table, ParticleEmitterEnd,
                         ::testing::Values(EndCase{"Once", 0, false, true},
                                           EndCase{"Loop", 1, false, false},
                                           EndCase{"OnceInterrupted", 0, true, true},
                                           EndCase{"LoopInterrupted", 1, true, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ParticleEmitter, LoopFiresTheBurstAgain) {
  // A life of 100 ms lets the burst die long before the emitter wraps.
  ParticleEmitter e(Def("life = 100\nburst = 7\n"), 1);
  e.loop_mode = 1;
  e.Update(0.0001);
  EXPECT_EQ(e.ParticleCount(), 7);
  e.Update(500.0);
  EXPECT_EQ(e.ParticleCount(), 0);
  // The total reaches 1000.0001 ms, so time wraps below the duration and the burst fires again.
  e.Update(500.0);  // wraps past 1000
  EXPECT_EQ(e.ParticleCount(), 7);
  EXPECT_LT(e.time(), 1000.0);
}

TEST(ParticleEmitter, StopAndRestart) {
  ParticleEmitter e(Def("life = 500\nrate = 40\n"), 1);
  e.Update(100.0);
  ASSERT_TRUE(e.InInterval());
  // Stop ends the interval and clears particles at once, and Update then reports the run as over.
  e.Stop();
  EXPECT_FALSE(e.InInterval());
  EXPECT_EQ(e.ParticleCount(), 0);
  EXPECT_FALSE(e.Update(10.0));
  // Restart sets time back to 0, and the near-zero step emits the one immediate rate particle.
  e.Restart();
  EXPECT_TRUE(e.InInterval());
  EXPECT_EQ(e.time(), 0.0);
  EXPECT_TRUE(e.Update(0.0001));
  EXPECT_EQ(e.ParticleCount(), 1);
}

TEST(ParticleEmitter, WarmUpReachesInterval1EvenWhenInterrupted) {
  // interval1 is passed as an emitter line, so it sets the warm-up target of 300 ms.
  ParticleEmitter e(Def("life = 5000\nrate = 100\nmax = 1000\n", "interval1 = 300\n"), 1);
  EXPECT_FALSE(e.InInterval());
  e.interrupt = true;
  // SimulateTo still advances the whole 300 ms with interrupt set, and leaves the flag as it was.
  e.SimulateTo(300.0);
  EXPECT_TRUE(e.interrupt);
  EXPECT_DOUBLE_EQ(e.time(), 300.0);
  EXPECT_TRUE(e.InInterval());
  // 100 per second for 300 ms gives 30 births, plus the one at once, for 31.
  EXPECT_NEAR(e.ParticleCount(), 31, 1);
}

TEST(ParticleEmitter, PositionModeDecidesWhetherLivingParticlesFollow) {
  // Moving the emitter after a birth shifts living particles only when position_mode is true;
  // otherwise they stay at the origin.
  for (bool follow : {false, true}) {
    ParticleEmitter e(Def("life = 5000\nburst = 1\n"), 1);
    e.position_mode = follow;
    e.Update(0.0001);
    e.SetPosition(50.0f, -20.0f);
    EXPECT_EQ(Particles(e)[0].view.x, follow ? 50.0f : 0.0f);
    EXPECT_EQ(Particles(e)[0].view.y, follow ? -20.0f : 0.0f);
  }
}

TEST(ParticleEmitter, DirectionModeRotatesLivingParticles) {
  ParticleEmitter e(Def("life = 5000\nburst = 1\nspeed = 100\n"), 1);
  e.direction_mode = true;
  e.Update(0.0001);
  // 100 px/s for 100 ms gives a 10 px offset in the default emission direction.
  e.Update(100.0);  // 10 px up
  // With direction_mode, turning the emitter a quarter rotates the living particle's offset and
  // velocity, so both end on +x.
  e.SetDirection(3.14159265f / 2.0f);
  const Particle p = Particles(e)[0];
  EXPECT_NEAR(p.view.x, 10.0f, 0.01f);
  EXPECT_NEAR(p.view.y, 0.0f, 0.01f);
  EXPECT_NEAR(p.vx, 100.0f, 0.01f);
}

TEST(ParticleEmitter, DuplicateKeepsSettingsNotParticles) {
  auto def = Def("life = 5000\nburst = 3\n");
  ParticleEmitter a(def, 1);
  a.SetPosition(5.0f, 6.0f);
  a.loop_mode = 1;
  a.sub(0).types[0].texture_id = 4;
  a.Update(100.0);
  // The copy constructor takes a new seed and keeps the settings: position, loop_mode and the
  // texture_id set on a type.
  ParticleEmitter b(a, 2);
  // The copy starts empty at time 0 even though the source already has particles.
  EXPECT_EQ(b.ParticleCount(), 0);
  EXPECT_EQ(b.time(), 0.0);
  EXPECT_EQ(b.loop_mode, 1);
  EXPECT_EQ(b.sub(0).types[0].texture_id, 4);
  float x = 0, y = 0;
  b.GetPosition(&x, &y);
  EXPECT_EQ(x, 5.0f);
  b.Update(0.0001);
  EXPECT_EQ(b.ParticleCount(), 3);
  // Copying leaves the source's three particles in place.
  EXPECT_EQ(a.ParticleCount(), 3);
}

TEST(ParticleEmitter, SubEmitterWindowsAndOffsets) {
  // The early sub-emitter is active from 0 to 200 ms with offset +10; the late one from 400 to 600
  // ms with offset -10.
  auto def = ptc_test::ParseOne(File(R"([emitter e]
duration = 1000
[sub early]
offset = 10, 0
active = 0, 200
[type t]
frames = a.png
life = 100
burst = 2
[sub late]
offset = -10, 0
active = 400, 600
[type t]
frames = a.png
life = 100
burst = 3
)"));
  ParticleEmitter e(def, 1);
  e.Update(0.0001);
  EXPECT_EQ(e.sub(0).types[0].particles.size(), 2u);
  EXPECT_EQ(e.sub(0).types[0].particles[0].view.x, 10.0f);
  EXPECT_TRUE(e.SubInInterval(0));
  EXPECT_FALSE(e.SubInInterval(1));
  // At about 350 ms the early window has closed and the late one has not opened yet.
  e.Update(350.0);
  EXPECT_FALSE(e.SubInInterval(0));
  // At about 450 ms the late window is open, its burst of 3 fires, and each particle starts at its
  // x offset of -10.
  e.Update(100.0);
  EXPECT_EQ(e.sub(1).types[0].particles.size(), 3u);
  EXPECT_EQ(e.sub(1).types[0].particles[0].view.x, -10.0f);
  EXPECT_TRUE(e.SubInInterval(1));
}

TEST(ParticleEmitter, HugeOrInvalidTimesStayBounded) {
  // Loop mode keeps the run alive, so every step must return true however bad its length.
  ParticleEmitter e(Def("life = 500\nrate = 100\n"), 1);
  e.loop_mode = 1;
  EXPECT_TRUE(e.Update(-5.0));
  EXPECT_TRUE(e.Update(std::numeric_limits<double>::quiet_NaN()));
  EXPECT_TRUE(e.Update(1e300));
  // After a negative, a NaN and a 1e300 ms step, time still wraps back inside the 1000 ms
  // duration.
  EXPECT_LT(e.time(), 1000.0);
}
