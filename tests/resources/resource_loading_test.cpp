// Fetching, precaching and purging the resources of a script.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "hgeanim.h"
#include "hgedistort.h"
#include "hgefont.h"
#include "hgeparticle.h"
#include "hgeresource.h"
#include "hgesprite.h"
#include "hgestrings.h"
#include "support/fake_engine.h"

namespace {

// Counts event pumps; a texture named "throw-std.png" or "throw-int.png" throws
// while loading.
class LoadingEngine : public FakeEngine {
 public:
  int pumps = 0;
  void System_PumpMessages() override { ++pumps; }
  HTEXTURE Texture_Load(const char* filename, std::uint32_t size, bool mipmap) override {
    if (std::string(filename) == "throw-std.png") throw std::runtime_error("disk on fire");
    if (std::string(filename) == "throw-int.png") throw 42;
    const HTEXTURE tex = FakeEngine::Texture_Load(filename, size, mipmap);
    if (tex) lastLoaded[filename] = tex;
    return tex;
  }
  std::map<std::string, HTEXTURE> lastLoaded;
};

class ResourceLoading : public ::testing::Test {
 protected:
  LoadingEngine engine;
  FakeEngine::Scope scope{engine};

  void SetUp() override {
    for (const char* name : {"a.png", "b.png", "c.png", "d.png"}) engine.AddTexture(name, 64, 32);
  }

  std::unique_ptr<hgeResourceManager> Load(const std::string& text) {
    engine.AddFile("t.res", text);
    return std::make_unique<hgeResourceManager>("t.res");
  }

