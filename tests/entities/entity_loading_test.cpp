// Entities built from Lua tables: each drawing kind, the keys that count for
// it, properties, and the errors for bad tables.
#include <gtest/gtest.h>

#include "entities/animation_ex.h"
#include "entities/entity_strategies.h"
#include "entity_fixture.h"

using EntityLoadingTest = EntityTest;

// The table names a sprite and an animation, and the sprite wins. The entity gets its own sprite
// copy with the resource's (8, 4) hot spot. Rotation 90 is read in degrees and stored as π/2
// radians. Layer 2.6 becomes 2. Text is kept. Load must leave the stack empty.
TEST_F(EntityLoadingTest, SpriteEntityTakesItsKeysAndKeepsTheResourceHotSpot) {
  auto e = Load(R"({id = "lamp", sprite = "pic", animation = "anim", position = {100, 50},
                    scale = 2, rotation = 90, layer = 2.6, text = "hi"})");
  EXPECT_EQ(e->GetId(), "lamp");
  EXPECT_EQ(e->GetStrategyType(), Entity::kSprite);
  ASSERT_NE(e->GetSprite(), nullptr);
  EXPECT_NE(e->GetSprite(), sprite.get());  // its own copy
  EXPECT_EQ(e->GetHotSpot().x, 8.0f);
  EXPECT_EQ(e->GetHotSpot().y, 4.0f);
  EXPECT_EQ(e->GetPosition().x, 100.0f);
  EXPECT_EQ(e->GetPosition().y, 50.0f);
  EXPECT_EQ(e->GetScaleX(), 2.0f);
  EXPECT_NEAR(e->GetRotation(), 1.5707964f, 1e-6f);
  EXPECT_EQ(e->GetLayer(), 2);
  EXPECT_EQ(e->GetStrategy().GetText(), "hi");
  EXPECT_EQ(lua_gettop(L), 0);
}

// The entity plays a copy while the fixture's animation stays stopped. Layer -2.6 becomes -2, so
// the fraction is dropped toward zero, and rotation 180 becomes π.
TEST_F(EntityLoadingTest, AnimationEntityPlaysItsOwnCopy) {
  auto e = Load(R"({id = "a", animation = "anim", position = {5, 6}, scale = 0.5,
                    rotation = 180, layer = -2.6})");
  EXPECT_EQ(e->GetStrategyType(), Entity::kAnimation);
  ASSERT_NE(e->GetAnimation(), nullptr);
  EXPECT_NE(e->GetAnimation(), animation.get());
  EXPECT_TRUE(e->GetAnimation()->IsPlaying());
  EXPECT_FALSE(animation->IsPlaying());
  EXPECT_EQ(e->GetScaleX(), 0.5f);
  EXPECT_NEAR(e->GetRotation(), 3.1415927f, 1e-6f);
  EXPECT_EQ(e->GetLayer(), -2);
}

// The emitter copy is placed at the position, while scale, rotation and layer stay at their
// defaults of 1, 0 and 0 even though the table sets them.
TEST_F(EntityLoadingTest, ParticlesEntityIgnoresRotationScaleAndLayer) {
  auto e = Load(R"({id = "p", particles = "sparks", position = {30, 40}, scale = 3,
                    rotation = 45, layer = 7})");
  EXPECT_EQ(e->GetStrategyType(), Entity::kParticles);
  ASSERT_NE(e->GetParticles(), nullptr);
  EXPECT_NE(e->GetParticles(), particles.get());
  float x, y;
  e->GetParticles()->GetPosition(&x, &y);
  EXPECT_EQ(x, 30.0f);
  EXPECT_EQ(y, 40.0f);
  EXPECT_EQ(e->GetScaleX(), 1.0f);
  EXPECT_EQ(e->GetRotation(), 0.0f);
  EXPECT_EQ(e->GetLayer(), 0);
}

