/*
 * Tests the wide-screen decorator, which fills the space around the 1024x768 game picture on a
 * desktop of another aspect. The decorator gets the desktop size from a callback, which the
 * fixture feeds from `desktop`. Layout turns the bars on or off and places two of them: side bars
 * on a wider desktop, top and bottom ones on a taller one. Render reads the texture path from the
 * ini, loads the texture once, and draws both bars as quads that the fake engine records. During a
 * splash sequence the load waits until only one step is left, and in windowed mode it stays
 * pending.
 */
#include "screens/wide_screen_decorator.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "screen_fixture.h"
#include "screens/splash_screen.h"
#include "support/crush_text.h"

namespace {

// The text Render logs when the ini has no texture_path under wide_screen_decor_data.
const char* const kMissingKey = "no section: wide_screen_decor_data, key: texture_path";

struct Desktop {
  int width = 0, height = 0;
  // False stands for a callback that cannot tell the desktop size; the callback then returns
  // false.
  bool known = true;
};

class WideScreenDecoratorTest : public ScreenTest {
 protected:
  void SetUp() override {
    ScreenTest::SetUp();
    // Fullscreen by default, because in windowed mode the decorator neither loads nor draws.
    engine.System_SetState(HGE_WINDOWED, false);
  }

  std::unique_ptr<WideScreenDecorator> Make() {
    // The callback reads `desktop` each time it is called, so a test can change the desktop
    // between two Layout calls on one decorator.
    return std::make_unique<WideScreenDecorator>(&engine, [this](int& w, int& h) {
      w = desktop.width;
      h = desktop.height;
      return desktop.known;
    });
  }

  void UseDecor(int width, int height) {
    // The fake engine gets a texture of this size, and the ini key the decorator reads is set to
    // its name.
    engine.AddTexture("decor/bars.png", width, height);
    engine.SetIni("wide_screen_decor_data", "texture_path", "decor/bars.png");
  }

  // A 16:9 desktop, which gives side bars.
  Desktop desktop{1920, 1080};
};

// The 0.01 tolerance lets rounded expectations such as 1194.67 match the computed 1024 + 170.666.
void ExpectRect(const hgeRect& r, float x1, float y1, float x2, float y2) {
  EXPECT_NEAR(r.x1, x1, 0.01f);
  EXPECT_NEAR(r.y1, y1, 0.01f);
  EXPECT_NEAR(r.x2, x2, 0.01f);
  EXPECT_NEAR(r.y2, y2, 0.01f);
}

TEST_F(WideScreenDecoratorTest, LayoutFollowsTheDesktopAspect) {
  struct Case {
    Desktop desktop;
    bool enabled, sideBars;
    hgeRect a, b;  // right or bottom, left or top
  };
  // At 1920x1080 the 768-high picture spans 768 × 1920 / 1080 = 1365.33 units, which leaves
  // 341.33, or 170.67 on each side of the 1024-wide game area. The 4:3 desktops 1024x768 and
  // 1600x1200 have the game's aspect, so they get no bars, and neither does an unknown desktop.
  // HasSideBars still reports true whenever the decorator is disabled.
  const Case cases[] = {
      {{1920, 1080}, true, true, {1024, 0, 1194.67f, 768}, {-170.67f, 0, 0, 768}},
      {{1280, 1024}, true, false, {0, 768, 1024, 896}, {0, -128, 1024, 0}},
      {{1024, 768}, false, true, {}, {}},
      {{1600, 1200}, false, true, {}, {}},
      {{0, 0, false}, false, true, {}, {}},  // no display known
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.desktop.width) + "x" + std::to_string(c.desktop.height));
    desktop = c.desktop;
    auto decorator = Make();
    decorator->Layout();
    EXPECT_EQ(decorator->IsEnabled(), c.enabled);
    EXPECT_EQ(decorator->HasSideBars(), c.sideBars);
    // A disabled decorator's bar rectangles are not checked.
    if (!c.enabled) continue;
    ExpectRect(decorator->GetBarA(), c.a.x1, c.a.y1, c.a.x2, c.a.y2);
    ExpectRect(decorator->GetBarB(), c.b.x1, c.b.y1, c.b.x2, c.b.y2);
  }
}

TEST_F(WideScreenDecoratorTest, LayoutAgainAfterAModeChangeBringsTheBarsBack) {
  desktop = {1024, 768};
  auto decorator = Make();
  decorator->Layout();
  EXPECT_FALSE(decorator->IsEnabled());
  desktop = {1920, 1080};
  // Layout takes a fresh reading from the callback, so the same decorator turns on after the
  // desktop changes.
  decorator->Layout();
  EXPECT_TRUE(decorator->IsEnabled());
  EXPECT_TRUE(decorator->HasSideBars());
}