  bool Loaded(const std::string& file) const {
    const auto it = engine.lastLoaded.find(file);
    return it != engine.lastLoaded.end() && engine.IsTextureLive(it->second);
  }
};

TEST_F(ResourceLoading, ParsingLoadsNothing) {
  auto rm = Load("Texture a { filename = a.png } Sprite s { texture = a rect = 0,0,8,8 }");
  EXPECT_EQ(engine.LiveTextures(), 0);
}

TEST_F(ResourceLoading, PrecacheStopsAtTheFirstFailure) {
  // Walk order: kinds in list order, each list newest first: c, missing, a.
  auto rm = Load(R"(
    Texture a { filename = a.png resgroup = 1 }
    Texture missing { filename = nothere.png resgroup = 1 }
    Texture c { filename = c.png resgroup = 1 }
    Texture d { filename = d.png resgroup = 2 }
    Sprite s { texture = b.png resgroup = 1 }
  )");
  EXPECT_FALSE(rm->Precache(1));
  EXPECT_TRUE(Loaded("c.png"));
  EXPECT_FALSE(Loaded("a.png"));
  EXPECT_FALSE(Loaded("b.png"));  // the sprite was never created
  EXPECT_FALSE(Loaded("d.png"));

  EXPECT_TRUE(rm->Precache(2));
  EXPECT_TRUE(Loaded("d.png"));
}

TEST_F(ResourceLoading, PrecacheAllLoadsEveryKindThatCanLoad) {
  engine.AddFile("p.psi", std::string(128, '\0'));
  engine.AddFile("s.txt", "[HGESTRINGTABLE]\nhello = \"world\"\n");
  engine.AddFile("raw.bin", "raw");
  auto rm = Load(R"(
    Resource raw { filename = raw.bin }
    Texture a { filename = a.png }
    Sound snd { filename = click.wav }
    Music mus { filename = tune.xm amplify = 70 }
    Stream str { filename = song.ogg }
    Target tgt { size = 32, 16 }
    Sprite s { texture = a rect = 0, 0, 8, 8 }
    Animation an { texture = a rect = 0, 0, 8, 8 frames = 4 }
    Font f { filename = none.fnt }
    Particle p { filename = p.psi sprite = s }
    Distortion d { texture = a rect = 0, 0, 64, 32 mesh = 3, 3 }
    StringTable t { filename = s.txt }
  )");
  EXPECT_TRUE(rm->Precache());
  EXPECT_NE(rm->GetResource("raw"), nullptr);
  EXPECT_NE(rm->GetEffect("snd"), 0u);
  EXPECT_NE(rm->GetMusic("mus"), 0u);
  ASSERT_FALSE(engine.SoundCallsOf("Music_SetAmplification").empty());
  EXPECT_FLOAT_EQ(engine.SoundCallsOf("Music_SetAmplification").back().time, 70.0f);
  EXPECT_NE(rm->GetStream("str"), 0u);
  EXPECT_EQ(rm->GetStreamFileName("str"), std::string("song.ogg"));
  EXPECT_EQ(rm->GetStreamFileName("nope"), nullptr);
  EXPECT_NE(rm->GetTarget("tgt"), 0u);
  EXPECT_NE(rm->GetFont("f"), nullptr);
  EXPECT_NE(rm->GetDistortionMesh("d"), nullptr);
  EXPECT_NE(rm->GetStringTable("t"), nullptr);
  ASSERT_NE(rm->GetParticleSystem("p"), nullptr);
  EXPECT_EQ(rm->GetParticleSystem("p")->info.sprite, rm->GetSprite("s").get());

  // Each fetch hands out the same object.
  EXPECT_EQ(rm->GetSprite("s"), rm->GetSprite("s"));
  EXPECT_EQ(rm->GetTexture("a"), rm->GetTexture("a"));
}

TEST_F(ResourceLoading, SpriteAndAnimationTakeTheirParameters) {
  auto rm = Load(R"(
    Texture a { filename = a.png }
    Sprite s { texture = a rect = 4, 8, 16, 12 hotspot = 2, 3 color = FF804020 zorder = 0.25
               blendmode = COLORADD flip = true, false }
    Animation an { texture = a rect = 0, 0, 16, 16 color = FF804020 frames = 3 fps = 10
                   mode = PINGPONG }
    Animation flat { texture = a }
  )");
  const std::shared_ptr<hgeSprite> s = rm->GetSprite("s");
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->GetTexture(), rm->GetTexture("a"));
  float x, y, w, h;
  s->GetTextureRect(&x, &y, &w, &h);
  EXPECT_FLOAT_EQ(x, 4.0f);
  EXPECT_FLOAT_EQ(h, 12.0f);
  s->GetHotSpot(&x, &y);
  EXPECT_FLOAT_EQ(y, 3.0f);
  EXPECT_EQ(s->GetColor(3), 0xFF804020u);
  EXPECT_FLOAT_EQ(s->GetZ(2), 0.25f);
  EXPECT_EQ(s->GetBlendMode(), BLEND_COLORADD | BLEND_ALPHABLEND);
  bool fx, fy;
  s->GetFlip(&fx, &fy);
  EXPECT_TRUE(fx);
  EXPECT_FALSE(fy);

  const std::shared_ptr<hgeAnimation> an = rm->GetAnimation("an");
  ASSERT_NE(an, nullptr);
  EXPECT_EQ(an->GetFrames(), 3);
  EXPECT_FLOAT_EQ(an->GetSpeed(), 10.0f);
  EXPECT_EQ(an->GetMode(), HGEANIM_LOOP | HGEANIM_PINGPONG);
  EXPECT_EQ(an->GetColor(0), 0xFF804020u);

  // No frame width: refused with a log line instead of an animation.
  EXPECT_EQ(rm->GetAnimation("flat"), nullptr);
  EXPECT_TRUE(engine.LogContains("flat"));
  EXPECT_FALSE(rm->Precache());
}

TEST_F(ResourceLoading, ErrorsWhileLoadingBecomeRuntimeErrors) {
  auto rm = Load(R"(
    Texture ok { filename = a.png resgroup = 1 }
    Texture bad { filename = throw-std.png resgroup = 1 }
    Texture odd { filename = throw-int.png resgroup = 2 }
  )");
  try {
    rm->Precache(1);
    FAIL() << "no error";
  } catch (const std::runtime_error& e) {
    EXPECT_STREQ(e.what(), "disk on fire can't load resource RESTYPE index 2 res name: bad");
  }
  EXPECT_FALSE(Loaded("a.png"));
  try {
    rm->Precache(2);
    FAIL() << "no error";
  } catch (const std::runtime_error& e) {
    EXPECT_STREQ(e.what(), "can't load resource RESTYPE index 2 res name: odd");
  }
}

