#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "support/offscreen_engine_test.h"
#include "support/png_picture.h"
#include "temp_folder.h"

namespace {

using RendererTest = OffscreenEngineTest;

// One channel of 0xAARRGGBB in 0..1.
float Channel(std::uint32_t c, int shift) { return ((c >> shift) & 0xFF) / 255.0f; }

void ExpectNear(std::uint32_t actual, const float expected[3], const char* what) {
  for (int i = 0; i < 3; ++i) {
    const int shift = 16 - 8 * i;
    EXPECT_NEAR(static_cast<int>((actual >> shift) & 0xFF), std::lround(expected[i] * 255.0f), 2)
        << what << " channel " << i << " of " << std::hex << actual;
  }
}

// The window resized as its user would, the engine told as SDL tells it.
void ResizeWindow(engine::SdlEngine* hge, int width, int height) {
  SDL_SetWindowSize(static_cast<SDL_Window*>(hge->System_GetWindow()), width, height);
  SDL_Event resized{};
  resized.type = SDL_WINDOWEVENT;
  resized.window.event = SDL_WINDOWEVENT_SIZE_CHANGED;
  hge->System_HandleEvent(resized);
}

HTEXTURE SolidTexture(engine::SdlEngine* hge, std::uint32_t texel) {
  const HTEXTURE tex = hge->Texture_Create(4, 4);
  std::uint32_t* p = hge->Texture_Lock(tex, false);
  std::fill(p, p + 16, texel);
  hge->Texture_Unlock(tex);
  return tex;
}

TEST_F(RendererTest, EachBlendModeFollowsItsFormula) {
  const std::uint32_t background = 0xFF405060, texel = 0x80C04020, vertex = 0xFF8080FF;
  const HTEXTURE tex = SolidTexture(s_engine, texel);
  struct Mode {
    int blend;
    const char* name;
  } modes[] = {{BLEND_COLORMUL | BLEND_ALPHABLEND, "multiply, alpha blend"},
               {BLEND_COLORADD | BLEND_ALPHABLEND, "add, alpha blend"},
               {BLEND_COLORMUL | BLEND_ALPHAADD, "multiply, alpha add"},
               {BLEND_COLORADD | BLEND_ALPHAADD, "add, alpha add"},
               {BLEND_COLORADD | BLEND_ALPHAADD | BLEND_ZWRITE, "z write ignored"}};
  ASSERT_TRUE(s_engine->Gfx_BeginScene());
  s_engine->Gfx_Clear(background);
  for (std::size_t i = 0; i < std::size(modes); ++i) {
    const float x = 20.0f + 40.0f * i;
    Draw(Rect(x, 20, x + 32, 52, vertex, tex, modes[i].blend));
  }
  for (std::size_t i = 0; i < std::size(modes); ++i) {
    const int blend = modes[i].blend;
    const float a = Channel(texel, 24) * Channel(vertex, 24);
    float expected[3];
    for (int c = 0; c < 3; ++c) {
      const int shift = 16 - 8 * c;
      const float t = Channel(texel, shift), v = Channel(vertex, shift);
      const float src = (blend & BLEND_COLORADD) ? std::min(t + v, 1.0f) : t * v;
      const float dst = Channel(background, shift);
      expected[c] = (blend & BLEND_ALPHABLEND) ? src * a + dst * (1 - a)
                                               : std::min(src * a + dst, 1.0f);
    }
    ExpectNear(Pixel(36 + 40 * static_cast<int>(i), 36), expected, modes[i].name);
  }
  s_engine->Gfx_EndScene();
  s_engine->Texture_Free(tex);
}

TEST_F(RendererTest, UntexturedQuadsUseTheVertexColour) {
  ASSERT_TRUE(s_engine->Gfx_BeginScene());
  s_engine->Gfx_Clear(0);
  Draw(Rect(10, 10, 20, 20, 0xFF00FF00));
  Draw(Rect(30, 10, 40, 20, 0x80FF0000));
  EXPECT_EQ(Pixel(15, 15) & 0xFFFFFF, 0x00FF00u);
  EXPECT_NEAR(static_cast<int>((Pixel(35, 15) >> 16) & 0xFF), 128, 2);
  EXPECT_EQ(Pixel(25, 15) & 0xFFFFFF, 0u);
  EXPECT_EQ(Pixel(20, 15) & 0xFFFFFF, 0u);  // right edge exclusive
  s_engine->Gfx_EndScene();
}

TEST_F(RendererTest, ConsecutiveQuadsOfOneTextureAndBlendShareADrawCall) {
  const HTEXTURE a = SolidTexture(s_engine, 0xFFFFFFFF);
  const HTEXTURE b = SolidTexture(s_engine, 0xFFFFFFFF);
  ASSERT_TRUE(s_engine->Gfx_BeginScene());
  for (int i = 0; i < 500; ++i) Draw(Rect(i, 0, i + 8, 8, ~0u, a));
  s_engine->Gfx_EndScene();
  EXPECT_EQ(s_engine->Gfx_GetStats().quads, 500);
  EXPECT_EQ(s_engine->Gfx_GetStats().drawCalls, 1);

  ASSERT_TRUE(s_engine->Gfx_BeginScene());
  for (int i = 0; i < 10; ++i) Draw(Rect(i, 0, i + 8, 8, ~0u, i % 2 ? a : b));
  Draw(Rect(0, 0, 8, 8, ~0u, a, BLEND_COLORADD | BLEND_ALPHABLEND));
  Draw(Rect(0, 0, 8, 8, ~0u, a, BLEND_DEFAULT_Z));  // z bit: same batch
  s_engine->Gfx_RenderLine(0, 0, 10, 10);
  s_engine->Gfx_RenderLine(0, 5, 10, 5);
  Draw(Rect(0, 0, 8, 8, ~0u));
  s_engine->Gfx_EndScene();
  // 10 alternating, then a blend change, then lines (one call), then untextured.
  EXPECT_EQ(s_engine->Gfx_GetStats().drawCalls, 10 + 1 + 1 + 1 + 1);
  EXPECT_EQ(s_engine->Gfx_GetStats().lines, 2);

  ASSERT_TRUE(s_engine->Gfx_BeginScene());
  for (int i = 0; i < engine::GlRenderer::kMaxBatchQuads + 1; ++i)
    Draw(Rect(0, 0, 1, 1, ~0u, a));
  s_engine->Gfx_EndScene();
  EXPECT_EQ(s_engine->Gfx_GetStats().drawCalls, 2);  // a full batch flushes
  s_engine->Texture_Free(a);
  s_engine->Texture_Free(b);
}

// More full batches in a frame than the stream buffer holds at its largest:
// it grows, starts over at its front inside the frame and across frames, and
// every batch still draws its own vertices.
TEST_F(RendererTest, BatchesBeyondTheStreamBufferDrawTheirOwnVertices) {
  const std::size_t batchBytes = std::size_t{4} * engine::GlRenderer::kMaxBatchQuads * 20;
  const int batches = static_cast<int>(engine::GlRenderer::kStreamMaxBytes / batchBytes) + 6;
  ASSERT_LT(batches * 12, 1024);
  const auto colour = [](int frame, int batch) {
    return 0xFF000000u | static_cast<std::uint32_t>((batch * 37 + frame * 101) % 256) << 16 |
           static_cast<std::uint32_t>((batch * 71 + frame * 13) % 256) << 8 | 0x40u;
  };
  for (int frame = 0; frame < 3; ++frame) {
    ASSERT_TRUE(s_engine->Gfx_BeginScene());
    s_engine->Gfx_Clear(0);
    for (int b = 0; b < batches; ++b) {
      const float x = 12.0f * b;
      for (int i = 0; i < engine::GlRenderer::kMaxBatchQuads; ++i)
        Draw(Rect(x, 10, x + 8, 18, colour(frame, b)));
    }
    EXPECT_EQ(s_engine->Gfx_GetStats().drawCalls, batches - 1) << "the last batch is still open";
    for (int b = 0; b < batches; ++b)
      EXPECT_EQ(Pixel(12 * b + 4, 14) & 0xFFFFFF, colour(frame, b) & 0xFFFFFF)
          << "frame " << frame << " batch " << b;
    s_engine->Gfx_EndScene();
  }
}

TEST_F(RendererTest, TransformMovesScalesAndTurnsClockwise) {
  ASSERT_TRUE(s_engine->Gfx_BeginScene());
  s_engine->Gfx_Clear(0);
  // Scale 2 about (100, 100), then move right by 200: (100..110) -> (300..320).
  s_engine->Gfx_SetTransform(100, 100, 200, 0, 0, 2, 2);
  Draw(Rect(100, 100, 110, 110, 0xFFFF0000));
  // A quarter turn about (500, 100): a bar going right now goes down.
  s_engine->Gfx_SetTransform(500, 100, 0, 0, static_cast<float>(M_PI / 2), 1, 1);
  Draw(Rect(500, 96, 540, 104, 0xFF00FF00));
  s_engine->Gfx_SetTransform();
  Draw(Rect(700, 100, 710, 110, 0xFF0000FF));
  EXPECT_EQ(Pixel(318, 118) & 0xFFFFFF, 0xFF0000u);
  EXPECT_EQ(Pixel(105, 105) & 0xFFFFFF, 0u);
  EXPECT_EQ(Pixel(500, 130) & 0xFFFFFF, 0x00FF00u);
  EXPECT_EQ(Pixel(530, 100) & 0xFFFFFF, 0u);
  EXPECT_EQ(Pixel(705, 105) & 0xFFFFFF, 0x0000FFu);
  s_engine->Gfx_EndScene();
}

TEST_F(RendererTest, LinesAreOnePixelWide) {
  ASSERT_TRUE(s_engine->Gfx_BeginScene());
  s_engine->Gfx_Clear(0);
  s_engine->Gfx_RenderLine(10.5f, 50.5f, 200.5f, 50.5f, 0xFFFFFF00);
  EXPECT_EQ(Pixel(100, 50) & 0xFFFFFF, 0xFFFF00u);
  EXPECT_EQ(Pixel(100, 49) & 0xFFFFFF, 0u);
  EXPECT_EQ(Pixel(100, 51) & 0xFFFFFF, 0u);
  s_engine->Gfx_EndScene();
}

// A line at a whole coordinate covers the column (or row) of that number,
// from its start up to its end, as a quad from there would: not the one
// before, whichever way it runs.
TEST_F(RendererTest, LinesAtWholeCoordinatesCoverTheirOwnColumnsAndRows) {
  struct Case {
    float x1, y1, x2, y2;
  };
  const Case cases[] = {
      {300, 200, 300, 240},  // down
      {300, 240, 300, 200},  // up
      {300, 200, 340, 200},  // right
      {340, 200, 300, 200},  // left
  };
  for (const Case& c : cases) {
    ASSERT_TRUE(s_engine->Gfx_BeginScene());
    s_engine->Gfx_Clear(0);
    s_engine->Gfx_RenderLine(c.x1, c.y1, c.x2, c.y2, 0xFFFFFFFF);
    const std::vector<std::uint32_t> p = s_engine->Gfx_ReadPixels(298, 198, 44, 44);
    s_engine->Gfx_EndScene();
    ASSERT_EQ(p.size(), 44u * 44u);
    const bool vertical = c.x1 == c.x2;
    for (int y = 198; y < 242; ++y) {
      for (int x = 298; x < 342; ++x) {
        const int along = vertical ? y : x, across = vertical ? x : y;
        const int from = vertical ? 200 : 300;
        const bool on = across == (vertical ? 300 : 200) && along >= from && along < from + 40;
        const std::uint32_t got = p[(y - 198) * 44 + (x - 298)] & 0xFFFFFF;
        EXPECT_EQ(got, on ? 0xFFFFFFu : 0u) << x << ", " << y << " in the line from " << c.x1
                                            << ", " << c.y1;
      }
    }
  }
}

TEST_F(RendererTest, TexelsUploadAfterUnlock) {
  const HTEXTURE tex = s_engine->Texture_Create(2, 1);
  std::uint32_t* p = s_engine->Texture_Lock(tex, false);
  p[0] = 0xFFFF0000;
  p[1] = 0xFF0000FF;
  s_engine->Texture_Unlock(tex);
  ASSERT_TRUE(s_engine->Gfx_BeginScene());
  s_engine->Gfx_Clear(0);
  const hgeQuad q = Rect(0, 0, 8, 2, ~0u, tex);
  s_engine->Gfx_RenderQuad(&q);
  EXPECT_EQ(Pixel(0, 0) & 0xFFFFFF, 0xFF0000u);
  EXPECT_EQ(Pixel(4, 0) & 0xFFFFFF, 0x0000FFu);

  // A partial write lock reaches the screen at the next draw.
  std::uint32_t* second = s_engine->Texture_Lock(tex, false, 1, 0, 1, 1);
  *second = 0xFF00FF00;
  s_engine->Texture_Unlock(tex);
  s_engine->Gfx_RenderQuad(&q);
  EXPECT_EQ(Pixel(7, 1) & 0xFFFFFF, 0x00FF00u);
  s_engine->Gfx_EndScene();
  s_engine->Texture_Free(tex);
}

// The loading step hands every texture loaded or changed so far to the
// device: the frames after it draw them without an upload of their own.
TEST_F(RendererTest, TexturesUploadedAheadDrawWithoutAnUploadOfTheirOwn) {
  for (const bool ahead : {false, true}) {
    SCOPED_TRACE(ahead ? "uploaded ahead" : "uploaded at the draw");
    const HTEXTURE made = SolidTexture(s_engine, 0xFF00FF00);
    const HTEXTURE changed = SolidTexture(s_engine, 0xFF0000FF);
    ASSERT_TRUE(s_engine->Gfx_BeginScene());
    const hgeQuad first = Rect(0, 0, 4, 4, ~0u, changed);
    s_engine->Gfx_RenderQuad(&first);
    s_engine->Gfx_EndScene();
    *s_engine->Texture_Lock(changed, false, 0, 0, 1, 1) = 0xFFFF0000;
    s_engine->Texture_Unlock(changed);

    if (ahead) s_engine->Gfx_UploadTextures();
    ASSERT_TRUE(s_engine->Gfx_BeginScene());
    s_engine->Gfx_Clear(0);
    const hgeQuad a = Rect(0, 0, 4, 4, ~0u, made), b = Rect(4, 0, 8, 4, ~0u, changed);
    s_engine->Gfx_RenderQuad(&a);
    s_engine->Gfx_RenderQuad(&b);
    EXPECT_EQ(Pixel(1, 1) & 0xFFFFFF, 0x00FF00u);
    EXPECT_EQ(Pixel(4, 0) & 0xFFFFFF, 0xFF0000u);  // the change is on show either way
    EXPECT_EQ(s_engine->Gfx_GetStats().uploads, ahead ? 0 : 2);
    s_engine->Gfx_EndScene();
    s_engine->Texture_Free(made);
    s_engine->Texture_Free(changed);
  }
}

// Before a load, textures go to the device a share a frame: the bands handed
// over in turn make the whole picture, and its draw has nothing left to send.
TEST_F(RendererTest, ATextureHandedOverInStepsDrawsWholeWithoutAnUploadOfItsOwn) {
  constexpr int kWidth = 1024, kHeight = 600;  // three steps of 256 rows
  const std::uint32_t bands[3] = {0xFFFF0000, 0xFF00FF00, 0xFF0000FF};
  const HTEXTURE tex = s_engine->Texture_Create(kWidth, kHeight);
  std::uint32_t* p = s_engine->Texture_Lock(tex, false);
  const int pitch = s_engine->Texture_GetWidth(tex);
  for (int y = 0; y < kHeight; ++y) std::fill_n(p + y * pitch, kWidth, bands[y / 256]);
  s_engine->Texture_Unlock(tex);
  for (int step = 0; step < 3; ++step) s_engine->Gfx_UploadTexturesStep();
  ASSERT_TRUE(s_engine->Gfx_BeginScene());
  s_engine->Gfx_Clear(0);
  const hgeQuad q = Rect(0, 0, kWidth, kHeight, ~0u, tex);
  s_engine->Gfx_RenderQuad(&q);
  for (int y : {0, 255, 256, 511, 512, kHeight - 1})
    EXPECT_EQ(Pixel(kWidth / 2, y) & 0xFFFFFF, bands[y / 256] & 0xFFFFFF) << "row " << y;
  EXPECT_EQ(s_engine->Gfx_GetStats().uploads, 0);
  s_engine->Gfx_EndScene();
  s_engine->Texture_Free(tex);
}

// A large texture's device storage outlives the texture for the next one of
// its size (a screen change's new backdrop): that one shows only its own
// texels, whole or handed over in steps, and what was drawn with the freed
// one before stays as it was drawn.
TEST_F(RendererTest, AFreedTexturesStorageServesTheNextOfItsSize) {
  constexpr int kWidth = 1024, kHeight = 600;
  const auto filled = [](int width, int height, std::uint32_t top, std::uint32_t bottom) {
    const HTEXTURE tex = s_engine->Texture_Create(width, height);
    std::uint32_t* p = s_engine->Texture_Lock(tex, false);
    const int pitch = s_engine->Texture_GetWidth(tex);
    for (int y = 0; y < height; ++y) std::fill_n(p + y * pitch, width, y < 512 ? top : bottom);
    s_engine->Texture_Unlock(tex);
    return tex;
  };
  const auto expectShows = [](int x, std::uint32_t top, std::uint32_t bottom, const char* what) {
    for (int y : {0, 255, 256, 511, 512, kHeight - 1})
      EXPECT_EQ(Pixel(x, y) & 0xFFFFFF, (y < 512 ? top : bottom) & 0xFFFFFF)
          << what << ", row " << y;
  };

  // Freed while its quad waits in the batch.
  const HTEXTURE first = filled(kWidth, kHeight, 0xFFFF0000, 0xFFFF0000);
  s_engine->Gfx_UploadTextures();
  ASSERT_TRUE(s_engine->Gfx_BeginScene());
  s_engine->Gfx_Clear(0);
  Draw(Rect(0, 0, 100, kHeight, ~0u, first));
  s_engine->Texture_Free(first);
  const HTEXTURE whole = filled(kWidth, kHeight, 0xFF00FF00, 0xFF0000FF);
  hgeQuad q = Rect(100, 0, 200, kHeight, ~0u, whole);
  Draw(q);
  EXPECT_EQ(s_engine->Gfx_GetStats().storagesMade, 0);
  expectShows(50, 0xFFFF0000, 0xFFFF0000, "drawn with the freed texture");
  expectShows(150, 0xFF00FF00, 0xFF0000FF, "drawn whole");
  s_engine->Gfx_EndScene();
  s_engine->Texture_Free(whole);

  const HTEXTURE stepped = filled(kWidth, kHeight, 0xFFFFFF00, 0xFF00FFFF);
  const HTEXTURE otherSize = filled(kWidth, kHeight + 1, 0xFFFFFFFF, 0xFFFFFFFF);
  // The counts go on from the last scene's until the next begins.
  const int madeBefore = s_engine->Gfx_GetStats().storagesMade;
  for (int step = 0; step < 3; ++step) s_engine->Gfx_UploadTexturesStep();
  const int madeInSteps = s_engine->Gfx_GetStats().storagesMade - madeBefore;
  ASSERT_TRUE(s_engine->Gfx_BeginScene());
  s_engine->Gfx_Clear(0);
  q.tex = stepped;
  Draw(q);
  expectShows(150, 0xFFFFFF00, 0xFF00FFFF, "handed over in steps");
  Draw(Rect(300, 0, 400, kHeight, ~0u, otherSize));
  EXPECT_EQ(Pixel(350, kHeight - 1) & 0xFFFFFF, 0xFFFFFFu);
  EXPECT_EQ(madeInSteps + s_engine->Gfx_GetStats().storagesMade, 1);  // the other size's
  s_engine->Gfx_EndScene();
  s_engine->Texture_Free(stepped);
  s_engine->Texture_Free(otherSize);
}

// A kept storage serves no texture smaller than it, in either direction: one
// would be drawn stretched over the storage's whole size, the freed
// texture's pixels beyond its own.
TEST_F(RendererTest, AFreedTexturesStorageServesNoSmallerTexture) {
  constexpr int kWidth = 1024, kHeight = 600;
  const auto filled = [](int width, int height, std::uint32_t argb) {
    const HTEXTURE tex = s_engine->Texture_Create(width, height);
    std::uint32_t* p = s_engine->Texture_Lock(tex, false);
    const int pitch = s_engine->Texture_GetWidth(tex);
    for (int y = 0; y < height; ++y) std::fill_n(p + y * pitch, width, argb);
    s_engine->Texture_Unlock(tex);
    return tex;
  };
  const struct {
    const char* what;
    int width, height;
  } smaller[] = {{"fewer rows", kWidth, kHeight - 88}, {"fewer columns", kWidth - 256, kHeight},
                 {"both", 1000, 580}};
  for (const auto& c : smaller) {
    SCOPED_TRACE(c.what);
    const HTEXTURE freed = filled(kWidth, kHeight, 0xFFFF0000);
    s_engine->Gfx_UploadTextures();
    s_engine->Texture_Free(freed);
    const HTEXTURE next = filled(c.width, c.height, 0xFF0000FF);
    ASSERT_TRUE(s_engine->Gfx_BeginScene());
    s_engine->Gfx_Clear(0);
    Draw(Rect(0, 0, 512, 384, ~0u, next));
    // Its whole picture, corners included, is its own.
    for (const auto& [x, y] : {std::pair{1, 1}, std::pair{510, 1}, std::pair{1, 382},
                               std::pair{510, 382}, std::pair{256, 192}})
      EXPECT_EQ(Pixel(x, y) & 0xFFFFFF, 0x0000FFu) << x << ", " << y;
    s_engine->Gfx_EndScene();
    s_engine->Texture_Free(next);
  }
}

// A storage kept from a made texture, which stops at its edges, serves a
// loaded picture, which repeats.
TEST_F(RendererTest, AStorageTakenOverRepeatsAsItsNewTextureDoes) {
  TempFolder folder;
  constexpr int kWidth = 1024, kHeight = 256;
  std::vector<std::uint32_t> halves(kWidth * kHeight);
  for (int y = 0; y < kHeight; ++y) {
    const auto row = halves.begin() + y * kWidth;
    std::fill_n(row, kWidth / 2, 0xFFFF0000);
    std::fill_n(row + kWidth / 2, kWidth / 2, 0xFF0000FF);
  }
  const std::string halvesPng = PngOfTexels(halves.data(), kWidth, kHeight);
  ASSERT_FALSE(halvesPng.empty());
  const std::string png = folder.Write("halves.png", halvesPng);

  const HTEXTURE made = s_engine->Texture_Create(kWidth, kHeight);
  s_engine->Gfx_UploadTextures();
  s_engine->Texture_Free(made);
  const HTEXTURE loaded = s_engine->Texture_Load(png.c_str());
  ASSERT_NE(loaded, 0u);
  ASSERT_TRUE(s_engine->Gfx_BeginScene());
  s_engine->Gfx_Clear(0);
  hgeQuad q = Rect(0, 0, 8, 2, ~0u, loaded);
  q.v[1].tx = q.v[2].tx = 2.0f;  // twice across 8 pixels
  Draw(q);
  EXPECT_EQ(s_engine->Gfx_GetStats().storagesMade, 0);
  for (int x = 0; x < 8; ++x)
    EXPECT_EQ(Pixel(x, 0) & 0xFFFFFF, x % 4 < 2 ? 0xFF0000u : 0x0000FFu) << "x " << x;
  s_engine->Gfx_EndScene();
  s_engine->Texture_Free(loaded);
}

// A made texture left uncleared for a maker that writes it whole is the
// same size and kind as a cleared one; what padding it has is transparent.
TEST_F(RendererTest, AnUnclearedTextureHasTransparentPadding) {
  s_engine->Texture_SetPowerOfTwoPadding(true);
  const HTEXTURE tex = s_engine->Texture_CreateUncleared(3, 2);
  s_engine->Texture_SetPowerOfTwoPadding(false);
  ASSERT_NE(tex, 0u);
  EXPECT_EQ(s_engine->Texture_GetWidth(tex), 4);
  EXPECT_EQ(s_engine->Texture_GetHeight(tex, true), 2);
  const std::uint32_t* p = s_engine->Texture_Lock(tex, true);
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(p[3], 0u);
  EXPECT_EQ(p[4 + 3], 0u);
  s_engine->Texture_Unlock(tex);
  s_engine->Texture_Free(tex);
}

// A loaded picture repeats beyond 1 (the wide-screen bars tile theirs); a
// picture the program makes (a video frame) is drawn whole and stretched: its
// edge rows must not blend with the opposite edge.
TEST_F(RendererTest, LoadedPicturesRepeatBeyondOneAndMadeOnesStopAtTheirEdges) {
  TempFolder folder;
  const std::uint32_t two[2] = {0xFFFF0000, 0xFF0000FF};
  const std::string twoPng = PngOfTexels(two, 2, 1);
  ASSERT_FALSE(twoPng.empty());
  const std::string png = folder.Write("two.png", twoPng);
  const HTEXTURE loaded = s_engine->Texture_Load(png.c_str());
  ASSERT_NE(loaded, 0u);

  const HTEXTURE made = s_engine->Texture_Create(4, 4);
  std::uint32_t* p = s_engine->Texture_Lock(made, false);
  std::fill(p, p + 16, 0xFF00FF00);
  std::fill(p, p + 4, 0xFFFF0000);        // the top row
  std::fill(p + 12, p + 16, 0xFF0000FF);  // the bottom row
  s_engine->Texture_Unlock(made);

  ASSERT_TRUE(s_engine->Gfx_BeginScene());
  s_engine->Gfx_Clear(0);
  hgeQuad q = Rect(0, 0, 8, 2, ~0u, loaded);
  q.v[1].tx = q.v[2].tx = 4.0f;  // four repeats across 8 pixels
  s_engine->Gfx_RenderQuad(&q);
  EXPECT_EQ(Pixel(0, 0) & 0xFFFFFF, 0xFF0000u);
  EXPECT_EQ(Pixel(1, 0) & 0xFFFFFF, 0x0000FFu);
  EXPECT_EQ(Pixel(6, 0) & 0xFFFFFF, 0xFF0000u);

  s_engine->System_SetState(HGE_TEXTUREFILTER, true);  // stretched smoothly, as a video is
  Draw(Rect(100, 100, 356, 356, ~0u, made));
  EXPECT_EQ(Pixel(228, 100) & 0xFFFFFF, 0xFF0000u);
  EXPECT_EQ(Pixel(228, 355) & 0xFFFFFF, 0x0000FFu);
  s_engine->Gfx_EndScene();
  s_engine->System_SetState(HGE_TEXTUREFILTER, false);
  s_engine->Texture_Free(made);
  s_engine->Texture_Free(loaded);
}

TEST_F(RendererTest, StaleTextureDrawsNothingAndFreesNothing) {
  const HTEXTURE keep = SolidTexture(s_engine, 0xFFFFFFFF);
  const HTEXTURE gone = SolidTexture(s_engine, 0xFFFFFFFF);
  s_engine->Texture_Free(gone);
  s_engine->Texture_Free(gone);
  s_engine->Texture_Free(0);
  s_engine->Texture_Unlock(gone);
  s_engine->Target_Free(12345);
  EXPECT_EQ(s_engine->Texture_Lock(gone), nullptr);
  EXPECT_EQ(s_engine->Texture_GetWidth(gone), 0);
  const HTEXTURE next = s_engine->Texture_Create(1, 1);
  EXPECT_GT(next, gone);  // ids are never reused
  ASSERT_TRUE(s_engine->Gfx_BeginScene());
  s_engine->Gfx_Clear(0);
  Draw(Rect(0, 0, 10, 10, ~0u, gone));
  Draw(Rect(20, 0, 30, 10, ~0u, keep));
  EXPECT_EQ(Pixel(5, 5) & 0xFFFFFF, 0u);
  EXPECT_EQ(Pixel(25, 5) & 0xFFFFFF, 0xFFFFFFu);
  s_engine->Gfx_EndScene();
  s_engine->Texture_Free(keep);
  s_engine->Texture_Free(next);
}

// Clipping keeps drawing inside a rectangle of game units until it is
// reset or the scene ends; the transform does not move the rectangle.
TEST_F(RendererTest, ClippingDrawsOnlyInsideItsRectangleUntilReset) {
  ASSERT_TRUE(s_engine->Gfx_BeginScene());
  s_engine->Gfx_Clear(0);
  s_engine->Gfx_SetClipping(100, 50, 40, 20);
  Draw(Rect(80, 40, 200, 100, 0xFFFF0000));
  s_engine->Gfx_SetTransform(0, 0, 200, 0, 0, 1, 1);
  Draw(Rect(-100, 50, -60, 70, 0xFF00FF00));  // moved onto 100..140: inside
  Draw(Rect(0, 50, 40, 70, 0xFF0000FF));      // moved onto 200..240: outside
  s_engine->Gfx_SetTransform();
  struct Probe {
    int x, y;
    std::uint32_t rgb;
  };
  const Probe clipped[] = {{100, 50, 0x00FF00}, {139, 69, 0x00FF00}, {120, 60, 0x00FF00},
                           {99, 60, 0},         {140, 60, 0},        {120, 49, 0},
                           {120, 70, 0},        {190, 90, 0},        {220, 60, 0}};
  for (const Probe& p : clipped)
    EXPECT_EQ(Pixel(p.x, p.y) & 0xFFFFFF, p.rgb) << p.x << "," << p.y;
  s_engine->Gfx_SetClipping(5, 5, 0, 10);  // no area: nothing
  Draw(Rect(0, 0, 50, 50, 0xFFFFFFFF));
  EXPECT_EQ(Pixel(6, 6) & 0xFFFFFF, 0u);
  s_engine->Gfx_SetClipping();
  Draw(Rect(300, 300, 310, 310, 0xFFFFFF00));
  EXPECT_EQ(Pixel(305, 305) & 0xFFFFFF, 0xFFFF00u);
  s_engine->Gfx_SetClipping(0, 0, 10, 10);
  s_engine->Gfx_EndScene();

  // A new scene starts unclipped.
  ASSERT_TRUE(s_engine->Gfx_BeginScene());
  s_engine->Gfx_Clear(0);
  Draw(Rect(20, 20, 30, 30, 0xFFFF00FF));
  EXPECT_EQ(Pixel(25, 25) & 0xFFFFFF, 0xFF00FFu);
  s_engine->Gfx_EndScene();
}

TEST_F(RendererTest, ClippingFollowsTheGameAreaInAWiderWindow) {
  ResizeWindow(s_engine, 1280, 768);
  ASSERT_FLOAT_EQ(s_engine->System_GetView().offsetX, 128.0f);
  ASSERT_TRUE(s_engine->Gfx_BeginScene());
  s_engine->Gfx_Clear(0);
  s_engine->Gfx_SetClipping(-60, 0, 70, 10);
  Draw(Rect(-100, 0, 50, 10, 0xFFFFFFFF));
  s_engine->Gfx_SetClipping();
  EXPECT_EQ(Pixel(128 - 61, 5) & 0xFFFFFF, 0u);
  EXPECT_EQ(Pixel(128 - 60, 5) & 0xFFFFFF, 0xFFFFFFu);
  EXPECT_EQ(Pixel(128 + 9, 5) & 0xFFFFFF, 0xFFFFFFu);
  EXPECT_EQ(Pixel(128 + 10, 5) & 0xFFFFFF, 0u);
  s_engine->Gfx_EndScene();
  ResizeWindow(s_engine, 1024, 768);
}

TEST_F(RendererTest, BarsOutsideTheGameAreaAreDrawnInAWiderWindow) {
  ResizeWindow(s_engine, 1280, 768);
  ASSERT_FLOAT_EQ(s_engine->System_GetView().offsetX, 128.0f);
  ASSERT_TRUE(s_engine->Gfx_BeginScene());
  s_engine->Gfx_Clear(0);
  Draw(Rect(-100, 0, -50, 10, 0xFFFFFFFF));  // in the left bar
  Draw(Rect(0, 0, 10, 10, 0xFFFF0000));
  EXPECT_EQ(Pixel(128 - 75, 5) & 0xFFFFFF, 0xFFFFFFu);
  EXPECT_EQ(Pixel(133, 5) & 0xFFFFFF, 0xFF0000u);
  s_engine->Gfx_EndScene();

  // The mouse maps through the same transform.
  SDL_Event motion{};
  motion.type = SDL_MOUSEMOTION;
  motion.motion.x = 28;
  motion.motion.y = 700;
  s_engine->System_HandleEvent(motion);
  float x = 0, y = 0;
  s_engine->Input_GetMousePos(&x, &y);
  EXPECT_FLOAT_EQ(x, -100.0f);
  EXPECT_FLOAT_EQ(y, 700.0f);
  ResizeWindow(s_engine, 1024, 768);
}

}  // namespace