TEST_F(WideScreenDecoratorTest, SideBarsRepeatTheTextureMirroredOneTexelPerUnit) {
  // A padded texture: u runs over the real width, v covers the image once.
  engine.SetPadTextures(true);
  UseDecor(200, 600);  // real size 256 x 1024
  auto decorator = Make();
  decorator->Render();
  ASSERT_EQ(engine.quads.size(), 2u);
  // u = 170.67 / 256 ≈ 0.667 gives one texel per unit of bar width over the padded width. v = 600
  // / 1024 ≈ 0.586 shows the image's 600 rows exactly once down the 768-unit bar.
  const float u = 170.67f / 256.0f, v = 600.0f / 1024.0f;
  struct Corner {
    float x, y, u, v;
  };
  const Corner right[4] = {{1024, 0, 0, 0}, {1194.67f, 0, u, 0}, {1194.67f, 768, u, v},
                           {1024, 768, 0, v}};
  // The left bar runs u from u at its outer edge down to 0 where it meets the game area, mirroring
  // the right bar, so both bars touch the picture with the texture's u = 0 column.
  const Corner left[4] = {{-170.67f, 0, u, 0}, {0, 0, 0, 0}, {0, 768, 0, v},
                          {-170.67f, 768, u, v}};
  for (int q = 0; q < 2; ++q) {
    const hgeQuad& quad = engine.quads[q];
    const Corner* expected = q == 0 ? right : left;
    EXPECT_EQ(engine.TextureName(quad.tex), "decor/bars.png");
    EXPECT_EQ(quad.blend, BLEND_DEFAULT);
    for (int i = 0; i < 4; ++i) {
      SCOPED_TRACE("quad " + std::to_string(q) + " corner " + std::to_string(i));
      EXPECT_NEAR(quad.v[i].x, expected[i].x, 0.01f);
      EXPECT_NEAR(quad.v[i].y, expected[i].y, 0.01f);
      EXPECT_NEAR(quad.v[i].tx, expected[i].u, 0.001f);
      EXPECT_NEAR(quad.v[i].ty, expected[i].v, 0.001f);
      // Opaque white vertices leave the texture's colours as they are.
      EXPECT_EQ(quad.v[i].col, 0xFFFFFFFFu);
      EXPECT_FLOAT_EQ(quad.v[i].z, 0.5f);
    }
  }
  // Loaded once: later frames only draw.
  engine.ClearRecords();
  decorator->Render();
  EXPECT_EQ(engine.quads.size(), 2u);
  EXPECT_EQ(engine.LiveTextures(), 1);
}

TEST_F(WideScreenDecoratorTest, MissingTextureKeyLogsAndLeavesSideBarsUndrawn) {
  auto decorator = Make();
  decorator->Render();
  // A missing key is only logged: no reload is left pending, and no side bar is drawn.
  EXPECT_TRUE(engine.LogContains(kMissingKey));
  EXPECT_FALSE(decorator->IsReloadPending());
  EXPECT_TRUE(engine.quads.empty());
}

// Top and bottom bars are drawn untextured, so they appear even when the texture key is missing,
// unlike side bars.
TEST_F(WideScreenDecoratorTest, TallDesktopDrawsBlackBarsWithoutATexture) {
  desktop = {1280, 1024};
  auto decorator = Make();
  decorator->Render();
  EXPECT_TRUE(engine.LogContains(kMissingKey));
  ASSERT_EQ(engine.quads.size(), 2u);
  const float tops[2] = {768, -128}, bottoms[2] = {896, 0};
  for (int q = 0; q < 2; ++q) {
    const hgeQuad& quad = engine.quads[q];
    EXPECT_EQ(quad.tex, 0u);
    // 0xFF000000 is opaque black in the engine's ARGB colour format.
    EXPECT_EQ(quad.v[0].col, 0xFF000000u);
    EXPECT_FLOAT_EQ(quad.v[0].x, 0.0f);
    EXPECT_FLOAT_EQ(quad.v[2].x, 1024.0f);
    EXPECT_FLOAT_EQ(quad.v[0].y, tops[q]);
    EXPECT_FLOAT_EQ(quad.v[2].y, bottoms[q]);
  }
}

TEST_F(WideScreenDecoratorTest, WindowedModeNeitherLoadsNorDraws) {
  UseDecor(256, 768);
  engine.System_SetState(HGE_WINDOWED, true);
  auto decorator = Make();
  decorator->Render();
  // In windowed mode the load is left pending, and no texture is created and no quad is drawn.
  EXPECT_TRUE(decorator->IsReloadPending());
  EXPECT_EQ(engine.LiveTextures(), 0);
  EXPECT_TRUE(engine.quads.empty());
}

TEST_F(WideScreenDecoratorTest, UnloadableTextureIsAnError) {
  engine.SetIni("wide_screen_decor_data", "texture_path", "decor/missing.png");
  auto decorator = Make();
  // CrushText captures the error text that Render raises. Calling Load directly then checks that
  // the thrown crush_exception's message starts with the source tag.
  EXPECT_EQ(CrushText([&] { decorator->Render(); }), "can't load texture: decor/missing.png");
  try {
    decorator->Load();
    FAIL() << "no error";
  } catch (const crush_exception& e) {
    EXPECT_EQ(std::string(e.what()).rfind("src\\wide_screen_decorator(102):", 0), 0u);
  }
}

TEST_F(WideScreenDecoratorTest, SplashSequenceDefersTheLoadUntilOneStepIsLeft) {
  for (const char* name : {"splash/one.png", "splash/two.png", "splash/three.png"})
    engine.AddTexture(name, 16, 16);
  UseDecor(256, 768);
  auto splash = std::make_shared<SplashScreen>(&engine, ScreenData("decor_splash.lua"),
                                               "decor_splash", "plain");
  AGameWindow::AddScreen(splash);
  AGameWindow::SetScreenById("decor_splash");
  auto decorator = Make();

  // Each step ends on its own update and leaves the queue on the next.
  for (const std::size_t left : {3u, 3u, 2u, 1u}) {
    SCOPED_TRACE(std::to_string(left) + " steps left");
    ASSERT_EQ(splash->GetStepCount(), left);
    decorator->Render();
    EXPECT_EQ(decorator->IsReloadPending(), left >= 2);
    // No update is run once one step is left, so the last step stays current.
    if (left > 1) splash->Update(0.1f);
  }
  EXPECT_EQ(engine.TextureName(engine.quads.back().tex), "decor/bars.png");

  // Any other screen loads at once.
  auto other = Make();
  // With a non-splash screen current, the first Render loads the texture straight away.
  AGameWindow::SetCurrentScreen(Register("plain"));
  other->Render();
  EXPECT_FALSE(other->IsReloadPending());
}

}  // namespace