TEST_F(ResourceLoading, LongPrecacheLetsTheWindowBreathe) {
  auto rm = Load("Texture a { filename = a.png } Texture b { filename = b.png }");
  rm->SetPumpInterval(std::chrono::milliseconds(0));
  EXPECT_TRUE(rm->Precache());
  EXPECT_EQ(engine.pumps, 2);
}

TEST_F(ResourceLoading, PurgeFreesOnlyItsGroupAndRefetchLoadsAgain) {
  auto rm = Load(R"(
    Texture a { filename = a.png resgroup = 3 }
    Texture b { filename = b.png resgroup = 4 }
    Sprite s { texture = a resgroup = 3 }
  )");
  ASSERT_TRUE(rm->Precache());
  const HTEXTURE first = rm->GetTexture("a");
  rm->Purge(3);
  EXPECT_FALSE(engine.IsTextureLive(first));
  EXPECT_TRUE(Loaded("b.png"));
  const HTEXTURE again = rm->GetTexture("a");
  EXPECT_NE(again, 0u);
  EXPECT_NE(again, first);
  EXPECT_EQ(rm->GetSprite("s")->GetTexture(), again);

  // Handed out with nobody to keep it, the sprite goes too.
  rm->Purge();
  EXPECT_EQ(engine.LiveTextures(), 0);
}

// Getters hand out shares: a screen may keep a background's sprite, a
// label's font, copies of a sprite that draw with its texture. While a share
// is kept, a purge of its group or of all groups leaves the object and what
// it is made from: it still draws, and a getter gives it back at the same
// address. What only a precache loaded goes, and a getter loads it again.
// Once the last share goes, what the set let go is freed.
TEST_F(ResourceLoading, PurgeLeavesWhatASharerKeepsAndWhatThatIsMadeFrom) {
  engine.AddFile("p.psi", std::string(128, '\0'));
  engine.AddFile("f.fnt", "[HGEFONT]\nBitmap=d.png\nChar=41,0,0,8,10,0,0\n");
  engine.AddFile("s.txt", "[HGESTRINGTABLE]\nhello = \"world\"\n");
  engine.AddFile("raw.bin", "raw");
  auto rm = Load(R"(
    Texture a { filename = a.png resgroup = 1 }
    Texture b { filename = b.png resgroup = 1 }
    Texture c { filename = c.png resgroup = 2 }
    Sprite held { texture = a rect = 0, 0, 8, 8 resgroup = 1 }
    Animation walk { texture = a rect = 0, 0, 8, 8 frames = 2 resgroup = 1 }
    Sprite spare { texture = b rect = 0, 0, 8, 8 resgroup = 1 }
    Sprite spark { texture = c rect = 0, 0, 4, 4 resgroup = 2 }
    Particle p { filename = p.psi sprite = spark resgroup = 1 }
    Font f { filename = f.fnt resgroup = 1 }
    StringTable t { filename = s.txt resgroup = 1 }
    Resource raw { filename = raw.bin resgroup = 1 }
  )");
  ASSERT_TRUE(rm->Precache());
  const HTEXTURE a = rm->GetTexture("a");
  const HTEXTURE b = rm->GetTexture("b");
  const HTEXTURE c = rm->GetTexture("c");
  std::shared_ptr<hgeSprite> held = rm->GetSprite("held");
  std::shared_ptr<hgeAnimation> walk = rm->GetAnimation("walk");
  std::shared_ptr<hgeParticleSystem> particles = rm->GetParticleSystem("p");
  std::shared_ptr<hgeFont> font = rm->GetFont("f");
  std::shared_ptr<hgeStringTable> table = rm->GetStringTable("t");
  ASSERT_TRUE(held && walk && particles && font && table);
  ASSERT_NE(particles->info.sprite, nullptr);
  ASSERT_NE(rm->GetResource("raw"), nullptr);

  for (int group : {1, 2, 0}) {
    SCOPED_TRACE(group);
    rm->Purge(group);
    EXPECT_TRUE(engine.IsTextureLive(a));  // the sprite and the animation draw with it
    EXPECT_TRUE(engine.IsTextureLive(c));  // the particle system's sprite draws with it
    EXPECT_EQ(rm->GetSprite("held"), held);
    EXPECT_EQ(rm->GetAnimation("walk"), walk);
    EXPECT_EQ(rm->GetParticleSystem("p"), particles);
    EXPECT_EQ(rm->GetFont("f"), font);
    EXPECT_EQ(rm->GetStringTable("t"), table);
    EXPECT_EQ(rm->GetTexture("a"), a);
    // The sharers' objects are whole.
    engine.quads.clear();
    held->Render(10, 10);
    walk->Render(10, 10);
    particles->info.sprite->Render(10, 10);
    ASSERT_EQ(engine.quads.size(), 3u);
    EXPECT_EQ(engine.quads[0].tex, a);
    EXPECT_EQ(engine.quads[2].tex, c);
    EXPECT_FLOAT_EQ(font->GetHeight(), 10.0f);
    EXPECT_STREQ(table->GetString("hello"), "world");
  }
  // A raw file is the set's alone: purged, it is read again.
  EXPECT_EQ(engine.OpenResources(), 0);
  const char* raw = static_cast<const char*>(rm->GetResource("raw"));
  ASSERT_NE(raw, nullptr);
  EXPECT_EQ(std::string(raw, 3), "raw");

  // Only the spare sprite, never handed out, drew with b: both went, and a
  // getter loads them again.
  EXPECT_FALSE(engine.IsTextureLive(b));
  std::shared_ptr<hgeSprite> spare = rm->GetSprite("spare");
  ASSERT_NE(spare, nullptr);
  EXPECT_TRUE(engine.IsTextureLive(spare->GetTexture()));
  EXPECT_NE(spare->GetTexture(), b);

  rm->Purge();
  held.reset();
  walk.reset();
  particles.reset();
  font.reset();
  table.reset();
  spare.reset();
  EXPECT_EQ(engine.LiveTextures(), 0);
  EXPECT_EQ(engine.OpenResources(), 0);
}

