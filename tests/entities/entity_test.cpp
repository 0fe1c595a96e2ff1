// Entity behaviour: strategy switches and what they carry over, the per-kind
// refusals, hit tests by rectangle and by pixel, attached children, hiding,
// and transforms that change the list while it runs.
#include <gtest/gtest.h>

#include <functional>

#include "entities/entity_strategies.h"
#include "entity_fixture.h"

namespace {

// A transform that runs a step function each update and finishes after
// `steps` updates (never when steps < 0).
class ScriptedTransform : public ITransform {
 public:
  // The owner is told through SetTransformFinished when the transform ends, which is how Entity
  // learns it may sweep it.
  ScriptedTransform(Entity* owner, int steps) : m_owner(owner), m_steps(steps) {}
  void Reset() override {}
  // Nothing is counted once finished. Otherwise the transform counts the step, adds up dt, runs
  // the hook and finishes when the count reaches m_steps. A negative m_steps never ends by itself.
  void Update(float dt) override {
    if (m_finished) return;
    ++updates;
    elapsed += dt;
    if (onStep) onStep();
    if (m_steps >= 0 && updates >= m_steps) OnFinish();
  }
  // finishedAtOnce counts only forced endings that arrive before the transform has finished on its
  // own.
  void Finish() override {
    if (m_finished) return;
    ++finishedAtOnce;
    OnFinish();
  }
  void OnFinish() override {
    m_finished = true;
    ++finishes;
    m_owner->SetTransformFinished();
  }
  bool IsFinished() override { return m_finished; }

  int updates = 0;
  int finishes = 0;
  int finishedAtOnce = 0;
  float elapsed = 0.0f;
  std::function<void()> onStep;

 private:
  Entity* m_owner;
  int m_steps;
  bool m_finished = false;
};

// An Object whose id is "panel", used as the entity's holder in the Lua callback test.
class Holder : public Object {
 public:
  Holder() : Object("panel") {}
};

}  // namespace

// A fresh entity has the id "empty entity" and a white colour, and is never hit. Its text is not
// drawn because the none kind renders nothing.
TEST_F(EntityTest, NewEntityDrawsNothingAndAnswersTheNoneKind) {
  Entity e;
  EXPECT_EQ(e.GetId(), "empty entity");
  EXPECT_EQ(e.GetStrategyType(), Entity::kNone);
  EXPECT_EQ(e.GetColor(), 0xFFFFFFFFu);
  EXPECT_EQ(e.GetSprite(), nullptr);
  EXPECT_FALSE(e.HitTest(0, 0));
  e.SetText("never drawn");
  e.Render();
  EXPECT_TRUE(engine.quads.empty());
  EXPECT_EQ(CrushText([&] { e.GetMagicParticles(); }), "not applicable.");
}

// Switching from sprite to animation keeps position, rotation and layer, but resets scale to 1,
// colour to white and text to empty.
TEST_F(EntityTest, SwitchingKindsCarriesPositionRotationLayerButNotScaleColourOrText) {
  Entity e;
  e.SetSprite(sprite.get());
  e.SetPosition(40, 50);
  e.SetRotation(0.5f);
  e.SetLayer(3);
  e.SetScale(2.0f);
  e.SetColor(0x80FF0000);
  e.SetText("label");
  e.SetAnimation(animation.get());
  EXPECT_EQ(e.GetStrategyType(), Entity::kAnimation);
  EXPECT_EQ(e.GetPosition().x, 40.0f);
  EXPECT_EQ(e.GetPosition().y, 50.0f);
  EXPECT_EQ(e.GetRotation(), 0.5f);
  EXPECT_EQ(e.GetLayer(), 3);
  EXPECT_EQ(e.GetScaleX(), 1.0f);
  EXPECT_EQ(e.GetColor(), 0xFFFFFFFFu);
  EXPECT_EQ(e.GetStrategy().GetText(), "");

  e.SetScale(3.0f, 4.0f);
  e.SetMagicParticles(magic->CreateEffect("glow_loop", 0, 0, true, ""), true);
  EXPECT_EQ(e.GetScaleX(), 3.0f);  // only this switch keeps the scale
  EXPECT_EQ(e.GetScaleY(), 4.0f);
  EXPECT_EQ(e.GetPosition().x, 40.0f);
}

