// Reading resource scripts: definitions, bases, includes and every message.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "hgeresource.h"
#include "support/fake_engine.h"

namespace {

// Each test gets a fake engine installed through its scope for the test's life. Load stores the
// text as t.res and parses it in a new manager, so every message is prefixed with t.res and a
// line.
class ResourceScriptGrammar : public ::testing::Test {
 protected:
  FakeEngine engine;
  FakeEngine::Scope scope{engine};

  std::unique_ptr<hgeResourceManager> Load(const std::string& text) {
    engine.AddFile("t.res", text);
    return std::make_unique<hgeResourceManager>("t.res");
  }
};

// Fetches a parsed description by kind and name and casts it to the concrete type, so Kind must
// match kind, as RSprite does RES_SPRITE. An undefined name throws, so the test fails there
// instead of reading through a null pointer.
template <class Kind>
const Kind& Desc(const hgeResourceManager& rm, int kind, const char* name) {
  const ResDesc* res = rm.GetDescription(kind, name);
  if (!res) throw std::runtime_error(std::string("not defined: ") + name);
  return *static_cast<const Kind*>(res);
}

// One script, the exact log lines it must produce in order, and the sprite names still defined
// afterwards, which shows that the parser logs and goes on instead of stopping.
struct MessageCase {
  const char* script;
  std::vector<std::string> log;
  std::vector<std::string> spritesDefined;
};

class ScriptMessages : public ResourceScriptGrammar,
                       public ::testing::WithParamInterface<MessageCase> {};

// Each case parses its script in a fresh fixture and compares the whole log, so an extra or
// reordered message fails.
TEST_P(ScriptMessages, LogsAndGoesOn) {
  const MessageCase& c = GetParam();
  auto rm = Load(c.script);
  EXPECT_EQ(engine.log, c.log) << c.script;
  for (const std::string& name : c.spritesDefined)
    EXPECT_NE(rm->GetDescription(RES_SPRITE, name.c_str()), nullptr) << name;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ScriptMessages,
    ::testing::Values(
        MessageCase{"Sprite a { }\nFont a { }\n; fine\n", {}, {"a"}},
        MessageCase{"Sprite a { }\n  Sprite a { rect = 1,2,3,4 }\nSprite b { }",
                    {"t.res, line 2: Resource 'a' of the same type already has been defined."},
                    {"a", "b"}},
        MessageCase{"Sprite b : nope { }",
                    {"t.res, line 1: Base resource 'nope' is not defined."},
                    {"b"}},
        MessageCase{"Sprite spritebox { }\nSprite c { }",
                    {"t.res, line 1: Illegal resource syntax, 'box' found; '{' expected."},
                    {"c"}},
        MessageCase{"bogus = 1\nSprite a { }",
                    {"t.res, line 1: Unrecognized resource specificator 'bogus'."},
                    {"a"}},
        MessageCase{"Sprite a { rect = 1,2,3,4\nSprite b { }",
                    {"t.res, line 2: '}' missed, 'Sprite' encountered."},
                    {"a", "b"}},
        MessageCase{"Sprite a {\n", {"t.res, line 2: '}' missed, '<EOF>' encountered."}, {"a"}},
        MessageCase{"Sprite a { frames = 3, 4 zorder = 0.1 }",
                    {"t.res, line 1: Unsupported resource parameter 'frames'."},
                    {"a"}},
        MessageCase{"Sprite a { blendmode = COLORADD, LOOP, ZWRITE }",
                    {"t.res, line 1: Unsupported value 'LOOP'."},
                    {"a"}},
        MessageCase{"\n\nInclude \"missing.res\"\nSprite a { }",
                    {"t.res, line 3: Script 'missing.res' not found."},
                    {"a"}},
        MessageCase{"Include \"missing.res\"\nInclude \"missing.res\"\n",
                    {"t.res, line 1: Script 'missing.res' not found.",
                     "t.res, line 2: Script 'missing.res' not found."},
                    {}},
        MessageCase{"Sprite a { texture = x\n", {"t.res, line 2: '}' missed, '<EOF>' encountered."},
                    {"a"}},
        MessageCase{"Sprite", {"t.res, line 1: Illegal resource syntax, '<EOF>' found; '{' expected."},
                    {}}));

// A missing top-level script has no including line, so its message carries no file and line
// prefix.
TEST_F(ResourceScriptGrammar, MissingTopLevelScriptIsLogged) {
  hgeResourceManager rm("none.res");
  EXPECT_EQ(engine.log, std::vector<std::string>{"Script 'none.res' not found."});
}

// A script there that cannot be read is not called missing: an include says
// why at its line; the engine has logged a top-level one with its reason.
TEST_F(ResourceScriptGrammar, AScriptThatCannotBeReadIsNotCalledMissing) {
  // The fake engine gives the unreadable file's reason. Opening it as the top-level script adds
  // nothing to engine.log, while including it logs that reason in parentheses at the include line,
  // and parsing goes on to sprite a.
  engine.SetUnreadable("locked.res", "locked.res: can't be read: Permission denied");
  hgeResourceManager top("locked.res");
  EXPECT_EQ(engine.log, std::vector<std::string>{});
  auto rm = Load("Include locked.res\nSprite a { }\n");
  EXPECT_EQ(engine.log, std::vector<std::string>{"t.res, line 1: Script 'locked.res' can't be read "
                                                 "(locked.res: can't be read: Permission denied)."});
  EXPECT_NE(rm->GetDescription(RES_SPRITE, "a"), nullptr);
}

TEST_F(ResourceScriptGrammar, IncludesAreReadOnceAndReportedAtTheirLine) {
  // The file is stored under a backslash name and included with forward slashes below. The
  // messages keep the name as the include wrote it.
  engine.AddFile("parts\\inner.res", "Texture inner { filename = in.png }\nInclude t.res\n");
  auto rm = Load("Include parts/inner.res\nSprite s { }\nInclude parts/inner.res\n");
  EXPECT_NE(rm->GetDescription(RES_TEXTURE, "inner"), nullptr);
  const std::vector<std::string> expected{
      "parts/inner.res, line 2: Script 't.res' already has been parsed.",
      "t.res, line 3: Script 'parts/inner.res' already has been parsed."};
  EXPECT_EQ(engine.log, expected);

  // Each load starts afresh.
  engine.log.clear();
  // Reloading gives the same two messages, so the record of parsed scripts is cleared at each
  // load, and inner is defined again.
  rm->ChangeScript("t.res");
  EXPECT_EQ(engine.log, expected);
  EXPECT_NE(rm->GetDescription(RES_TEXTURE, "inner"), nullptr);
}

// Every block is empty, so each checked field holds its kind's default, and resgroup defaults to
// 0.
TEST_F(ResourceScriptGrammar, DefaultsOfEachKind) {
  auto rm = Load(
      "Sprite s { } Animation a { } Font f { } Music m { } Target t { } Distortion d { }");
  const SpriteParams& s = Desc<RSprite>(*rm, RES_SPRITE, "s").params;
  EXPECT_EQ(s.blend, BLEND_COLORMUL | BLEND_ALPHABLEND | BLEND_NOZWRITE);
  EXPECT_EQ(s.color, 0xFFFFFFFFu);
  EXPECT_FLOAT_EQ(s.z, 0.5f);
  EXPECT_FLOAT_EQ(s.w, 0.0f);
  const AnimationParams& a = Desc<RAnimation>(*rm, RES_ANIMATION, "a").params;
  EXPECT_EQ(a.frames, 1);
  EXPECT_FLOAT_EQ(a.fps, 12.0f);
  EXPECT_EQ(a.mode, 4);
  const FontParams& f = Desc<RFont>(*rm, RES_FONT, "f").params;
  EXPECT_FLOAT_EQ(f.scale, 1.0f);
  EXPECT_FLOAT_EQ(f.spacing, 1.0f);
  EXPECT_FLOAT_EQ(f.tracking, 0.0f);
  EXPECT_EQ(Desc<RMusic>(*rm, RES_MUSIC, "m").params.amplify, 50);
  const TargetParams& t = Desc<RTarget>(*rm, RES_TARGET, "t").params;
  EXPECT_EQ(t.width, 256);
  EXPECT_EQ(t.height, 256);
  EXPECT_FALSE(t.zbuffer);
  const DistortionParams& d = Desc<RDistort>(*rm, RES_DISTORT, "d").params;
  EXPECT_EQ(d.cols, 2);
  EXPECT_EQ(d.rows, 2);
  EXPECT_EQ(Desc<RSprite>(*rm, RES_SPRITE, "s").resgroup, 0);
}

TEST_F(ResourceScriptGrammar, ParametersOfEachKind) {
  auto rm = Load(R"(
    Texture tex { filename = "pics\a b.png" mipmap = true resgroup = 4 }
    Sound snd { filename = click.wav resgroup = 2 }
    Music mus { filename = m.xm amplify = 80 }
    Target tgt { size = 512, 128 zbuffer = true }
    Animation an {
      texture = tex rect = 1, 2.5, 30, 40 hotspot = -3, 4 zorder = 0.25
      color = FF00FF00 flip = true, false frames = 8 fps = 24.5
      blendmode = COLORADD, ALPHAADD, ZWRITE mode = REVERSE, PINGPONG, NOLOOP
    }
    Font fnt { filename = f.fnt mipmap = true color = 80FFFFFF scale = 2 proportion = 0.5
               rotation = 0.1 tracking = 1.5 spacing = 1.25 zorder = 0.75 blendmode = COLORADD }
    Particle par { filename = p.psi sprite = spr }
    Distortion dis { texture = tex rect = 0, 0, 64, 32 mesh = 4, 3 color = 10203040 }
    StringTable str { filename = s.txt }
  )");
  // The streamed front() runs only on failure, when the log has a line.
  EXPECT_TRUE(engine.log.empty()) << engine.log.front();

  const RTexture& tex = Desc<RTexture>(*rm, RES_TEXTURE, "tex");
  EXPECT_EQ(tex.params.filename, "pics\\a b.png");
  EXPECT_TRUE(tex.params.mipmap);
  EXPECT_EQ(tex.resgroup, 4);
  EXPECT_EQ(Desc<REffect>(*rm, RES_EFFECT, "snd").params.filename, "click.wav");
  EXPECT_EQ(Desc<RMusic>(*rm, RES_MUSIC, "mus").params.amplify, 80);
  const TargetParams& tgt = Desc<RTarget>(*rm, RES_TARGET, "tgt").params;
  EXPECT_EQ(tgt.width, 512);
  EXPECT_EQ(tgt.height, 128);
  EXPECT_TRUE(tgt.zbuffer);

  const AnimationParams& an = Desc<RAnimation>(*rm, RES_ANIMATION, "an").params;
  EXPECT_EQ(an.texture, "tex");
  EXPECT_FLOAT_EQ(an.y, 2.5f);
  EXPECT_FLOAT_EQ(an.h, 40.0f);
  EXPECT_FLOAT_EQ(an.hotX, -3.0f);
  EXPECT_FLOAT_EQ(an.z, 0.25f);
  EXPECT_EQ(an.color, 0xFF00FF00u);
  EXPECT_TRUE(an.flipX);
  EXPECT_FALSE(an.flipY);
  EXPECT_EQ(an.frames, 8);
  EXPECT_FLOAT_EQ(an.fps, 24.5f);
  // The flags listed after blendmode are combined with OR. The font below, given COLORADD alone,
  // also comes out with ALPHABLEND.
  EXPECT_EQ(an.blend, BLEND_COLORADD | BLEND_ALPHAADD | BLEND_ZWRITE);
  EXPECT_EQ(an.mode, 1 | 2);

  const FontParams& fnt = Desc<RFont>(*rm, RES_FONT, "fnt").params;
  EXPECT_EQ(fnt.color, 0x80FFFFFFu);
  EXPECT_FLOAT_EQ(fnt.scale, 2.0f);
  EXPECT_FLOAT_EQ(fnt.proportion, 0.5f);
  EXPECT_FLOAT_EQ(fnt.rotation, 0.1f);
  EXPECT_FLOAT_EQ(fnt.tracking, 1.5f);
  EXPECT_FLOAT_EQ(fnt.spacing, 1.25f);
  EXPECT_FLOAT_EQ(fnt.z, 0.75f);
  EXPECT_EQ(fnt.blend, BLEND_COLORADD | BLEND_ALPHABLEND);
  EXPECT_TRUE(fnt.mipmap);

  EXPECT_EQ(Desc<RParticle>(*rm, RES_PARTICLE, "par").params.sprite, "spr");
  const DistortionParams& dis = Desc<RDistort>(*rm, RES_DISTORT, "dis").params;
  EXPECT_EQ(dis.cols, 4);
  EXPECT_EQ(dis.rows, 3);
  EXPECT_EQ(dis.color, 0x10203040u);
  EXPECT_FLOAT_EQ(dis.w, 64.0f);
  EXPECT_EQ(Desc<RStringTable>(*rm, RES_STRTABLE, "str").params.filename, "s.txt");
}

TEST_F(ResourceScriptGrammar, BaseCopiesEveryParameterGroupIncluded) {
  auto rm = Load(R"(
    Sprite base { texture = tex rect = 1,2,3,4 hotspot = 5,6 color = 80FFFFFF resgroup = 3 }
    Sprite child : base { rect = 10,20,30,40 }
    Sound s1 { filename = a.wav resgroup = 7 }
    Sound s2 : s1 { }
    Sprite other : s1 { }
  )");
  EXPECT_EQ(engine.log,
            std::vector<std::string>{"t.res, line 6: Base resource 's1' is not defined."});
  const RSprite& child = Desc<RSprite>(*rm, RES_SPRITE, "child");
  EXPECT_EQ(child.params.texture, "tex");
  EXPECT_EQ(child.params.color, 0x80FFFFFFu);
  EXPECT_FLOAT_EQ(child.params.hotY, 6.0f);
  EXPECT_FLOAT_EQ(child.params.x, 10.0f);
  EXPECT_FLOAT_EQ(child.params.h, 40.0f);
  EXPECT_EQ(child.resgroup, 3);
  EXPECT_EQ(Desc<RSprite>(*rm, RES_SPRITE, "base").params.x, 1.0f);  // base unchanged
  EXPECT_EQ(Desc<REffect>(*rm, RES_EFFECT, "s2").params.filename, "a.wav");
  EXPECT_EQ(Desc<REffect>(*rm, RES_EFFECT, "s2").resgroup, 7);
  EXPECT_EQ(Desc<RSprite>(*rm, RES_SPRITE, "other").params.texture, "");
}

// The colour token ends where digits follow letters, so 8040FF20 is read as 0x008040FF and the
// trailing 20 as an unknown parameter name. The zorder after it is still read.
TEST_F(ResourceScriptGrammar, HexColourCutAfterLettersReportsTheRest) {
  auto rm = Load("Sprite a { color = 8040FF20 zorder = 0.3 }");
  EXPECT_EQ(engine.log,
            std::vector<std::string>{"t.res, line 1: Unsupported resource parameter '20'."});
  EXPECT_EQ(Desc<RSprite>(*rm, RES_SPRITE, "a").params.color, 0x008040FFu);
  EXPECT_FLOAT_EQ(Desc<RSprite>(*rm, RES_SPRITE, "a").params.z, 0.3f);
}

// Only two of rect's four numbers are given: x and y are set, w keeps its default of 0, and no
// message is logged.
TEST_F(ResourceScriptGrammar, ValueCutShortLeavesTheBlockIntact) {
  // The closing brace is not taken as a value; the next resource survives.
  auto rm = Load("Sprite a { rect = 1, 2 }\nSprite b { }");
  EXPECT_TRUE(engine.log.empty());
  EXPECT_FLOAT_EQ(Desc<RSprite>(*rm, RES_SPRITE, "a").params.y, 2.0f);
  EXPECT_FLOAT_EQ(Desc<RSprite>(*rm, RES_SPRITE, "a").params.w, 0.0f);
  EXPECT_NE(rm->GetDescription(RES_SPRITE, "b"), nullptr);
}

// Quoted, a name starting with Sprite is not split at the keyword, unlike the unquoted spritebox
// case.
TEST_F(ResourceScriptGrammar, QuotedNamesMayBeginWithKeywords) {
  auto rm = Load("Sprite \"spritebox\" { texture = \"Texture1\" }");
  EXPECT_TRUE(engine.log.empty());
  EXPECT_EQ(Desc<RSprite>(*rm, RES_SPRITE, "spritebox").params.texture, "Texture1");
}

// Kinds come in a fixed order, textures before sprites before fonts, with each kind's names newest
// first. s1 appears twice, once as a sprite and once as a font.
TEST_F(ResourceScriptGrammar, NamesAreWalkedKindByKindNewestFirst) {
  auto rm = Load("Sprite s1 { } Texture t1 { } Sprite s2 { } Texture t2 { } Font s1 { }");
  std::vector<std::string> names;
  rm->ForEachResourceName([&](const std::string& n) { names.push_back(n); });
  EXPECT_EQ(names, (std::vector<std::string>{"t2", "t1", "s2", "s1", "s1"}));
}

}  // namespace
