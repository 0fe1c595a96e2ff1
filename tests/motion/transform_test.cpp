// The timed transforms: values over time against hand-computed points, the
// finish handling (once), refusals of time lines that could never run out,
// and the sound-synchronised kind following a fake channel.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>

#include "entities/entity.h"
#include "motion/motion_fixture.h"
#include "transforms/alpha_transform.h"
#include "transforms/motion_transform.h"
#include "transforms/rotation_transform.h"
#include "transforms/scale_transform.h"
#include "transforms/sync_transform.h"

namespace {

// Rotations in these tests are set and checked against fractions of this value, such as kPi / 2
// after half of a 0 to kPi line.
const float kPi = 3.14159265f;
// NaN fails every comparison, so each bound or range check in the constructors has to refuse it.
const float kNaN = std::numeric_limits<float>::quiet_NaN();

// Stands in for an entity and records what a transform applies. The -1 starting values tell an
// untouched target from one set to zero.
class RecordingTarget : public ITransformable {
 public:
  void SetPosition(float x, float y) override { position = hgeVector(x, y); }
  void SetAlpha(float a) override { alpha = a; }
  // Stores the handler name once per finish, so a second finish would show up as a second entry.
  void OnTransformFinished(const ScriptCallback& name) override { finished.push_back(name.name); }
  // Counts the updates that applied a value, so the tests can check that a finished transform does
  // nothing more.
  void OnTransformStep() override { ++steps; }