// The first SetSprite comes from the none kind and takes its (0, 0) hot spot instead of the
// sprite's (8, 4). The particles kind has no hot spot, so the second switch falls back to the
// sprite's own.
TEST_F(EntityTest, SpriteSwitchKeepsTheOldHotSpotOrTakesTheSpritesOwnWhenTheOldKindHasNone) {
  Entity e;
  e.SetSprite(sprite.get());
  EXPECT_EQ(e.GetHotSpot().x, 0.0f);  // carried from the none kind
  e.SetParticles(particles.get());
  e.SetSprite(sprite.get());
  EXPECT_EQ(e.GetStrategyType(), Entity::kSprite);
  EXPECT_EQ(e.GetHotSpot().x, 8.0f);
  EXPECT_EQ(e.GetHotSpot().y, 4.0f);
}

// The particles kind refuses sprite, animation, flip and hot spot calls with "Particles Entry"
// messages, while the Magic Particles getter gives "not applicable.".
TEST_F(EntityTest, UnsupportedOperationsThrowTheirKindsMessages) {
  Entity p;
  p.SetParticles(particles.get());
  bool fx, fy;
  EXPECT_EQ(CrushText([&] { p.SetFlip(true, false, false); }),
            "Particles Entry not support SetFlip method.");
  EXPECT_EQ(CrushText([&] { p.SetHotSpot(1, 1); }),
            "Particles Entry not support SetHotSpot method.");
  EXPECT_EQ(CrushText([&] { p.GetSprite(); }), "Particles Entry not support GetSprite method.");
  EXPECT_EQ(CrushText([&] { p.GetAnimation(); }),
            "Particles Entry not support GetAnimation method.");
  EXPECT_EQ(CrushText([&] { p.GetAnimationEx(); }),
            "Particles Entry not support GetAnimationEx method.");
  EXPECT_EQ(CrushText([&] { p.GetFlip(&fx, &fy); }), "Particles Entry not support GetFlip method.");
  EXPECT_EQ(CrushText([&] { p.GetHotSpot(); }), "Particles Entry not support GetHotSpot method.");
  EXPECT_EQ(CrushText([&] { p.GetMagicParticles(); }), "not applicable.");

  Entity m;
  m.SetMagicParticles(magic->CreateEffect("spark", 0, 0, true, ""), true);
  EXPECT_EQ(CrushText([&] { m.GetHotSpot(); }), "not applicable");
  EXPECT_EQ(CrushText([&] { m.GetBoundingBox(); }),
            "Unsupported action for Entity::MagicParticlesStrategy.");
  EXPECT_EQ(CrushText([&] { m.SetFlip(true, true, true); }), "<none>");
}

// 0.5 × 255 = 127.5 is stored as 127, so GetAlpha returns 127/255 rather than exactly 0.5.
TEST_F(EntityTest, AlphaIsWrittenIntoTheColourAndReadBack) {
  Entity e;
  e.SetSprite(sprite.get());
  e.SetAlpha(0.5f);
  EXPECT_EQ(e.GetColor(), 0x7FFFFFFFu);
  EXPECT_NEAR(e.GetAlpha(), 127.0f / 255.0f, 1e-6f);
  e.Render();
  ASSERT_EQ(PictureQuads().size(), 1u);
  EXPECT_EQ(PictureQuads()[0].v[2].col, 0x7FFFFFFFu);
}

// The box starts at the position minus the hot spot, (100 - 8, 200 - 4) = (92, 196). It ends 64 ×
// 32 further on at (156, 228), with the scale of 3 ignored.
TEST_F(EntityTest, BoundingBoxIsAtThePositionAndIgnoresScale) {
  Entity e;
  e.SetSprite(sprite.get());
  e.SetHotSpot(8, 4);
  e.SetPosition(100, 200);
  e.SetScale(3.0f);
  const hgeRect box = e.GetBoundingBox();
  EXPECT_EQ(box.x1, 92.0f);
  EXPECT_EQ(box.y1, 196.0f);
  EXPECT_EQ(box.x2, 156.0f);
  EXPECT_EQ(box.y2, 228.0f);
}

