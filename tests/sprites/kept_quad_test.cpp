/*
 * Checks that KeptQuad draws exactly the quad a sprite's own Render, RenderEx or RenderStretch
 * draws, byte for byte, through a run of changes to the sprite and to the call's arguments. It
 * also checks that an unchanged call reuses the stored quad rather than laying the sprite out
 * again. The fixture's keptQuad lives for a whole test, so each step is compared against whatever
 * was kept from the step before it, until Forget drops it.
 */
#include "kept_quad.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "hgeanim.h"
#include "support/fake_engine.h"

namespace {

// Compares raw bytes rather than floats, so 0.0 and -0.0, which are equal as floats, still count
// as a difference.
bool SameBits(const hgeQuad& a, const hgeQuad& b) { return std::memcmp(&a, &b, sizeof a) == 0; }

class KeptQuadTest : public FakeEngineTest {
 protected:
  void SetUp() override {
    engine.AddTexture("sheet.png", 64, 32);
    tex = engine.Texture_Load("sheet.png", 0, false);
  }
  // The quad drawn through the kept quad must be the one the sprite's own call
  // draws right after it.
  void ExpectSpritesOwn(const std::function<void(hgeSprite&)>& direct,
                        const std::function<void(KeptQuad&, hgeSprite&)>& kept, hgeSprite& sprite,
                        const std::string& step) {
    // Clearing first leaves the two draws of this step as the only records, at index 0 and index
    // 1. The kept call runs before the direct one, so it works only from what it kept earlier and
    // never from a layout the direct call has just left in the sprite.
    engine.quads.clear();
    kept(keptQuad, sprite);
    direct(sprite);
    ASSERT_EQ(engine.quads.size(), 2u) << step;
    EXPECT_TRUE(SameBits(engine.quads[0], engine.quads[1])) << step;
  }
  HTEXTURE tex = 0;
  KeptQuad keptQuad;
};

// Steps switch from a to b and back, so the keeper must notice a different sprite as well as a
// changed one. Frame, flip, hot spot and z changes each move what the quad must hold.
TEST_F(KeptQuadTest, DrawsTheSpritesOwnQuadThroughEveryChange) {
  hgeAnimation a(tex, 4, 10, 0, 0, 16, 16);
  hgeSprite b(tex, 16, 16, 8, 8);
  struct Step {
    const char* what;
    std::function<void()> change;
    hgeSprite* sprite;
    // The call index chooses which of the three drawing calls both lambdas make. args holds the
    // positional arguments in that call's order; unused entries stay zero.
    int call;  // 0 Render, 1 RenderEx, 2 RenderStretch
    float args[5];
  };
  const std::vector<Step> steps = {
      {"first", [] {}, &a, 2, {0, 0, 10, 10}},
      {"again", [] {}, &a, 2, {0, 0, 10, 10}},
      {"moved", [] {}, &a, 2, {1, 0, 10, 10}},
      {"colour", [&] { a.SetColor(0x80FF0000); }, &a, 2, {1, 0, 10, 10}},
      {"frame", [&] { a.SetFrame(2); }, &a, 2, {1, 0, 10, 10}},
      {"flip", [&] { a.SetFlip(true, false, true); }, &a, 2, {1, 0, 10, 10}},
      {"other sprite", [] {}, &b, 2, {1, 0, 10, 10}},
      {"back", [] {}, &a, 2, {1, 0, 10, 10}},
      {"at a point", [] {}, &a, 0, {5, 6}},
      {"hot spot", [&] { a.SetHotSpot(8, 8); }, &a, 0, {5, 6}},
      {"turned", [] {}, &a, 1, {5, 6, 0.5f, 2.0f, 0.0f}},
      {"turned again", [] {}, &a, 1, {5, 6, 0.5f, 2.0f, 0.0f}},
      {"negative zero", [] {}, &a, 1, {-0.0f, 6, 0.5f, 2.0f, 0.0f}},
      {"unturned", [] {}, &a, 1, {5, 6, 0.0f, 1.0f, 0.0f}},
      {"z", [&] { a.SetZ(0.1f); }, &a, 1, {5, 6, 0.0f, 1.0f, 0.0f}},
  };
  for (const Step& step : steps) {
    step.change();
    const float* p = step.args;
    // The lambdas capture p and call by reference, and they run inside ExpectSpritesOwn before
    // this iteration ends.
    const int call = step.call;
    ExpectSpritesOwn(
        [&](hgeSprite& s) {
          if (call == 0) s.Render(p[0], p[1]);
          if (call == 1) s.RenderEx(p[0], p[1], p[2], p[3], p[4]);
          if (call == 2) s.RenderStretch(p[0], p[1], p[2], p[3]);
        },
        [&](KeptQuad& k, hgeSprite& s) {
          if (call == 0) k.Render(s, p[0], p[1]);
          if (call == 1) k.RenderEx(s, p[0], p[1], p[2], p[3], p[4]);
          if (call == 2) k.RenderStretch(s, p[0], p[1], p[2], p[3]);
        },
        *step.sprite, step.what);
  }
}

// Between two identical kept calls, the sprite is drawn directly at 50..60. The second kept call
// records the kept quad with its right edge at 10, yet the sprite's own quad still ends at 60, so
// the sprite was not laid out again. After Forget, the same call lays the sprite out once more,
// and its quad moves back to 10.
TEST_F(KeptQuadTest, AnUnchangedCallDrawsTheKeptQuadWithoutLayingOutTheSprite) {
  hgeSprite s(tex, 0, 0, 16, 16);
  keptQuad.RenderStretch(s, 0, 0, 10, 10);
  s.RenderStretch(50, 50, 60, 60);  // the sprite drawn elsewhere in between
  engine.quads.clear();
  keptQuad.RenderStretch(s, 0, 0, 10, 10);
  ASSERT_EQ(engine.quads.size(), 1u);
  EXPECT_FLOAT_EQ(engine.quads[0].v[2].x, 10.0f);
  EXPECT_FLOAT_EQ(s.GetQuad().v[2].x, 60.0f);

  keptQuad.Forget();
  keptQuad.RenderStretch(s, 0, 0, 10, 10);
  EXPECT_FLOAT_EQ(s.GetQuad().v[2].x, 10.0f);
}

}  // namespace
