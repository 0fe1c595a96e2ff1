// The screen background: its table, the cross-fade by fractional index
// through shared sprites, the part entities, and the errors for bad tables.
#include <gtest/gtest.h>

#include "core/program_services.h"
#include "framework/back_ground.h"
#include "entity_fixture.h"
#include "support/borrowed_share.h"

namespace {

class BackGroundTest : public EntityTest {
 protected:
  BackGroundTest() {
    for (const char* name : {"P", "Q", "R"}) {
      named[name] = std::make_unique<hgeSprite>(texture, 0.0f, 0.0f, 64.0f, 32.0f);
      lookup.sprites[name] = named[name].get();
    }
  }

  // Builds a background from a screen table holding `background`, and loads
  // it as its screen does before showing it.
  std::unique_ptr<BackGround> Build(const std::string& background) {
    PushTable("{background = " + background + "}");
    auto result = std::make_unique<BackGround>(&engine, L, "background", "main");
    lua_pop(L, 1);
    result->LoadResources();
    return result;
  }
  std::string BuildError(const std::string& background) {
    PushTable("{background = " + background + "}");
    const std::string text = CrushText([&] { BackGround b(&engine, L, "background", "main"); });
    EXPECT_EQ(lua_gettop(L), 1);
    lua_pop(L, 1);
    return text;
  }
  std::uint32_t Alpha(const char* name) { return named[name]->GetColor(0) >> 24; }

  std::map<std::string, std::unique_ptr<hgeSprite>> named;
};

}  // namespace

TEST_F(BackGroundTest, CrossFadesThroughTheNamedSpritesAndWrapsToTheFirst) {
  auto bg = Build("{sprites_liner_interpolation = {'P', 'nope', 'Q', 'R'}, position = {3, 4}}");
  const std::vector<hgeSprite*> expected = {named["P"].get(), named["Q"].get(), named["R"].get(),
                                            named["P"].get()};
  std::vector<hgeSprite*> drawn;
  for (const auto& sprite : bg->GetInterpolationSprites()) drawn.push_back(sprite.get());
  EXPECT_EQ(drawn, expected);
  EXPECT_EQ(bg->GetCurrentSpritesIndex(), 0.0f);
  EXPECT_EQ(Alpha("P"), 255u);

  bg->SetCurrentSpritesIndex(0.25f);
  EXPECT_EQ(Alpha("P"), 191u);  // trunc(0.75 * 255)
  EXPECT_EQ(Alpha("Q"), 63u);
  bg->Render();
  const auto quads = PictureQuads();
  ASSERT_EQ(quads.size(), 2u);
  EXPECT_EQ(quads[0].v[0].col >> 24, 191u);
  EXPECT_EQ(quads[0].v[0].x, 3.0f);
  EXPECT_EQ(quads[1].v[0].col >> 24, 63u);

  bg->SetCurrentSpritesIndex(2.5f);
  EXPECT_EQ(Alpha("R"), 127u);
  EXPECT_EQ(Alpha("P"), 127u);
  bg->SetCurrentSpritesIndex(3.0f);
  EXPECT_EQ(Alpha("P"), 255u);
  engine.ClearRecords();
  bg->Render();
  EXPECT_EQ(PictureQuads().size(), 1u);

  for (float bad : {3.01f, -0.01f}) {
    const std::string text = CrushText([&] { bg->SetCurrentSpritesIndex(bad); });
    EXPECT_NE(text.find("incorrect index for SetCurrentSpritesIndex. index = "), std::string::npos);
    EXPECT_NE(text.find("index should be in range (0:2)"), std::string::npos) << text;
  }
  EXPECT_EQ(bg->GetCurrentSpritesIndex(), 3.0f);
}

TEST_F(BackGroundTest, MainSpriteFirstThenPartsWhichAlsoUpdate) {
  auto bg = Build(R"({sprite = 'P', position = {7, 0},
                      parts = {{id = 'lamp', animation = 'anim', position = {100, 0}},
                               {id = 'sign', sprite = 'pic', position = {200, 0}}}})");
  ASSERT_EQ(bg->GetParts().size(), 2u);
  EXPECT_EQ(bg->GetParts()[0]->GetId(), "lamp");
  bg->Update(0.0f);
  bg->Update(0.15f);
  EXPECT_EQ(bg->GetParts()[0]->GetAnimation()->GetFrame(), 1);
  bg->Render();
  const auto quads = PictureQuads();
  ASSERT_EQ(quads.size(), 3u);
  EXPECT_EQ(quads[0].v[0].x, 7.0f);
  EXPECT_EQ(quads[1].v[0].x, 100.0f);
  EXPECT_EQ(quads[2].v[0].x, 192.0f);  // the resource's hot spot (8, 4)
}

TEST_F(BackGroundTest, ColourIsAValueThatScriptsSetAndReadBack) {
  auto bg = Build("{}");
  EXPECT_EQ(bg->GetColor().a, 0.0f);
  bg->SetColor(1.0f, 0.5f, 0.0f, 1.0f);
  const hgeColorRGB c = bg->GetColor();
  EXPECT_EQ(c.a, 1.0f);
  EXPECT_NEAR(c.r, 127.0f / 255.0f, 1e-6f);
  EXPECT_EQ(c.b, 1.0f);
  bg->Render();
  EXPECT_TRUE(engine.quads.empty());
}