// The hit test maps a point back to a texel and reads its alpha. It must unlock the texture
// afterwards, which is checked just below.
TEST_F(EntityTest, PixelHitTestMissesTransparentTexelsAndFollowsRotationAndScale) {
  Entity e;
  e.SetSprite(sprite.get());  // hot spot (0, 0) carried over
  e.SetPosition(100, 100);
  // Box (100, 100)-(164, 132); opaque left half, transparent right half.
  EXPECT_TRUE(e.HitTest(110, 110));
  EXPECT_FALSE(e.HitTest(150, 110));  // inside the box, transparent texel
  EXPECT_FALSE(e.HitTest(99, 110));
  EXPECT_FALSE(e.HitTest(110, 133));
  EXPECT_FALSE(engine.IsTextureLocked(texture));
  e.SetScale(2.0f);
  // At scale 2, (160, 110) maps to ((160 - 100) / 2, (110 - 100) / 2) = texel (30, 5), which is
  // opaque.
  EXPECT_TRUE(e.HitTest(160, 110));  // texel (30, 5)
  e.SetScale(1.0f);
  e.SetRotation(3.14159265f);  // turned about (100, 100): drawn up and to the left
  // Turned by π, (90, 90) maps back to texel (10, 10), while (110, 110) now lies outside the
  // picture.
  EXPECT_TRUE(e.HitTest(90, 90));
  EXPECT_FALSE(e.HitTest(110, 110));
  e.SetScale(0.0f);
  // A zero scale hits nothing, not even the origin.
  EXPECT_FALSE(e.HitTest(100, 100));
}

// Each frame is 32 x 32. Frame 1 covers the transparent half, and x = 40 lies beyond the frame.
TEST_F(EntityTest, AnimationHitTestUsesTheCurrentFrame) {
  Entity e;
  e.SetAnimation(animation.get());
  e.SetPosition(0, 0);
  EXPECT_TRUE(e.HitTest(5, 5));  // frame 0: opaque
  e.GetAnimation()->SetFrame(1);
  EXPECT_FALSE(e.HitTest(5, 5));  // frame 1: transparent
  EXPECT_FALSE(e.HitTest(40, 5));
}

// While hidden, Update advances neither the animation nor the transforms, and Render draws
// nothing, but HitTest still answers.
TEST_F(EntityTest, HiddenEntityNeitherDrawsNorAdvancesButIsStillHit) {
  Entity e;
  e.SetAnimation(animation.get());
  auto t = std::make_shared<ScriptedTransform>(&e, -1);
  e.AddTransform(t);
  e.SetHidden(true);
  e.Update(0.05f);
  e.Update(0.2f);
  e.Render();
  EXPECT_EQ(e.GetAnimation()->GetFrame(), 0);
  EXPECT_EQ(t->updates, 0);
  EXPECT_TRUE(PictureQuads().empty());
  EXPECT_TRUE(e.HitTest(5, 5));
  e.SetHidden(false);
  e.Update(0.0f);  // the first update after Play starts the clock
  e.Update(0.15f);
  // At 10 frames a second, 0.15 s after the clock starts reaches frame 1.
  EXPECT_EQ(e.GetAnimation()->GetFrame(), 1);
  EXPECT_EQ(t->updates, 2);
}

// A hidden SyncEntity still runs its transforms on Update, but with zero time, so elapsed stays 0.
// The animation moves only through SyncUpdate.
TEST_F(EntityTest, SyncEntityRunsTransformsWhileHiddenAndAdvancesOnlyBySyncUpdate) {
  SyncEntity e;
  e.SetAnimation(animation.get());
  auto t = std::make_shared<ScriptedTransform>(&e, -1);
  e.AddTransform(t);
  e.SetHidden(true);
  e.Update(1.0f);
  EXPECT_EQ(t->updates, 1);
  EXPECT_EQ(t->elapsed, 0.0f);
  EXPECT_EQ(e.GetAnimation()->GetFrame(), 0);
  e.SyncUpdate(0.0f);
  e.SyncUpdate(0.15f);
  EXPECT_EQ(e.GetAnimation()->GetFrame(), 1);
}