// A script change and the set's end drop the set's share only: what a share
// keeps still draws, though its name no longer resolves, and goes when the
// share does.
TEST_F(ResourceLoading, ChangeScriptAndTheSetsEndLeaveWhatASharerKeeps) {
  engine.AddFile("p.psi", std::string(128, '\0'));
  engine.AddFile("other.res", "Sprite fresh { texture = b.png rect = 0, 0, 8, 8 }");
  auto rm = Load(R"(
    Texture a { filename = a.png }
    Sprite held { texture = a rect = 0, 0, 8, 8 }
    Animation walk { texture = c.png rect = 0, 0, 8, 8 frames = 2 }
    Sprite spark { texture = d.png rect = 0, 0, 4, 4 }
    Particle p { filename = p.psi sprite = spark }
  )");
  std::shared_ptr<hgeSprite> held = rm->GetSprite("held");
  std::shared_ptr<hgeAnimation> walk = rm->GetAnimation("walk");
  std::shared_ptr<hgeParticleSystem> particles = rm->GetParticleSystem("p");
  ASSERT_TRUE(held && walk && particles);
  EXPECT_EQ(rm->GetAnimation("none"), nullptr);

  rm->ChangeScript("other.res");
  EXPECT_EQ(rm->GetSprite("held"), nullptr);
  std::shared_ptr<hgeSprite> fresh = rm->GetSprite("fresh");
  EXPECT_NE(fresh, nullptr);
  EXPECT_EQ(engine.LiveTextures(), 4);
  engine.quads.clear();
  held->Render(0, 0);
  walk->Render(0, 0);
  particles->info.sprite->Render(0, 0);
  ASSERT_EQ(engine.quads.size(), 3u);
  for (const auto& quad : engine.quads) EXPECT_TRUE(engine.IsTextureLive(quad.tex));

  rm.reset();
  EXPECT_EQ(engine.LiveTextures(), 4);  // "fresh" is kept too
  held.reset();
  walk.reset();
  particles.reset();
  EXPECT_EQ(engine.LiveTextures(), 1);
  fresh.reset();
  EXPECT_EQ(engine.LiveTextures(), 0);
}