TEST_F(BackGroundTest, BadTablesAreRefused) {
  EXPECT_EQ(BuildError("5"), "background is not a table.");
  EXPECT_EQ(BuildError("{parts = {{id = 'a', sprite = 'pic'}, 'row'}}"), "part have error row.");
  EXPECT_EQ(BuildError("{sprites_liner_interpolation = {'P', 'nope'}}"),
            "Minimum 2 sprites needed for sprites_liner_interpolation in screen: main");
  EXPECT_EQ(BuildError("{sprites_liner_interpolation = {'P', {}}}"), "Nil value occure");
  EXPECT_EQ(BuildError("{parts = {{sprite = 'pic'}}}"), "no 'id' tag in lua entity table.");
  PushTable("{}");
  BackGround empty(&engine, L, "background", "main");
  lua_pop(L, 1);
  EXPECT_TRUE(empty.GetParts().empty());
  EXPECT_EQ(CrushText([&] { empty.SetCurrentSpritesIndex(0.0f); }).rfind("incorrect index", 0), 0u);
}

TEST_F(BackGroundTest, TheScreenServiceBuildsIt) {
  InstallBackGroundService();
  PushTable("{background = {sprite = 'P'}}");
  auto built = GetProgramServices().screens.makeBackground(&engine, L, "background", "main");
  lua_pop(L, 1);
  GetProgramServices().screens.makeBackground = nullptr;
  ASSERT_NE(built, nullptr);
  auto* bg = dynamic_cast<BackGround*>(built->GetBackGround());
  ASSERT_NE(bg, nullptr);
  EXPECT_EQ(bg->GetSprite(), named["P"].get());
}

namespace {

// Counts the sprites asked of the resource sets.
class CountingLookup : public FixtureLookup {
 public:
  std::shared_ptr<hgeSprite> GetSprite(const std::string& id) override {
    asked.push_back(id);
    return FixtureLookup::GetSprite(id);
  }
  void LoadSpriteAhead(const std::string& id) override { askedAhead.push_back(id); }
  std::vector<std::string> asked;
  std::vector<std::string> askedAhead;
};

}  // namespace

// Building a screen happens in a frame the player sees (a click's); its
// background's picture may be the largest it has, so the main sprite is
// fetched when the screen loads, faded out, and only once.
TEST_F(BackGroundTest, TheMainSpriteIsFetchedWhenTheScreenLoadsNotWhenItIsBuilt) {
  CountingLookup counting;
  counting.sprites = lookup.sprites;
  SetLuaResourceLookup(&counting);
  PushTable("{background = {sprite = 'P', position = {7, 0}}}");
  BackGround bg(&engine, L, "background", "main");
  lua_pop(L, 1);
  EXPECT_TRUE(counting.asked.empty());
  bg.LoadResources();
  bg.LoadResources();
  EXPECT_EQ(counting.asked, std::vector<std::string>{"P"});
  engine.ClearRecords();
  bg.Render();
  const auto quads = PictureQuads();
  ASSERT_EQ(quads.size(), 1u);
  EXPECT_EQ(quads[0].v[0].x, 7.0f);

  // A sprite a script set before the load stays.
  PushTable("{background = {sprite = 'P'}}");
  BackGround replaced(&engine, L, "background", "main");
  lua_pop(L, 1);
  replaced.SetSprite(Borrowed(named["Q"].get()));
  replaced.LoadResources();
  EXPECT_EQ(replaced.GetSprite(), named["Q"].get());
  EXPECT_EQ(counting.asked.size(), 1u);

  // An id the resource sets cannot serve fails as the table readers do, at the load.
  PushTable("{background = {sprite = 'P'}}");
  BackGround unserved(&engine, L, "background", "main");
  lua_pop(L, 1);
  SetLuaResourceLookup(nullptr);
  EXPECT_EQ(CrushText([&] { unserved.LoadResources(); }), "Can't load sprite with id P");
  SetLuaResourceLookup(&lookup);
}

// As a change to its screen starts, the main sprite's picture is asked for
// ahead; the sprite itself is still fetched, and fails, at the load.
TEST_F(BackGroundTest, TheMainSpriteIsAskedAheadAndStillFetchedAtTheLoad) {
  CountingLookup counting;
  counting.sprites = lookup.sprites;
  SetLuaResourceLookup(&counting);
  PushTable("{background = {sprite = 'P', parts = {}}}");
  BackGround bg(&engine, L, "background", "main");
  lua_pop(L, 1);
  bg.LoadAhead();
  EXPECT_EQ(counting.askedAhead, std::vector<std::string>{"P"});
  EXPECT_TRUE(counting.asked.empty());
  bg.LoadResources();
  EXPECT_EQ(counting.asked, std::vector<std::string>{"P"});
  bg.LoadAhead();  // fetched: nothing left to ask for
  EXPECT_EQ(counting.askedAhead.size(), 1u);

  // A sprite a script set is not asked for; an unserved one fails only at the load.
  PushTable("{background = {sprite = 'Z'}}");
  BackGround replaced(&engine, L, "background", "main");
  lua_pop(L, 1);
  replaced.SetSprite(Borrowed(named["Q"].get()));
  replaced.LoadAhead();
  EXPECT_EQ(counting.askedAhead.size(), 1u);
  PushTable("{background = {sprite = 'Z'}}");
  BackGround unserved(&engine, L, "background", "main");
  lua_pop(L, 1);
  SetLuaResourceLookup(nullptr);
  unserved.LoadAhead();
  EXPECT_EQ(CrushText([&] { unserved.LoadResources(); }), "Can't load sprite with id Z");
  SetLuaResourceLookup(&lookup);
}