// At the same point the child takes the parent's position. At the centre it takes the parent's
// position plus half the box, turned and scaled with the parent.
TEST_F(EntityTest, AttachedChildFollowsAtTheSamePointOrAtTheVisualCentre) {
  Entity parent;
  parent.SetSprite(sprite.get());
  auto child = std::make_shared<Entity>();
  parent.AttachEntity(child, Entity::kAttachSamePoint);
  parent.SetPosition(10, 20);
  EXPECT_EQ(child->GetPosition().x, 10.0f);
  EXPECT_EQ(child->GetPosition().y, 20.0f);

  // A 100 x 50 box with hot spot (0, 0): the centre is 50, 25 further on.
  hgeSprite box(texture, 0, 0, 100, 50);
  parent.SetSprite(&box);
  parent.SetHotSpot(0, 0);
  parent.AttachEntity(child, Entity::kAttachCentre);
  parent.SetPosition(10, 20);
  EXPECT_FLOAT_EQ(child->GetPosition().x, 60.0f);
  EXPECT_FLOAT_EQ(child->GetPosition().y, 45.0f);
  parent.SetRotation(3.14159265f / 2);
  parent.SetScale(2.0f);
  parent.SetPosition(0, 0);
  // Half the box, (50, 25), turned by π/2 gives (-25, 50), and doubling gives (-50, 100).
  EXPECT_NEAR(child->GetPosition().x, -50.0f, 1e-4f);  // half (50, 25) turned, times 2
  EXPECT_NEAR(child->GetPosition().y, 100.0f, 1e-4f);

  // A null entity detaches the child, which stays where it was last placed.
  parent.AttachEntity(nullptr, 0);
  parent.SetPosition(500, 500);
  EXPECT_NEAR(child->GetPosition().y, 100.0f, 1e-4f);
}

// A transform added during an update is held for the next frame, so HasTransforms is still true
// after first finishes. Finished transforms are removed on the next Update, so first is not
// stepped again.
TEST_F(EntityTest, TransformsAddedDuringAnUpdateStartInTheNextFrameAndFinishedOnesAreSwept) {
  Entity e;
  auto first = std::make_shared<ScriptedTransform>(&e, 1);
  auto added = std::make_shared<ScriptedTransform>(&e, 2);
  first->onStep = [&] { e.AddTransform(added); };
  e.AddTransform(first);
  e.Update(0.1f);
  EXPECT_EQ(first->finishes, 1);
  EXPECT_EQ(added->updates, 0);
  EXPECT_TRUE(e.HasTransforms());
  e.Update(0.1f);
  EXPECT_EQ(first->updates, 1);  // swept after it finished
  EXPECT_EQ(added->updates, 1);
  e.Update(0.1f);
  EXPECT_EQ(added->updates, 2);
  EXPECT_FALSE(e.HasTransforms());
}

// A transform that ends within its first update and starts its successor from
// its end (a zero-length fade whose finish handler fades again) runs once a
// frame: run at once, each successor would end and start the next for ever
// inside one frame. The same when the handler empties the list first.
TEST_F(EntityTest, ATransformThatEndsAtOnceAndStartsTheNextRunsOnceAFrame) {
  // start() runs once before the frames, and each frame's transform starts exactly one successor.
  // That gives 1 + frame starts for the entity, and frame starts for the synced one, whose first
  // transform is added without counting.
  for (const bool clearFirst : {false, true}) {
    SCOPED_TRACE(clearFirst ? "the handler clears the list first" : "the handler adds");
    Entity e;
    int started = 0;
    std::function<void()> start = [&] {
      if (clearFirst) e.RemoveTransforms(false);
      auto next = std::make_shared<ScriptedTransform>(&e, 1);
      next->onStep = start;
      ++started;
      e.AddTransform(next);
    };
    start();
    SyncEntity synced;  // runs its transforms the same way
    auto syncedFirst = std::make_shared<ScriptedTransform>(&synced, 1);
    int syncedStarted = 0;
    std::function<void()> syncedStart = [&] {
      auto next = std::make_shared<ScriptedTransform>(&synced, 1);
      next->onStep = syncedStart;
      ++syncedStarted;
      synced.AddTransform(next);
    };
    syncedFirst->onStep = syncedStart;
    synced.AddTransform(syncedFirst);
    for (int frame = 1; frame <= 3; ++frame) {
      e.Update(0.1f);
      synced.Update(0.1f);
      EXPECT_EQ(started, 1 + frame);
      EXPECT_EQ(syncedStarted, frame);
    }
  }
}