// Without stop_on_load the effect is playing after load.
TEST_F(EntityLoadingTest, MagicParticlesEntityIsPlacedAndMayBeStoppedOnLoad) {
  auto running = Load(R"({id = "m", magic_particles = "glow_loop", position = {10, 20}})");
  EXPECT_EQ(running->GetStrategyType(), Entity::kMagicParticles);
  EXPECT_TRUE(running->GetMagicParticles().IsPlaying());
  // stop_on_load leaves this effect stopped, and move_particles = false reaches the strategy,
  // which is reached through a dynamic_cast.
  auto stopped = Load(R"({id = "s", magic_particles = "spark", stop_on_load = true,
                          move_particles = false})");
  const MagicParticles effect = stopped->GetMagicParticles();
  EXPECT_FALSE(effect.IsPlaying());
  auto* strategy = dynamic_cast<Entity::MagicParticlesStrategy*>(&stopped->GetStrategy());
  ASSERT_NE(strategy, nullptr);
  EXPECT_FALSE(strategy->GetMoveParticles());
  stopped->Render();  // still drawn: whatever the stopped emitter shows
}

// The animation_ex entity reads scale and layer but not rotation. It refuses flip and hot spot
// calls with its own messages. It hit-tests the current 32 x 32 frame scaled from (40, 50): (100,
// 100) maps to texel (30, 25) in the opaque left half, and (110, 115) lies past the scaled frame's
// corner at (104, 114).
TEST_F(EntityLoadingTest, AnimationExEntityOwnsAndPlaysItsAnimationWithoutReadingRotation) {
  auto e = Load(R"({id = "door", position = {40, 50}, scale = 2, rotation = 90, layer = 4,
                    animation_ex = {name = "door_anim",
                                    sequences = {{name = "idle", hge_anim = "anim"}}}})");
  EXPECT_EQ(e->GetStrategyType(), Entity::kAnimationEx);
  ASSERT_NE(e->GetAnimationEx(), nullptr);
  EXPECT_EQ(e->GetAnimationEx()->GetId(), "door_anim");
  EXPECT_TRUE(e->GetAnimationEx()->IsPlaying());
  EXPECT_EQ(e->GetScaleX(), 2.0f);
  EXPECT_EQ(e->GetRotation(), 0.0f);
  EXPECT_EQ(e->GetLayer(), 4);
  EXPECT_EQ(CrushText([&] { e->SetFlip(true, false, false); }),
            "animationEx not support SetFlip method.");
  EXPECT_EQ(CrushText([&] { e->SetHotSpot(1, 1); }), "animationEx not support SetHotSpot method.");
  bool fx, fy;
  EXPECT_EQ(CrushText([&] { e->GetFlip(&fx, &fy); }), "animationEx not support GetFlip method.");
  // Frames are 32 x 32, hot spot (0, 0), drawn at twice the size.
  EXPECT_TRUE(e->HitTest(100, 100));
  EXPECT_FALSE(e->HitTest(110, 115));  // beyond the scaled frame
  // The box is 40 + 32 = 72 wide on the right, so it uses the unscaled frame.
  const hgeRect box = e->GetBoundingBox();
  EXPECT_EQ(box.x2, 72.0f);  // the box ignores the scale
  e->SetAlpha(0.5f);
  e->Render();
  ASSERT_EQ(PictureQuads().size(), 1u);
  // Alpha 0.5 gives 127, so the colour is 0x7FFFFFFF.
  EXPECT_EQ(PictureQuads()[0].v[0].col, 0x7FFFFFFFu);
  // The far corner is 40 + 32 × 2 = 104, so drawing does apply the scale.
  EXPECT_EQ(PictureQuads()[0].v[2].x, 104.0f);
  e->GetAnimationEx()->Stop();  // paused: still drawn
  engine.ClearRecords();
  e->Render();
  EXPECT_EQ(PictureQuads().size(), 1u);
}

