#include <gtest/gtest.h>

#include <algorithm>

#include <memory>
#include <string>
#include <tuple>

#include "hgefont.h"
#include "support/fake_engine.h"

namespace {

// Glyphs: space 4 wide; A 8 wide with pre 1 and post 2; B 6 wide, 12 high,
// post 1; ? 5 wide; e-acute 7 wide. Line height 12.
const char kFont[] =
    "[HGEFONT]\r\n"
    "\r\n"
    "Bitmap=font.png\r\n"
    "Char=\" \",0,0,4,10,0,0\r\n"
    "Char=\"A\",0,0,8,10,1,2\r\n"
    "Char=42,10,0,6,12,0,1\r\n"
    "Char=3f,20,0,5,10,0,0\r\n"
    "Char=E9,30,0,7,10,0,0\r\n"
    "Char=1F600,40,0,9,10,0,0\r\n"
    "Char=\"C\"\r\n"
    "Char without an equals sign\r\n";

class FontTest : public FakeEngineTest {
 protected:
  void SetUp() override {
    engine.AddTexture("fonts/font.png", 64, 32);
    engine.AddFile("fonts/test.fnt", kFont);
  }

  std::unique_ptr<hgeFont> Load(const char* name = "fonts/test.fnt") { return std::make_unique<hgeFont>(name); }

