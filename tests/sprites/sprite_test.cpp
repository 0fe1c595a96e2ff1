/*
 * Tests how hgeSprite lays out its quad. This covers texture coordinates taken from a pixel
 * rectangle, corner positions for Render, RenderStretch, Render4V and RenderEx, flips and mirrored
 * hot spots, texture changes, and the version counter. Each test reads the quads the fake engine
 * records or the sprite's own quad. The parameterised fixture runs every test both with and
 * without power-of-two padded textures, and it divides expected pixel coordinates by the allocated
 * size it reads back. A last test, with no fake engine, checks that drawing does not crash and
 * leaves coordinates in pixels.
 */
#include "hgesprite.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <utility>
#include <vector>

#include "hgeanim.h"

#include "support/fake_engine.h"

namespace {

// Positions come from arithmetic on the hot spot, scale and angle, so they are compared within
// 1e-4. Texture coordinates use EXPECT_FLOAT_EQ's few-ulp match.
void ExpectCorner(const hgeVertex& v, float x, float y) {
  EXPECT_NEAR(v.x, x, 1e-4f);
  EXPECT_NEAR(v.y, y, 1e-4f);
}

void ExpectUV(const hgeVertex& v, float tx, float ty) {
  EXPECT_FLOAT_EQ(v.tx, tx);
  EXPECT_FLOAT_EQ(v.ty, ty);
}

// Every sprite test runs against plain and power-of-two padded textures: the
// texture coordinates must divide by the allocated size.
class SpriteTest : public FakeEngineTest, public ::testing::WithParamInterface<bool> {
 protected:
  void SetUp() override {
    engine.SetPadTextures(GetParam());
    engine.AddTexture("sheet.png", 100, 60);
    tex = engine.Texture_Load("sheet.png", 0, false);
    texW = static_cast<float>(engine.Texture_GetWidth(tex, false));
    texH = static_cast<float>(engine.Texture_GetHeight(tex, false));
  }
  HTEXTURE tex = 0;
  float texW = 0, texH = 0;
};

INSTANTIATE_TEST_SUITE_P(Padding, SpriteTest, ::testing::Bool());

TEST_P(SpriteTest, DefaultsAndTextureCoordinates) {
  // With texture 0 there is no size to divide by, so the coordinates stay in pixels: x runs from 3
  // to 3 + 10 = 13 and y from 4 to 4 + 20 = 24.
  hgeSprite bare(0, 3, 4, 10, 20);
  const hgeQuad& q = bare.GetQuad();
  ExpectUV(q.v[0], 3, 4);  // no texture: coordinates are pixels
  ExpectUV(q.v[2], 13, 24);
  EXPECT_EQ(q.blend, 2);
  for (const hgeVertex& v : q.v) {
    EXPECT_FLOAT_EQ(v.z, 0.5f);
    EXPECT_EQ(v.col, 0xFFFFFFFFu);
  }

  hgeSprite s(tex, 10, 20, 30, 40);
  const hgeQuad& t = s.GetQuad();
  // When padded, the 100 x 60 sheet is allocated as 128 x 64, so v[0] is (10/128, 20/64). When
  // unpadded it is (10/100, 20/60).
  ExpectUV(t.v[0], 10 / texW, 20 / texH);
  ExpectUV(t.v[1], 40 / texW, 20 / texH);
  ExpectUV(t.v[2], 40 / texW, 60 / texH);
  ExpectUV(t.v[3], 10 / texW, 60 / texH);
  EXPECT_EQ(t.tex, tex);
}

TEST_P(SpriteTest, RenderPlacesTheHotSpotAtThePoint) {
  hgeSprite s(tex, 0, 0, 30, 40);
  s.SetHotSpot(10, 5);
  // The index 2 sets only corner 2's colour, so v[2] takes 0x80FF0000 and v[0] keeps the default
  // white.
  s.SetColor(0x80FF0000, 2);
  s.SetZ(0.25f);
  s.Render(100, 200);
  ASSERT_EQ(engine.quads.size(), 1u);
  const hgeQuad& q = engine.quads[0];
  // The hot spot (10, 5) lands on (100, 200). The 30 x 40 quad therefore spans x from 90 to 120
  // and y from 195 to 235.
  ExpectCorner(q.v[0], 90, 195);
  ExpectCorner(q.v[1], 120, 195);
  ExpectCorner(q.v[2], 120, 235);
  ExpectCorner(q.v[3], 90, 235);
  EXPECT_EQ(q.v[2].col, 0x80FF0000u);
  EXPECT_EQ(q.v[0].col, 0xFFFFFFFFu);
  EXPECT_FLOAT_EQ(q.v[3].z, 0.25f);

  s.RenderStretch(1, 2, 3, 4);
  ExpectCorner(engine.quads[1].v[0], 1, 2);
  ExpectCorner(engine.quads[1].v[2], 3, 4);
  // Render4V takes the four corners in quad order, 0 to 3, as (x, y) pairs.
  s.Render4V(0, 0, 5, 1, 6, 7, -1, 8);
  ExpectCorner(engine.quads[2].v[1], 5, 1);
  ExpectCorner(engine.quads[2].v[3], -1, 8);
}

TEST_P(SpriteTest, RenderExScalesAndRotatesAboutTheHotSpot) {
  hgeSprite s(tex, 0, 0, 30, 40);
  s.SetHotSpot(10, 20);

  // Both axes scale by 2 about the hot spot (10, 20). Left is 100 - 20 = 80, right is 100 + 20 * 2
  // = 140, top is 100 - 40 = 60 and bottom is 100 + 20 * 2 = 140.
  s.RenderEx(100, 100, 0.0f, 2.0f);  // vscale 0: both axes by hscale
  const hgeQuad& q = engine.quads.back();
  ExpectCorner(q.v[0], 80, 60);
  ExpectCorner(q.v[1], 140, 60);
  ExpectCorner(q.v[2], 140, 140);
  ExpectCorner(q.v[3], 80, 140);

  // With vscale 0.5, the hot-spot-relative corners become (-10, -10), (20, -10), (20, 10) and
  // (-10, 10) before turning. For example, (-10, -10) turns to (10, -10), which is (110, 90).
  s.RenderEx(100, 100, 3.14159265f / 2, 1.0f, 0.5f);
  // A quarter turn maps (cx, cy) to (-cy, cx).
  const hgeQuad& r = engine.quads.back();
  ExpectCorner(r.v[0], 110, 90);   // (-10, -10)
  ExpectCorner(r.v[1], 110, 120);  // (20, -10)
  ExpectCorner(r.v[2], 90, 120);   // (20, 10)
  ExpectCorner(r.v[3], 90, 90);    // (-10, 10)

  hgeRect box;
  // Unlike RenderEx, GetBoundingBoxEx uses vscale 0 as given, so the box collapses to zero height
  // at y = 100.
  s.GetBoundingBoxEx(100, 100, 0.0f, 2.0f, 0.0f, &box);
  EXPECT_FLOAT_EQ(box.x1, 80);
  EXPECT_FLOAT_EQ(box.x2, 140);
  EXPECT_FLOAT_EQ(box.y1, 100);  // no vscale substitution: zero height
  EXPECT_FLOAT_EQ(box.y2, 100);
  s.GetBoundingBoxEx(100, 100, 3.14159265f / 2, 1.0f, 0.5f, &box);
  EXPECT_NEAR(box.x1, 90, 1e-4f);
  EXPECT_NEAR(box.x2, 110, 1e-4f);
  EXPECT_NEAR(box.y1, 90, 1e-4f);
  EXPECT_NEAR(box.y2, 120, 1e-4f);
}

// Unrotated, unscaled drawing takes a shortcut; its corners must be the very
// floats of the transformed corners (which GetBoundingBoxEx lays out), not
// merely close: x + (width - hotX) and (x - hotX) + width differ in the last
// bit for some fractional values.
TEST_P(SpriteTest, UnscaledRenderExCornersAreBitIdenticalToTheTransformedOnes) {
  struct Case {
    float w, h, hotX, hotY;
    bool flipX, flipY, flipHotSpot;
  };
  // Fractional sizes and hot spots, with flips and mirrored hot spots mixed in, are where the two
  // ways of summing round differently.
  const Case cases[] = {
      {32, 32, 0, 0, false, false, false},     {32, 33.3f, 5.55f, 31.9f, false, false, false},
      {33.3f, 7.77f, 31.9f, -2.25f, true, false, true}, {7.77f, 32, 16.3f, 5.55f, false, true, true},
      {33.3f, 33.3f, 5.55f, 16.3f, true, true, false},
  };
  const float points[][2] = {{0.1f, 0.7f}, {100.37f, -3.3f}, {511.9f, 1e-3f}, {-3.3f, 0.1f}};
  for (const Case& c : cases) {
    hgeSprite s(tex, 0, 0, c.w, c.h);
    s.SetHotSpot(c.hotX, c.hotY);
    s.SetFlip(c.flipX, c.flipY, c.flipHotSpot);
    for (const auto& p : points) {
      // vscale 0 stands for vscale = hscale in RenderEx, so that call must take the same shortcut
      // as vscale 1.
      for (const float vscale : {1.0f, 0.0f}) {
        SCOPED_TRACE(testing::Message() << c.w << "x" << c.h << " hot " << c.hotX << ","
                                        << c.hotY << " at " << p[0] << "," << p[1]
                                        << " vscale " << vscale);
        hgeRect box;
        s.GetBoundingBoxEx(p[0], p[1], 0.0f, 1.0f, 1.0f, &box);
        s.RenderEx(p[0], p[1], 0.0f, 1.0f, vscale);
        const hgeQuad& q = engine.quads.back();
        // Exact float equality is intended here. A last-bit difference must fail.
        EXPECT_EQ(q.v[0].x, box.x1);
        EXPECT_EQ(q.v[0].y, box.y1);
        EXPECT_EQ(q.v[1].x, box.x2);
        EXPECT_EQ(q.v[1].y, box.y1);
        EXPECT_EQ(q.v[2].x, box.x2);
        EXPECT_EQ(q.v[2].y, box.y2);
        EXPECT_EQ(q.v[3].x, box.x1);
        EXPECT_EQ(q.v[3].y, box.y2);
      }
    }
  }
}

TEST_P(SpriteTest, FlipsSwapCoordinatesAndMirrorTheHotSpot) {
  hgeSprite s(tex, 10, 20, 30, 40);
  s.SetHotSpot(5, 8);
  const hgeQuad before = s.GetQuad();

  // Mirroring the hot spot on x turns 5 into 30 - 5 = 25. Corner 0 then takes the right edge's
  // texture coordinates, which were corner 1's before.
  s.SetFlip(true, false, true);
  bool fx = false, fy = true;
  s.GetFlip(&fx, &fy);
  EXPECT_TRUE(fx);
  EXPECT_FALSE(fy);
  float hx, hy;
  s.GetHotSpot(&hx, &hy);
  EXPECT_FLOAT_EQ(hx, 25);  // width - hotX
  EXPECT_FLOAT_EQ(hy, 8);
  ExpectUV(s.GetQuad().v[0], before.v[1].tx, before.v[1].ty);
  ExpectUV(s.GetQuad().v[3], before.v[2].tx, before.v[2].ty);
  s.Render(100, 100);
  // The mirrored hot spot (25, 8) lands on (100, 100), so the top-left corner is at (75, 92).
  ExpectCorner(engine.quads.back().v[0], 75, 92);  // the mirrored hot spot is at the point

  s.SetFlip(true, true, true);
  s.GetHotSpot(&hx, &hy);
  EXPECT_FLOAT_EQ(hx, 25);
  // The y flip mirrors 8 into 40 - 8 = 32, and corner 0 now shows the texture's former
  // bottom-right corner.
  EXPECT_FLOAT_EQ(hy, 32);
  ExpectUV(s.GetQuad().v[0], before.v[2].tx, before.v[2].ty);

  // Turning mirroring off keeps the flips but gives the hot spot back.
  s.SetFlip(true, true, false);
  s.GetHotSpot(&hx, &hy);
  EXPECT_FLOAT_EQ(hx, 5);
  EXPECT_FLOAT_EQ(hy, 8);

  // Clearing both flips also restores every corner's texture coordinates to the unflipped layout.
  s.SetFlip(false, false, true);
  s.GetHotSpot(&hx, &hy);
  EXPECT_FLOAT_EQ(hx, 5);
  EXPECT_FLOAT_EQ(hy, 8);
  for (int i = 0; i < 4; ++i) ExpectUV(s.GetQuad().v[i], before.v[i].tx, before.v[i].ty);
}

TEST_P(SpriteTest, TextureRectAndTextureChangesKeepFlipsAndPixels) {
  hgeSprite s(tex, 0, 0, 10, 10);
  s.SetFlip(true, false);
  // The new rectangle spans x from 20 to 60. Because the x flip is kept, corner 0 takes the right
  // edge, 60, and corner 1 the left edge, 20.
  s.SetTextureRect(20, 30, 40, 10);
  EXPECT_FLOAT_EQ(s.GetWidth(), 40);
  ExpectUV(s.GetQuad().v[0], 60 / texW, 30 / texH);  // still flipped
  ExpectUV(s.GetQuad().v[1], 20 / texW, 30 / texH);

  // The false argument keeps the drawn size at 40 while the texture rectangle becomes 0..20. The
  // flip still puts the right edge, 20, on corner 0.
  s.SetTextureRect(0, 0, 20, 20, false);
  EXPECT_FLOAT_EQ(s.GetWidth(), 40);  // drawn size kept
  ExpectUV(s.GetQuad().v[0], 20 / texW, 0);

  // Another texture size: the same pixel rectangle stays selected.
  engine.AddTexture("big.png", 200, 120);
  const HTEXTURE big = engine.Texture_Load("big.png", 0, false);
  const float bigW = static_cast<float>(engine.Texture_GetWidth(big, false));
  // Coordinates are recomputed from the kept pixel rectangle and the new texture's allocated
  // width. SetTexture(0) then puts them back into pixels.
  s.SetTexture(big);
  EXPECT_EQ(s.GetTexture(), big);
  EXPECT_NEAR(s.GetQuad().v[0].tx, 20 / bigW, 1e-6f);
  s.SetTexture(0);
  EXPECT_NEAR(s.GetQuad().v[0].tx, 20, 1e-4f);
}

// A drawer keeping the quad it built trusts the version: every change of what
// the quad takes from the sprite must move it, and drawing must not.
TEST_P(SpriteTest, VersionMovesWithEveryChangeButNotWithDrawing) {
  hgeAnimation anim(tex, 4, 10, 0, 0, 20, 20);
  // Each change touches a different part of the quad. The last one copy-assigns a plain sprite
  // over the animation's sprite part, and even that must move the version.
  const std::vector<std::pair<const char*, std::function<void(hgeAnimation&)>>> changes = {
      {"colour", [](hgeAnimation& s) { s.SetColor(0x80FFFFFF); }},
      {"one corner's colour", [](hgeAnimation& s) { s.SetColor(0x80FF0000, 2); }},
      {"z", [](hgeAnimation& s) { s.SetZ(0.25f); }},
      {"blend", [](hgeAnimation& s) { s.SetBlendMode(BLEND_COLORADD); }},
      {"hot spot", [](hgeAnimation& s) { s.SetHotSpot(3, 4); }},
      {"flip", [](hgeAnimation& s) { s.SetFlip(true, false); }},
      {"texture", [](hgeAnimation& s) { s.SetTexture(0); }},
      {"texture rectangle", [](hgeAnimation& s) { s.SetTextureRect(1, 2, 3, 4); }},
      {"frame", [](hgeAnimation& s) { s.SetFrame(2); }},
      {"copy", [](hgeAnimation& s) { static_cast<hgeSprite&>(s) = hgeSprite(0, 0, 0, 8, 8); }},
  };
  for (const auto& [what, change] : changes) {
    const std::uint32_t before = anim.Version();
    change(anim);
    EXPECT_NE(anim.Version(), before) << what;
  }
  const std::uint32_t settled = anim.Version();
  // Setting a colour equal to the current one counts as no change, and none of the three drawing
  // calls counts as one either, rotation and scale included.
  anim.SetColor(anim.GetColor());
  anim.Render(5, 5);
  anim.RenderEx(5, 5, 0.5f, 2.0f);
  anim.RenderStretch(0, 0, 9, 9);
  EXPECT_EQ(anim.Version(), settled);
}

TEST(SpriteWithoutEngine, DrawsNothingAndDoesNotCrash) {
  // Handle 7 was never loaded and no fake engine is in place, so the coordinates stay in pixels:
  // 4.0 for the 4-pixel-wide rectangle.
  hgeSprite s(7, 0, 0, 4, 4);
  s.Render(1, 1);
  s.RenderEx(1, 1, 0.5f);
  EXPECT_FLOAT_EQ(s.GetQuad().v[2].tx, 4.0f);
}

}  // namespace