// A copy of a sprite keeps its texture: the set purged and the sprite it was
// copied from gone, the copy still draws with a live texture, which is freed
// when the last copy goes. A sprite given a texture handle keeps nothing.
TEST_F(ResourceLoading, ASpriteCopyKeepsItsTextureUntilTheLastCopyGoes) {
  auto rm = Load(R"(
    Texture a { filename = a.png resgroup = 1 }
    Sprite s { texture = a rect = 0, 0, 8, 8 resgroup = 1 }
    Animation walk { texture = b.png rect = 0, 0, 8, 8 frames = 2 resgroup = 1 }
  )");
  auto copy = std::make_unique<hgeSprite>(*rm->GetSprite("s"));
  auto walking = std::make_unique<hgeAnimation>(*rm->GetAnimation("walk"));
  hgeSprite assigned(0, 0, 0, 1, 1);
  assigned = *copy;
  const HTEXTURE a = copy->GetTexture();
  const HTEXTURE b = walking->GetTexture();
  rm->Purge(1);
  EXPECT_EQ(rm->GetDescription(RES_SPRITE, "s") != nullptr, true);
  for (hgeSprite* sprite : std::initializer_list<hgeSprite*>{copy.get(), walking.get(), &assigned}) {
    engine.quads.clear();
    sprite->Render(0, 0);
    ASSERT_EQ(engine.quads.size(), 1u);
    EXPECT_TRUE(engine.IsTextureLive(engine.quads[0].tex));
  }
  copy.reset();
  EXPECT_TRUE(engine.IsTextureLive(a));  // the assigned copy keeps it
  assigned.SetTexture(0);
  EXPECT_FALSE(engine.IsTextureLive(a));
  EXPECT_TRUE(engine.IsTextureLive(b));
  walking.reset();
  EXPECT_FALSE(engine.IsTextureLive(b));
  EXPECT_EQ(engine.LiveTextures(), 0);

  // A texture the caller keeps: the sprite does not free it.
  const HTEXTURE own = engine.Texture_Load("a.png", 0, false);
  { hgeSprite plain(own, 0, 0, 8, 8); }
  EXPECT_TRUE(engine.IsTextureLive(own));
  // Shared in: freed with the last sprite keeping it.
  {
    hgeSprite shared(ShareTexture(own), 0, 0, 8, 8);
    hgeSprite second(0, 0, 0, 1, 1);
    second.SetTexture(shared.GetTextureShare());
  }
  EXPECT_FALSE(engine.IsTextureLive(own));
}

TEST_F(ResourceLoading, UndeclaredFilesAreLoadedAndKeptUnderTheirGroup) {
  engine.AddTexture("pics/c.png", 8, 8);
  auto rm = Load("");
  const HTEXTURE tex = rm->GetTexture("pics/c.png", 5);
  ASSERT_NE(tex, 0u);
  EXPECT_EQ(rm->GetTexture("pics/c.png"), 0u + tex);
  EXPECT_EQ(rm->GetTexture("nothere.png"), 0u);
  EXPECT_EQ(rm->GetDescription(RES_TEXTURE, "nothere.png"), nullptr);
  EXPECT_NE(rm->GetEffect("boom.wav", 5), 0u);
  EXPECT_NE(rm->GetStringTable("none.txt", 5), nullptr);

  rm->Purge(5);
  EXPECT_FALSE(engine.IsTextureLive(tex));

  // The other kinds do not load files by name.
  EXPECT_EQ(rm->GetSprite("a.png"), nullptr);
  EXPECT_EQ(rm->GetTarget("a.png"), 0u);
  EXPECT_EQ(rm->GetFont("a.fnt"), nullptr);
  EXPECT_EQ(rm->GetParticleSystem("p.psi"), nullptr);
  EXPECT_EQ(rm->GetTexture(nullptr), 0u);
}