  hgeVector position{-1.0f, -1.0f};
  float alpha = -1.0f;
  std::vector<std::string> finished;
  int steps = 0;
};

// The default 1e-3 tolerance allows for float rounding. Curve and orbit cases pass a looser or
// tighter one where needed.
void ExpectNear(const hgeVector& actual, float x, float y, float tolerance = 1e-3f) {
  EXPECT_NEAR(actual.x, x, tolerance);
  EXPECT_NEAR(actual.y, y, tolerance);
}

// The legs are 100 and 50 long at speed 50, so the key frames fall at 0, 2 and 3 s.
TEST(MotionTransformTest, StraightLinesAtEvenSpeedFinishOnce) {
  RecordingTarget target;
  MotionTransform motion(&target, MotionTransform::kLine,
                         {hgeVector(0, 0), hgeVector(100, 0), hgeVector(100, 50)}, 50.0f, "done");
  const auto& frames = motion.GetKeyFrames();
  ASSERT_EQ(frames.size(), 3u);
  EXPECT_FLOAT_EQ(frames[1].m_time, 2.0f);
  EXPECT_FLOAT_EQ(frames[2].m_time, 3.0f);

  // Update adds each delta to the elapsed time, so the samples below are taken at 1, 2.5 and 3 s.
  motion.Update(1.0f);
  ExpectNear(target.position, 50.0f, 0.0f);
  // At 2.5 s the target is 0.5 s into the second leg, so it has moved 0.5 × 50 = 25 up from (100,
  // 0).
  motion.Update(1.5f);
  ExpectNear(target.position, 100.0f, 25.0f);
  EXPECT_FALSE(motion.IsFinished());
  motion.Update(0.5f);
  ExpectNear(target.position, 100.0f, 50.0f);
  EXPECT_TRUE(motion.IsFinished());
  EXPECT_EQ(target.finished, std::vector<std::string>{"done"});
  // One step for each of the three updates up to and including the one that finished.
  EXPECT_EQ(target.steps, 3);

  motion.Update(1.0f);  // finished: nothing moves, nothing is called again
  EXPECT_EQ(target.steps, 3);
  EXPECT_EQ(target.finished.size(), 1u);

  // Reset rewinds the clock and clears the finished flag, so Update(0) puts the target back on the
  // first point.
  motion.Reset();
  EXPECT_FALSE(motion.IsFinished());
  motion.Update(0.0f);
  ExpectNear(target.position, 0.0f, 0.0f);
}

// A curve's time is its length over the speed: 100 / 50 = 2 s.
TEST(MotionTransformTest, CurveTakesLengthOverSpeed) {
  RecordingTarget target;
  MotionTransform motion(&target, MotionTransform::kCurve, {hgeVector(0, 0), hgeVector(100, 0)},
                         50.0f, "");
  motion.Update(1.0f);
  // The loose tolerance allows the curve's point at half time to differ a little from the straight
  // midpoint.
  ExpectNear(target.position, 50.0f, 0.0f, 0.5f);
  EXPECT_FALSE(motion.IsFinished());
  motion.Update(1.0f);
  ExpectNear(target.position, 100.0f, 0.0f, 0.01f);
  EXPECT_TRUE(motion.IsFinished());
  // An empty handler name is still passed to OnTransformFinished, once.
  EXPECT_EQ(target.finished, std::vector<std::string>{""});
}

// Two equal points give a length of zero and so a time line of zero. The target must still arrive
// on the first update and finish there.
TEST(MotionTransformTest, PathsWithoutLengthArriveOnTheFirstUpdate) {
  for (int type : {MotionTransform::kLine, MotionTransform::kCurve}) {
    RecordingTarget target;
    MotionTransform motion(&target, type, {hgeVector(5, 7), hgeVector(5, 7)}, 10.0f, "");
    motion.Update(0.0f);
    ExpectNear(target.position, 5.0f, 7.0f);
    EXPECT_TRUE(motion.IsFinished()) << type;
    // Guards against a 0/0 fraction when a zero-length time line is sampled.
    EXPECT_FALSE(std::isnan(target.position.x));
  }
}

TEST(AlphaTransformTest, RampsBetweenKeyFrames) {
  RecordingTarget target;
  AlphaTransform fade(&target, 0, {{0.0f, 1.0f}, {2.0f, 0.0f}}, "faded");
  // The fade goes from 1 to 0 over 2 s, so half of it has passed at 1 s.
  fade.Update(1.0f);
  EXPECT_FLOAT_EQ(target.alpha, 0.5f);
  fade.Update(1.0f);
  EXPECT_FLOAT_EQ(target.alpha, 0.0f);
  EXPECT_TRUE(fade.IsFinished());
  EXPECT_EQ(target.finished, std::vector<std::string>{"faded"});

  // With one key frame there is no span to interpolate. Its value is applied and the fade finishes
  // on the first update, whatever that key frame's time.
  RecordingTarget single;
  AlphaTransform once(&single, 0, {{3.0f, 0.25f}}, "");
  once.Update(0.01f);  // one frame: applied and finished at once
  EXPECT_FLOAT_EQ(single.alpha, 0.25f);
  EXPECT_TRUE(once.IsFinished());
}

// Returns the failure text CrushText reports for the constructor call made inside make.
template <class F>
std::string Refusal(F&& make) {
  return CrushText(std::forward<F>(make));
}

TEST(TransformRefusalTest, TimeLinesThatCouldNeverRunOutAreRefused) {
  RecordingTarget t;
  const std::vector<hgeVector> points{hgeVector(0, 0), hgeVector(1, 0)};
  // Each constructor is run while the table is built, and only its failure text is kept for the
  // loop below.
  const struct {
    const char* what;
    std::string error;
    const char* expected;
  } cases[] = {
      {"no points", Refusal([&] { MotionTransform(&t, 0, {}, 1.0f, ""); }),
       "transform without key frames."},
      {"speed 0", Refusal([&] { MotionTransform(&t, 0, points, 0.0f, ""); }),
       "motion speed must be a positive number: 0.000000"},
      {"speed -1", Refusal([&] { MotionTransform(&t, 1, points, -1.0f, ""); }),
       "motion speed must be a positive number: -1.000000"},
      {"speed NaN", Refusal([&] { MotionTransform(&t, 0, points, kNaN, ""); }),
       "motion speed must be a positive number: nan"},
      {"no key frames", Refusal([&] { AlphaTransform(&t, 0, {}, ""); }),
       "transform without key frames."},
      {"alpha above 1", Refusal([&] { AlphaTransform(&t, 0, {{0, 0.5f}, {1, 1.2f}}, ""); }),
       "Assert error: error keyFrame.m_value <= 1.f"},
      {"alpha below 0", Refusal([&] { AlphaTransform(&t, 0, {{0, -0.1f}}, ""); }),
       "Assert error: error keyFrame.m_value >= 0.f"},
      {"alpha NaN", Refusal([&] { AlphaTransform(&t, 0, {{0, kNaN}}, ""); }),
       "Assert error: error keyFrame.m_value <= 1.f"},
      {"time NaN", Refusal([&] { AlphaTransform(&t, 0, {{kNaN, 0.5f}}, ""); }),
       "transform key frame time is not a number: nan"},
      {"no target", Refusal([&] { AlphaTransform(nullptr, 0, {{0, 0.5f}}, ""); }),
       "Assert error: NULL ptr. m_target"},
  };
  // The "alpha NaN" case meets the <= 1 check first, so the upper bound is tested before the
  // lower.
  for (const auto& c : cases) EXPECT_EQ(c.error, c.expected) << c.what;
}

// Entity transforms call Lua when they finish; the fixture's "finished" logs.
class EntityTransformTest : public MotionTest {
 protected:
  // The logged handler line carries the holder's name and then the entity's id, "panel ball".
  void SetUp() override {
    MotionTest::SetUp();
    entity.SetId("ball");
    entity.SetHolder(&holder);
  }