// After the reset the entity's list holds the only reference. Update must keep the transform alive
// while its step empties the list.
TEST_F(EntityTest, ATransformRemovedByItsOwnStepStaysAliveUntilItReturns) {
  Entity e;
  auto t = std::make_shared<ScriptedTransform>(&e, -1);
  ScriptedTransform* raw = t.get();
  t->onStep = [&] { e.RemoveTransforms(false); };
  e.AddTransform(t);
  t.reset();
  e.Update(0.1f);  // ASan reports a use after free if the list held the only copy
  EXPECT_FALSE(e.HasTransforms());
  (void)raw;
}

// RemoveTransforms(true) calls Finish on each transform without stepping it, so even the one that
// never ends by itself finishes once.
TEST_F(EntityTest, RemovingTransformsWithFinishEndsEachAtOnce) {
  Entity e;
  auto a = std::make_shared<ScriptedTransform>(&e, 3);
  auto b = std::make_shared<ScriptedTransform>(&e, -1);  // never runs out by itself
  e.AddTransform(a);
  e.AddTransform(b);
  e.RemoveTransforms(true);
  EXPECT_EQ(a->finishedAtOnce, 1);
  EXPECT_EQ(b->finishedAtOnce, 1);
  EXPECT_EQ(a->finishes + b->finishes, 2);
  EXPECT_EQ(a->updates + b->updates, 0);  // no stepping towards the end
  EXPECT_FALSE(e.HasTransforms());
}

// The callback receives the holder's id, which is empty with no holder, and the entity's id. An
// empty function name calls nothing, so two calls are recorded.
TEST_F(EntityTest, TransformFinishCallsLuaWithHolderAndEntityIds) {
  Run("calls = {} function done(holder, entity) calls[#calls + 1] = holder .. '/' .. entity end");
  Entity e;
  e.SetId("coin");
  e.OnTransformFinished("done");
  Holder holder;
  e.SetHolder(&holder);
  e.OnTransformFinished("done");
  e.OnTransformFinished("");
  Run("result = table.concat(calls, ',')");
  EXPECT_EQ(Text("result"), "/coin,panel/coin");
}

// Each update moves the emitter to the entity's position. The particles are drawn with the fixture
// sprite, which is why they appear among the picture quads.
TEST_F(EntityTest, ParticlesFollowTheEntityAndAreDrawnWithTheirText) {
  Entity e;
  e.SetParticles(particles.get());
  e.SetPosition(50, 60);
  for (int i = 0; i < 5; ++i) e.Update(0.05f);
  float x, y;
  e.GetParticles()->GetPosition(&x, &y);
  EXPECT_EQ(x, 50.0f);
  EXPECT_EQ(y, 60.0f);
  e.Render();
  EXPECT_FALSE(PictureQuads().empty());
}

// Setting the top layer twice counts once. Leaving it, switching to the none kind, and destroying
// an entity that is on it each lower the count, which returns to the starting value.
TEST_F(EntityTest, TopLayerCountFollowsLayerChangesClearsAndDestruction) {
  const int before = Entity::CountOnTopLayer();
  {
    Entity a, b;
    a.SetLayer(Entity::kTopLayer);
    a.SetLayer(Entity::kTopLayer);
    b.SetLayer(Entity::kTopLayer);
    EXPECT_EQ(Entity::CountOnTopLayer(), before + 2);
    a.SetLayer(3);
    EXPECT_EQ(Entity::CountOnTopLayer(), before + 1);
    b.SetNoneStrategy();
    EXPECT_EQ(Entity::CountOnTopLayer(), before);
    a.SetLayer(Entity::kTopLayer);
  }
  EXPECT_EQ(Entity::CountOnTopLayer(), before);
}