TEST_F(ResourceLoading, ChangeScriptDropsEverything) {
  engine.AddFile("other.res", "Texture b { filename = b.png }");
  auto rm = Load("Texture a { filename = a.png }");
  ASSERT_NE(rm->GetTexture("a"), 0u);
  rm->GetTexture("c.png");
  rm->ChangeScript("other.res");
  EXPECT_EQ(engine.LiveTextures(), 0);
  EXPECT_EQ(rm->GetDescription(RES_TEXTURE, "a"), nullptr);
  EXPECT_EQ(rm->GetDescription(RES_TEXTURE, "c.png"), nullptr);
  EXPECT_NE(rm->GetTexture("b"), 0u);
  rm.reset();
  EXPECT_EQ(engine.LiveTextures(), 0);
  EXPECT_EQ(engine.OpenResources(), 0);
}

TEST_F(ResourceLoading, MissingParticleFileGivesNoSystem) {
  auto rm = Load("Particle p { filename = none.psi }");
  EXPECT_EQ(rm->GetParticleSystem("p"), nullptr);
  EXPECT_FALSE(rm->Precache());
}

TEST_F(ResourceLoading, FontAndMeshTakeTheirParameters) {
  engine.AddFile("f.fnt", "[HGEFONT]\nBitmap=a.png\nChar=41,0,0,8,10,0,0\n");
  auto rm = Load(R"(
    Texture a { filename = a.png }
    Font f { filename = f.fnt color = "80FF0000" scale = 2 }
    Distortion d { texture = a rect = 0, 0, 32, 16 mesh = 3, 2 color = FF00FF00 blendmode = COLORADD }
    Distortion huge { mesh = 100000, 100000 }
  )");
  const std::shared_ptr<hgeFont> f = rm->GetFont("f");
  ASSERT_NE(f, nullptr);
  EXPECT_FLOAT_EQ(f->GetScale(), 2.0f);
  EXPECT_FLOAT_EQ(f->GetHeight(), 10.0f);
  // The colour is set before the alpha scale, which only acts on later colours.
  EXPECT_EQ(f->GetColor(), 0x80FF0000u);
  f->SetColor(0xFF0000FFu);
  EXPECT_EQ(f->GetColor() >> 24, 0x80u);

  const std::shared_ptr<hgeDistortionMesh> d = rm->GetDistortionMesh("d");
  ASSERT_NE(d, nullptr);
  EXPECT_EQ(d->GetTexture(), rm->GetTexture("a"));
  EXPECT_EQ(d->GetCols(), 3);
  EXPECT_EQ(d->GetColor(2, 1), 0xFF00FF00u);
  EXPECT_EQ(d->GetBlendMode(), BLEND_COLORADD | BLEND_ALPHABLEND);
  float x, y, w, h;
  d->GetTextureRect(&x, &y, &w, &h);
  EXPECT_FLOAT_EQ(w, 32.0f);

  // A grid far beyond any real mesh is refused instead of exhausting memory.
  EXPECT_EQ(rm->GetDistortionMesh("huge"), nullptr);
  EXPECT_TRUE(engine.LogContains("huge"));
}

}  // namespace

// Ahead of a screen's load, the engine is asked to decode the file that
// GetSprite would load for a sprite: a defined texture's file, else the file
// the sprite names; nothing once the sprite or its texture is made.
TEST_F(ResourceLoading, ASpriteAskedAheadNamesTheFileItsGetterWouldLoad) {
  auto rm = Load(
      "Texture t { filename = a.png }\n"
      "Sprite defined { texture = t  rect = 0, 0, 8, 8 }\n"
      "Sprite by_file { texture = b.png  rect = 0, 0, 8, 8 }\n"
      "Sprite made { texture = c.png  rect = 0, 0, 8, 8 }\n"
      "Sprite shares { texture = t  rect = 8, 0, 8, 8 }\n");
  ASSERT_NE(rm->GetSprite("made"), nullptr);
  engine.texturesAhead.clear();
  for (const char* name : {"defined", "by_file", "made", "unknown"}) rm->LoadSpriteAhead(name);
  EXPECT_EQ(engine.texturesAhead, (std::vector<std::string>{"a.png", "b.png"}));
  EXPECT_FALSE(Loaded("a.png"));  // asked ahead, not loaded
  ASSERT_NE(rm->GetSprite("defined"), nullptr);
  engine.texturesAhead.clear();
  rm->LoadSpriteAhead("shares");  // its texture is loaded already
  EXPECT_TRUE(engine.texturesAhead.empty());
}