  Object holder{"panel"};
  Entity entity;
};

TEST_F(EntityTransformTest, ScaleAndRotationRampThenCallTheHandlerAndAreSwept) {
  entity.AddTransform(std::make_shared<ScaleTransform>(
      &entity, FloatKeyFrames{{0.0f, 1.0f}, {2.0f, 3.0f}}, "finished"));
  entity.AddTransform(std::make_shared<RotationTransform>(
      &entity, FloatKeyFrames{{0.0f, 0.0f}, {1.0f, kPi}}, ""));
  entity.Update(0.5f);
  EXPECT_FLOAT_EQ(entity.GetScaleX(), 1.5f);
  EXPECT_FLOAT_EQ(entity.GetRotation(), kPi / 2);
  entity.Update(0.5f);  // the rotation ends silently, the scale goes on
  EXPECT_FLOAT_EQ(entity.GetRotation(), kPi);
  EXPECT_TRUE(entity.HasTransforms());
  // At 2 s the scale reaches its last key frame, calls "finished" and is removed with the
  // rotation.
  entity.Update(1.0f);
  EXPECT_FLOAT_EQ(entity.GetScaleX(), 3.0f);
  EXPECT_EQ(TakeCalls(), Calls{"finished panel ball"});
  EXPECT_FALSE(entity.HasTransforms());
  // The handler call must leave the Lua stack as empty as it found it.
  EXPECT_EQ(lua_gettop(L), 0);
}

// The orbit keeps the entity 10 away from (100, 100). Angle 0 puts it at (100, 90), straight above
// in screen y, and kPi / 2 puts it at (110, 100).
TEST_F(EntityTransformTest, OrbitMovesRoundTheAnchorAndKeepsTheRotation) {
  entity.SetRotation(0.25f);
  RotationTransformEx orbit(&entity, {{0.0f, 0.0f}, {1.0f, kPi / 2}}, 100.0f, 100.0f, 10.0f, "");
  orbit.Update(0.0f);
  ExpectNear(entity.GetPosition(), 100.0f, 90.0f);
  orbit.Update(1.0f);
  ExpectNear(entity.GetPosition(), 110.0f, 100.0f);
  // The orbit moves the position only. The entity's own rotation stays at the value set before.
  EXPECT_FLOAT_EQ(entity.GetRotation(), 0.25f);
  EXPECT_TRUE(orbit.IsFinished());
}

// Registered as a Lua finish handler with the entity as its upvalue. It empties the entity's
// transform list while that list is being updated, then adds a one-frame scale to 5.
int ReplaceTransforms(lua_State* L) {
  auto* entity = static_cast<Entity*>(lua_touserdata(L, lua_upvalueindex(1)));
  entity->RemoveTransforms(false);
  entity->AddTransform(
      std::make_shared<ScaleTransform>(entity, FloatKeyFrames{{0.0f, 5.0f}}, ""));
  return 0;
}

// The one-frame rotation finishes on the first update and calls "replace", which drops the 9 s
// scale.
TEST_F(EntityTransformTest, AFinishHandlerMayReplaceTheTransformList) {
  // The entity's address reaches ReplaceTransforms as upvalue 1 of the closure.
  lua_pushlightuserdata(L, &entity);
  lua_pushcclosure(L, &lua_guarded<ReplaceTransforms>, 1);
  lua_setglobal(L, "replace");
  entity.AddTransform(
      std::make_shared<RotationTransform>(&entity, FloatKeyFrames{{0.0f, 1.0f}}, "replace"));
  entity.AddTransform(
      std::make_shared<ScaleTransform>(&entity, FloatKeyFrames{{0.0f, 1.0f}, {9.0f, 2.0f}}, ""));
  entity.Update(0.1f);
  // The second update runs the new list: the scale jumps to 5, not to a point on the dropped
  // 1-to-2 line.
  entity.Update(0.1f);
  EXPECT_FLOAT_EQ(entity.GetScaleX(), 5.0f);
  EXPECT_FLOAT_EQ(entity.GetRotation(), 1.0f);
}

// Removing an entity's transforms "finished" ends each at the end of its time
// line in one step, however long the line: stepped there a hundredth of a
// second at a time, one of 1e30 s would never end (past 2^18 s a float step
// adds nothing at all). Each applies its last value and calls its handler once.
TEST_F(EntityTransformTest, FinishingJumpsToTheEndOfAnyTimeLineInOneStep) {
  // A span no ordinary stepping could reach, given to each kind of transform.
  const float kLong = 1e30f;
  using Make = std::function<std::shared_ptr<ITransform>(Entity*)>;
  using Check = std::function<void(Entity&)>;
  struct Case {
    const char* what;
    Make make;
    Check check;
  };
  // A 100-long path at speed 1e-28 gives 100 / 1e-28 = 1e30 s, the same as kLong.
  const std::vector<hgeVector> points{hgeVector(0, 0), hgeVector(100, 0)};
  const Case cases[] = {
      {"fade", [&](Entity* e) {
         return std::make_shared<AlphaTransform>(e, 0, FloatKeyFrames{{0, 0}, {kLong, 1}},
                                                 "finished");
       },
       [](Entity& e) { EXPECT_FLOAT_EQ(e.GetAlpha(), 1.0f); }},
      {"scale", [&](Entity* e) {
         return std::make_shared<ScaleTransform>(e, FloatKeyFrames{{0, 1}, {kLong, 3}},
                                                 "finished");
       },
       [](Entity& e) { EXPECT_FLOAT_EQ(e.GetScaleX(), 3.0f); }},
      {"rotation", [&](Entity* e) {
         return std::make_shared<RotationTransform>(e, FloatKeyFrames{{0, 0}, {kLong, 2}},
                                                    "finished");
       },
       [](Entity& e) { EXPECT_FLOAT_EQ(e.GetRotation(), 2.0f); }},
      {"orbit", [&](Entity* e) {
         return std::make_shared<RotationTransformEx>(
             e, FloatKeyFrames{{0, 0}, {kLong, kPi / 2}}, 100.0f, 100.0f, 10.0f, "finished");
       },
       [](Entity& e) { ExpectNear(e.GetPosition(), 110.0f, 100.0f); }},
      {"line", [&](Entity* e) {
         return std::make_shared<MotionTransform>(e, MotionTransform::kLine, points, 1e-28f,
                                                  "finished");
       },
       [](Entity& e) { ExpectNear(e.GetPosition(), 100.0f, 0.0f); }},
      {"curve", [&](Entity* e) {
         return std::make_shared<MotionTransform>(e, MotionTransform::kCurve, points, 1e-28f,
                                                  "finished");
       },
       [](Entity& e) { ExpectNear(e.GetPosition(), 100.0f, 0.0f); }},
  };
  // Each case gets a fresh entity, so no transform from an earlier case is left over.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Entity e;
    e.SetId("ball");
    e.SetHolder(&holder);
    e.AddTransform(c.make(&e));
    // One ordinary second of progress first, so finishing starts from the middle of the line and
    // not from its start.
    e.Update(1.0f);
    // Passing true finishes each transform instead of just dropping it, so each applies its last
    // value and calls "finished".
    e.RemoveTransforms(true);
    c.check(e);
    EXPECT_EQ(TakeCalls(), Calls{"finished panel ball"});
    EXPECT_FALSE(e.HasTransforms());
  }
}