// A numeric value is stored as its text ("2"), and the numeric key [3] arrives as "3". All three
// entries must be read with the stack left empty, which shows that converting a numeric key does
// not derail the table walk.
TEST_F(EntityLoadingTest, PropertiesBecomeStringsAndNumericKeysDoNotBreakTheWalk) {
  auto e = Load(R"({id = "x", sprite = "pic", properties = {a = "1", b = 2, [3] = "three"}})");
  EXPECT_EQ(e->GetProperty("a"), "1");
  EXPECT_EQ(e->GetProperty("b"), "2");
  EXPECT_EQ(e->GetProperty("3"), "three");
  EXPECT_EQ(e->GetProperties().size(), 3u);
  EXPECT_EQ(lua_gettop(L), 0);
}

// Each bad table must yield exactly its message. LoadError also checks that the throw leaves the
// Lua stack as it was before the load.
TEST_F(EntityLoadingTest, BadTablesAreRefusedWithTheirMessagesAndTheStackKept) {
  const struct {
    const char* table;
    const char* error;
  } cases[] = {
      {"{sprite = 'pic'}", "no 'id' tag in lua entity table."},
      {"{id = 'e'}", "animation_ex is incorrect in entity with id:'e' id: e on screen: screen_a."},
      {"{id = 'e', animation_ex = 5}",
       "animation_ex is incorrect in entity with id:'e' id: e on screen: screen_a."},
      {"{id = 'e', sprite = 'nope'}",
       "can't find sprite from lua entity: 'e sprite: nope on screen: screen_a"},
      {"{id = 'e', animation = 'nope'}",
       "can't find animation from lua entity: 'e' id: e on screen: screen_a."},
      {"{id = 'e', particles = 'nope'}",
       "can't find particles from lua entity: 'e' id: e on screen: screen_a."},
      {"{id = 'e', sprite = 'pic', properties = {a = {}}}", "Nil value occure"},
      {"{id = 'e', sprite = 'pic', position = 5}", "ERROR: not table. key: 'position'"},
      {"{id = 'e', animation_ex = {name = 'x', sequences = {{name = 's', hge_anim = 'no'}}}}",
       "anim_ex with name: 'x' don't have 'hge_anim'"},
  };
  for (const auto& c : cases) EXPECT_EQ(LoadError(c.table), c.error) << c.table;
  // Only the start of the magic particles message is fixed, checked as a prefix by rfind from
  // position 0.
  EXPECT_EQ(LoadError("{id = 'e', magic_particles = 'nope'}").rfind(
                "can't find emitter by name: 'nope'", 0),
            0u);
}

// Where a resource script of the sets could not be loaded, a lookup that
// found nothing says so after its own words: the name it missed is a
// consequence, the script the cause. Other errors stay as they are.
TEST_F(EntityLoadingTest, ALookupThatFoundNothingNamesTheResourceScriptThatFailed) {
  // Once the lookup reports a load failure, each "can't find" message gets that failure appended
  // in parentheses. The missing-id error does not use a lookup, so it stays unchanged.
  lookup.loadFailure = "assets/data/res/static.res: can't be read: Permission denied";
  const std::string cause = " (assets/data/res/static.res: can't be read: Permission denied)";
  const struct {
    const char* table;
    std::string error;
  } cases[] = {
      {"{id = 'e', sprite = 'nope'}",
       "can't find sprite from lua entity: 'e sprite: nope on screen: screen_a" + cause},
      {"{id = 'e', animation = 'nope'}",
       "can't find animation from lua entity: 'e' id: e on screen: screen_a." + cause},
      {"{id = 'e', particles = 'nope'}",
       "can't find particles from lua entity: 'e' id: e on screen: screen_a." + cause},
      {"{id = 'e', animation_ex = {name = 'x', sequences = {{name = 's', hge_anim = 'no'}}}}",
       "anim_ex with name: 'x' don't have 'hge_anim'" + cause},
      {"{sprite = 'pic'}", "no 'id' tag in lua entity table."},
  };
  for (const auto& c : cases) EXPECT_EQ(LoadError(c.table), c.error) << c.table;
}