  // Left x of every drawn glyph quad.
  std::vector<float> QuadXs() const {
    std::vector<float> xs;
    for (const hgeQuad& q : engine.quads) xs.push_back(q.v[0].x);
    return xs;
  }
  std::vector<float> QuadYs() const {
    std::vector<float> ys;
    for (const hgeQuad& q : engine.quads) ys.push_back(q.v[0].y);
    return ys;
  }
};

TEST_F(FontTest, ParsesGlyphsAndDrawsThemWithPreAndPostSpacing) {
  auto font = Load();
  EXPECT_FLOAT_EQ(font->GetHeight(), 12);
  EXPECT_TRUE(font->HasGlyph('A'));
  EXPECT_TRUE(font->HasGlyph(0xE9));
  EXPECT_FALSE(font->HasGlyph('C'));        // no numbers on its line
  EXPECT_FALSE(font->HasGlyph(0x1F600));    // beyond the plane: line skipped
  EXPECT_FALSE(font->HasGlyph(0x10000 + 'A'));

  font->Render(10, 20, HGETEXT_LEFT, "AB A");
  ASSERT_EQ(engine.quads.size(), 4u);
  EXPECT_EQ(QuadXs(), (std::vector<float>{11, 21, 28, 33}));
  const hgeQuad& a = engine.quads[0];
  EXPECT_FLOAT_EQ(a.v[0].y, 20);
  EXPECT_FLOAT_EQ(a.v[2].x, 19);
  EXPECT_FLOAT_EQ(a.v[2].y, 30);
  EXPECT_EQ(engine.TextureName(a.tex), "fonts/font.png");
  EXPECT_FLOAT_EQ(engine.quads[1].v[0].tx, 10.0f / 64);
  EXPECT_EQ(engine.OpenResources(), 0);
}

TEST_F(FontTest, ScaleProportionTrackingAndLineSpacingMoveThePen) {
  auto font = Load();
  font->SetScale(2);
  font->SetProportion(0.5f);
  font->SetTracking(3);
  font->SetSpacing(1.5f);
  font->Render(0, 0, HGETEXT_LEFT, "AB\nB");
  ASSERT_EQ(engine.quads.size(), 3u);
  // Horizontal factor 2 * 0.5 = 1: A at pre 1, B after 8 + 2 + 3.
  EXPECT_EQ(QuadXs(), (std::vector<float>{1, 14, 0}));
  EXPECT_EQ(QuadYs(), (std::vector<float>{0, 0, 36}));  // int(12 * 2 * 1.5)
  EXPECT_FLOAT_EQ(engine.quads[1].v[2].y, 24);          // 12 high, scaled 2
}

TEST_F(FontTest, MissingGlyphsDrawTheQuestionMarkOrNothing) {
  auto font = Load();
  // Cyrillic, an emoji beyond the plane and a surrogate all fall back to '?'.
  font->Render(0, 0, HGETEXT_LEFT, "\xD0\xAF\xF0\x9F\x98\x80\xED\xA0\x80\xC3\xA9");
  ASSERT_EQ(engine.quads.size(), 4u);
  EXPECT_EQ(QuadXs(), (std::vector<float>{0, 5, 10, 15}));
  EXPECT_FLOAT_EQ(engine.quads[0].v[0].tx, 20.0f / 64);
  EXPECT_FLOAT_EQ(engine.quads[3].v[0].tx, 30.0f / 64);

  engine.AddFile("fonts/noq.fnt", "[HGEFONT]\nBitmap=font.png\nChar=\"A\",0,0,8,10,0,0\n");
  hgeFont bare("fonts/noq.fnt");
  engine.ClearRecords();
  bare.Render(0, 0, HGETEXT_LEFT, "\xD0\xAF" "A\xD0\xAF" "A");
  EXPECT_EQ(QuadXs(), (std::vector<float>{0, 8}));
  EXPECT_FLOAT_EQ(bare.GetStringWidth("\xD0\xAF\xD0\xAF"), 0);
}

TEST_F(FontTest, GlyphDefinedTwiceKeepsTheLaterOne) {
  engine.AddFile("fonts/twice.fnt",
                 "[HGEFONT]\nBitmap=font.png\nChar=41,0,0,8,10,0,0\nChar=\"A\",0,0,3,10,0,0\n");
  {
    hgeFont font("fonts/twice.fnt");
    font.SetColor(0xFF00FF00);
    EXPECT_FLOAT_EQ(font.GetStringWidth("AA"), 6);
    font.Render(0, 0, HGETEXT_LEFT, "A");
    ASSERT_EQ(engine.quads.size(), 1u);
    EXPECT_EQ(engine.quads[0].v[0].col, 0xFF00FF00u);
  }
  EXPECT_EQ(engine.LiveTextures(), 0);
}

TEST_F(FontTest, FileFaultsLeaveAFontWithFewerGlyphs) {
  engine.AddFile("fonts/bad.fnt", "[HGEFONTS]\nBitmap=font.png\nChar=\"A\",0,0,8,10,0,0\n");
  engine.AddFile("fonts/nobitmap.fnt", "[HGEFONT]\nChar=\"B\",0,0,8,10,0,0\nBitmap=gone.png\nChar=\"A\",0,0,8,10,0,0\n");
  engine.AddFile("fonts/win.fnt", "[HGEFONT]\r\nBitmap = font.png\r\nChar=\"A\",0,0,8,10,0,0\r\n");

  hgeFont bad("fonts/bad.fnt");
  EXPECT_FALSE(bad.HasGlyph('A'));
  // A second font of the same file (a screen's own beside the resource
  // script's) is not reported again.
  hgeFont badAgain("fonts/bad.fnt");
  EXPECT_EQ(std::count(engine.log.begin(), engine.log.end(),
                       "Font fonts/bad.fnt has incorrect format."),
            1);

  hgeFont no_bitmap("fonts/nobitmap.fnt");
  EXPECT_TRUE(no_bitmap.HasGlyph('B'));
  EXPECT_FALSE(no_bitmap.HasGlyph('A'));

  hgeFont missing("fonts/none.fnt");
  EXPECT_FLOAT_EQ(missing.GetHeight(), 0);
  missing.Render(0, 0, HGETEXT_LEFT, "A");
  EXPECT_TRUE(engine.quads.empty());

  // The bitmap is taken relative to the folder up to the last backslash.
  hgeFont windows("fonts\\win.fnt");
  windows.Render(0, 0, HGETEXT_LEFT, "A");
  ASSERT_EQ(engine.quads.size(), 1u);
  EXPECT_TRUE(engine.IsTextureLive(engine.quads[0].tex));
}

TEST_F(FontTest, FontsNamingOneBitmapShareItsTexture) {
  auto first = Load();
  auto second = Load();
  auto mipmapped = std::make_unique<hgeFont>("fonts/test.fnt", true);
  EXPECT_EQ(engine.LiveTextures(), 2);
  first->Render(0, 0, HGETEXT_LEFT, "A");
  second->Render(0, 0, HGETEXT_LEFT, "A");
  mipmapped->Render(0, 0, HGETEXT_LEFT, "A");
  ASSERT_EQ(engine.quads.size(), 3u);
  const HTEXTURE shared = engine.quads[0].tex;
  EXPECT_EQ(engine.quads[1].tex, shared);
  EXPECT_NE(engine.quads[2].tex, shared);

  first.reset();
  EXPECT_TRUE(engine.IsTextureLive(shared));
  second.reset();
  EXPECT_FALSE(engine.IsTextureLive(shared));
  mipmapped.reset();
  EXPECT_EQ(engine.LiveTextures(), 0);

  // A bitmap that failed to load is not retried while fonts still hold it,
  // and releasing those fonts leaves nothing behind.
  engine.AddFile("fonts/lost.fnt", "[HGEFONT]\nBitmap=lost.png\n");
  {
    hgeFont a("fonts/lost.fnt");
    engine.AddTexture("fonts/lost.png", 8, 8);
    hgeFont b("fonts/lost.fnt");
    EXPECT_EQ(engine.LiveTextures(), 0);
  }
  hgeFont c("fonts/lost.fnt");
  EXPECT_EQ(engine.LiveTextures(), 1);
}

TEST_F(FontTest, WidthAndHeightOfSingleAndMultilineText) {
  auto font = Load();
  // A: 1 + 8 + 2 = 11; B: 6 + 1 = 7; space 4.
  EXPECT_FLOAT_EQ(font->GetStringWidth("AB"), 18);
  EXPECT_FLOAT_EQ(font->GetStringWidth("A\nAB"), 18);
  EXPECT_FLOAT_EQ(font->GetStringWidth("A\nAB", false), 11);
  EXPECT_FLOAT_EQ(font->GetStringWidth("AB\r\n\r\nA"), 23);  // the CR before the LF counts as '?'
  EXPECT_FLOAT_EQ(font->GetStringWidth(""), 0);
  EXPECT_FLOAT_EQ(font->GetStringWidth(nullptr), 0);
  EXPECT_FLOAT_EQ(font->GetStringHeight("A"), 12);
  EXPECT_FLOAT_EQ(font->GetStringHeight("A\nB"), 24);
  EXPECT_FLOAT_EQ(font->GetStringHeight("A\nB", false), 12);
  EXPECT_FLOAT_EQ(font->GetStringHeight(nullptr), 0);
  font->SetScale(2);
  font->SetProportion(1.5f);
  font->SetSpacing(4);  // line spacing is not part of the height
  EXPECT_FLOAT_EQ(font->GetStringWidth("AB"), 54);
  EXPECT_FLOAT_EQ(font->GetStringHeight("A\nB"), 72);
}

TEST_F(FontTest, RightAndCentreAlignEveryLine) {
  auto font = Load();
  font->Render(100, 0, HGETEXT_RIGHT, "AB\nB");
  EXPECT_EQ(QuadXs(), (std::vector<float>{83, 93, 93}));
  engine.ClearRecords();
  font->Render(100, 0, HGETEXT_CENTER, "A\nAB");
  // int(11 / 2) = 5, int(18 / 2) = 9.
  EXPECT_EQ(QuadXs(), (std::vector<float>{96, 92, 102}));
}

TEST_F(FontTest, RenderNCountsCodePointsIncludingLineBreaks) {
  auto font = Load();
  font->RenderN(0, 0, HGETEXT_LEFT, 3, "AB\nAB");
  EXPECT_EQ(engine.quads.size(), 2u);
  engine.ClearRecords();
  font->RenderN(0, 0, HGETEXT_LEFT, 4, "\xC3\xA9\xC3\xA9\nA");
  EXPECT_EQ(engine.quads.size(), 3u);
  font->RenderN(0, 0, HGETEXT_LEFT, -1, "A");
  EXPECT_EQ(engine.quads.size(), 3u);
}

TEST_F(FontTest, WordWrapBreaksAtSpacesAndKeepsOverlongWords) {
  auto font = Load();
  // "AB" is 18 wide, "AB AB" 40, "AB A" 33: a box of 35 breaks once.
  font->printfb(0, 0, 35, 100, HGETEXT_LEFT, "%s", "AB AB A");
  EXPECT_EQ(QuadYs(), (std::vector<float>{0, 0, 12, 12, 12, 12}));
  EXPECT_EQ(QuadXs(), (std::vector<float>{1, 11, 1, 11, 18, 23}));

  // An over-long word keeps its line and breaks after itself, also as the
  // last word of the text.
  engine.ClearRecords();
  font->printfb(0, 0, 10, 100, HGETEXT_LEFT, "ABAB A ABAB");
  EXPECT_EQ(QuadYs(), (std::vector<float>{0, 0, 0, 0, 12, 24, 24, 24, 24}));

  // Text line breaks stay; the block is placed by its line count.
  engine.ClearRecords();
  font->printfb(0, 0, 100, 100, HGETEXT_LEFT | HGETEXT_BOTTOM, "A\nA");
  EXPECT_EQ(QuadYs(), (std::vector<float>{76, 88}));
  engine.ClearRecords();
  font->printfb(0, 0, 100, 101, HGETEXT_CENTER | HGETEXT_MIDDLE, "AB");
  EXPECT_EQ(QuadYs(), (std::vector<float>{44, 44}));
  EXPECT_EQ(QuadXs(), (std::vector<float>{42, 52}));  // 50 - int(18 / 2) + pre
}

TEST_F(FontTest, PrintfbNDrawsThePrefixOfTheWrappedText) {
  auto font = Load();
  font->printfbN(0, 0, 30, 100, HGETEXT_LEFT, 4, "%s %s", "AB", "AB");
  EXPECT_EQ(QuadYs(), (std::vector<float>{0, 0, 12}));
}

TEST_F(FontTest, FormattedTextIsCutAt4095Bytes) {
  auto font = Load();
  const std::string long_text(5000, 'A');
  font->printf(0, 0, HGETEXT_LEFT, "%s", long_text.c_str());
  EXPECT_EQ(engine.quads.size(), 4095u);
  engine.ClearRecords();
  // Unformatted calls take any length.
  font->Render(0, 0, HGETEXT_LEFT, long_text.c_str());
  EXPECT_EQ(engine.quads.size(), 5000u);
  engine.ClearRecords();
  // A cut inside a multi-byte sequence drops the partial code point.
  std::string cyrillic = std::string(4094, 'A') + "\xD0\xAF";
  font->printf(0, 0, HGETEXT_LEFT, "%s", cyrillic.c_str());
  EXPECT_EQ(engine.quads.size(), 4094u);
}

TEST_F(FontTest, ColourAlphaScaleZAndBlendReachEveryGlyph) {
  auto font = Load();
  font->SetAlphaScale(0.5f);
  font->SetColor(0xFF112233);
  EXPECT_EQ(font->GetColor(), 0x7F112233u);
  font->SetZ(0.25f);
  font->SetBlendMode(BLEND_COLORADD);
  font->Render(0, 0, HGETEXT_LEFT, "AB");
  ASSERT_EQ(engine.quads.size(), 2u);
  for (const hgeQuad& q : engine.quads) {
    EXPECT_EQ(q.v[3].col, 0x7F112233u);
    EXPECT_FLOAT_EQ(q.v[1].z, 0.25f);
    EXPECT_EQ(q.blend, BLEND_COLORADD);
  }
  // The stored colour is the scaled one: the same colour under another scale
  // still reaches the glyphs, and so does a change back.
  for (const auto& [scale, col, drawn] :
       {std::tuple{0.5f, 0xFF112233u, 0x7F112233u}, std::tuple{1.0f, 0xFF112233u, 0xFF112233u},
        std::tuple{1.0f, 0x7F112233u, 0x7F112233u}, std::tuple{0.5f, 0xFE112233u, 0x7F112233u},
        std::tuple{1.0f, 0xFF112233u, 0xFF112233u}}) {
    engine.ClearRecords();
    font->SetAlphaScale(scale);
    font->SetColor(col);
    font->Render(0, 0, HGETEXT_LEFT, "AB");
    ASSERT_EQ(engine.quads.size(), 2u);
    for (const hgeQuad& q : engine.quads)
      for (const hgeVertex& v : q.v) EXPECT_EQ(v.col, drawn) << std::hex << col << " at " << scale;
  }
}

}  // namespace