// Records what the channel fed it.
class RecordingSyncEntity : public SyncEntity {
 public:
  // Keeps each delta the sync transform feeds, then lets the base class act on it.
  bool SyncUpdate(float dt) override {
    advances.push_back(dt);
    return SyncEntity::SyncUpdate(dt);
  }
  std::vector<float> advances;
};

class SyncTransformTest : public MotionTest {
 protected:
  void SetUp() override {
    MotionTest::SetUp();
    entity.SetId("singer");
    HGE& hge = engine;
    // A channel of the fake engine that is playing when each test starts.
    channel = hge.Effect_Play(hge.Effect_Load("song.ogg"));
  }

  RecordingSyncEntity entity;
  HCHANNEL channel = 0;
};

// The entity's own 0.016 s deltas are ignored. The transform feeds the channel's movement instead:
// 0.5 from 0, then 0.8 - 0.5.
TEST_F(SyncTransformTest, FollowsTheChannelAndEndsWhenItJumpsBack) {
  entity.AddTransform(std::make_shared<SyncTransform>(&entity, channel, "finished"));
  engine.SetChannelPos(channel, 0.5f);
  entity.Update(0.016f);
  engine.SetChannelPos(channel, 0.8f);
  entity.Update(0.016f);
  ASSERT_EQ(entity.advances.size(), 2u);
  EXPECT_FLOAT_EQ(entity.advances[0], 0.5f);
  // Near and not exact, because 0.8 - 0.5 in float is not exactly 0.3.
  EXPECT_NEAR(entity.advances[1], 0.3f, 1e-6f);
  engine.SetChannelPos(channel, 0.1f);  // the looping sound starts over
  entity.Update(0.016f);
  EXPECT_EQ(entity.advances.size(), 2u);
  // No holder is set here, so the holder's part of the logged line is empty, which leaves two
  // spaces.
  EXPECT_EQ(TakeCalls(), Calls{"finished  singer"});
  EXPECT_FALSE(entity.HasTransforms());
  // Destroyed with the list: the still playing channel is stopped.
  EXPECT_FALSE(engine.GetChannel(channel)->playing);
}

// A channel that has stopped ends the transform on its next update, without feeding any delta.
TEST_F(SyncTransformTest, EndsWhenTheChannelStops) {
  SyncTransform sync(&entity, channel, "");
  engine.SetChannelPlaying(channel, false);
  sync.Update(0.0f);
  EXPECT_TRUE(sync.IsFinished());
  EXPECT_TRUE(entity.advances.empty());
}

// Both checks run in the constructor: a target is needed, and the channel must already be playing.
TEST_F(SyncTransformTest, RefusesNoEntityAndASilentChannel) {
  EXPECT_EQ(CrushText([&] { SyncTransform(nullptr, channel, ""); }),
            "Assert error: NULL ptr. m_entity");
  engine.SetChannelPlaying(channel, false);
  EXPECT_EQ(CrushText([&] { SyncTransform(&entity, channel, ""); }),
            "Assert error: error channel g_hge->Channel_IsPlaying(m_hChannel)");
}

// A looping sound never reaches an end on its own. Finishing the transforms ends it at once, calls
// the handler and stops the channel.
TEST_F(SyncTransformTest, FinishingTheTransformsOfALoopingSoundEnds) {
  entity.AddTransform(std::make_shared<SyncTransform>(&entity, channel, "finished"));
  engine.SetChannelPos(channel, 0.5f);
  entity.RemoveTransforms(true);
  EXPECT_EQ(TakeCalls(), Calls{"finished  singer"});
  EXPECT_FALSE(entity.HasTransforms());
  EXPECT_FALSE(engine.GetChannel(channel)->playing);
}

}  // namespace
