#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "screens/location/fun_box_effect.h"
#include "screens/location/photo_location_post_effect.h"
#include "screens/location/to_image_effect.h"
#include "hgeanim.h"
#include "location/location_fixture.h"

using ::testing::ElementsAre;
using ::testing::EndsWith;
using ::testing::HasSubstr;

// A location whose pieces lie at (100, 100), (110, 100), ... (their 64 x 32
// pictures centred 32, 16 further on), and a 32 x 32 opaque "photo" picture
// with its hot spot in the middle: a photo covers 16 pixels around its centre.
class LocationPostEffectsTest : public LocationTest {
 protected:
  LocationPostEffectsTest() {
    photo = std::make_unique<hgeSprite>(texture, 0.0f, 0.0f, 32.0f, 32.0f);
    flash = std::make_unique<hgeSprite>(texture, 0.0f, 0.0f, 16.0f, 16.0f);
    lookup.sprites["photo"] = photo.get();
    lookup.sprites["flash"] = flash.get();
    Run(R"(
      function item_at(id, x, extra)
        return si(id, { price = 10, pieces = { { id = 'p_' .. id, full_sprite = 'pic',
                                                  position = {x, 100} } } })
      end
      function photo_params(extra)
        local t = { magic_particles = 'spark', time_to_fade = 1, color = 'FF102030',
          part_x = 10, part_y = 20, show_search_item_count = 5, sound = '',
          photo_sprite = 'photo', photo_hotspot_x = 16, photo_hotspot_y = 16,
          scale_min = 1, scale_max = 1, rotation_min = 0, rotation_max = 0,
          time_to_fade_photos_delay = 2, full_screen_flash_spr = 'flash',
          full_screen_flash_spr_x = 0, full_screen_flash_spr_y = 0 }
        for k, v in pairs(extra or {}) do t[k] = v end
        return t
      end
    )");
  }
  ~LocationPostEffectsTest() override { AGameWindow::SetCurrentScreen(nullptr); }

  std::shared_ptr<LocationScreen> Build(const std::string& items) {
    Run("loc_fx = location { search_items = { " + items + " } }");
    auto screen = Make("loc_fx");
    AGameWindow::SetCurrentScreen(screen);
    return screen;
  }

  std::shared_ptr<PhotoLocationPostEffect> Photo(const std::shared_ptr<LocationScreen>& screen,
                                                 const std::string& extra = "") {
    auto effect = std::make_shared<PhotoLocationPostEffect>(screen);
    PushTable("photo_params(" + (extra.empty() ? "nil" : extra) + ")");
    effect->LoadParams(L);
    lua_pop(L, 1);
    return effect;
  }

  // Updates and draws until the burst is over; the effect is then in phase 2.
  void RunParticles(PhotoLocationPostEffect& effect) {
    EXPECT_FALSE(effect.Update(0.02f));
    EXPECT_EQ(effect.GetPhase(), PhotoLocationPostEffect::kParticles);
    for (int i = 0; i < 200 && effect.GetPhase() == PhotoLocationPostEffect::kParticles; ++i) {
      EXPECT_FALSE(effect.Update(0.02f));
      effect.Render();
    }
    ASSERT_EQ(effect.GetPhase(), PhotoLocationPostEffect::kPhotos);
  }

  static std::vector<std::string> PhotoIds(const PhotoLocationPostEffect& effect) {
    std::vector<std::string> ids;
    for (const auto& p : effect.GetPhotos()) ids.push_back(p.searchItemId);
    return ids;
  }

  std::unique_ptr<hgeSprite> photo;
  std::unique_ptr<hgeSprite> flash;
};

TEST_F(LocationPostEffectsTest, PhotoPhasesAndFades) {
  auto screen = Build("item_at('a', 100), item_at('b', 300)");
  auto effect = Photo(screen);
  RunParticles(*effect);
  EXPECT_EQ(effect->GetPhotos().size(), 2u);
  EXPECT_FLOAT_EQ(effect->GetFlashColor().a, 1.0f);
  EXPECT_FLOAT_EQ(effect->GetFlashColor().r, 0x10 / 255.0f);

  // time_to_fade 1, photo delay 2: the flash is gone after 1 s, the photos
  // start fading after 2 s and are gone after 3 s.
  struct Step {
    float flash, photo;
  };
  const std::vector<Step> steps = {{0.5f, 1.0f}, {0.0f, 1.0f}, {0.0f, 1.0f},
                                   {0.0f, 1.0f}, {0.0f, 0.5f}};
  for (std::size_t i = 0; i < steps.size(); ++i) {
    EXPECT_FALSE(effect->Update(0.5f)) << i;
    EXPECT_FLOAT_EQ(effect->GetFlashColor().a, steps[i].flash) << i;
    EXPECT_FLOAT_EQ(effect->GetPhotoColor().a, steps[i].photo) << i;
    EXPECT_EQ(effect->GetPhase(), PhotoLocationPostEffect::kPhotos) << i;
  }
  EXPECT_EQ(flash->GetColor(2), 0x00102030u);
  EXPECT_FALSE(effect->Update(0.5f));
  EXPECT_EQ(effect->GetPhase(), PhotoLocationPostEffect::kFinished);
  EXPECT_TRUE(effect->Update(0.5f));
}

TEST_F(LocationPostEffectsTest, PhotoCandidatesAndShuffle) {
  // Only items in play with a findable first piece and no "no_photo" in
  // their id; an item without pieces has none.
  auto screen = Build(
      "item_at('a', 100), item_at('b_no_photo', 200), item_at('c', 300), item_at('d', 400),"
      "item_at('e', 500), si('f', { pieces = {} }), item_at('g', 600)");
  screen->Items().SearchItems()[3]->GetPieces()[0]->SetItemState(Piece::kFlying);
  screen->Items().SearchItems()[4]->SetItemState(SearchItem::kWaiting);
  screen->Items().SearchItems()[6]->ResetPieces();  // beyond the shown six
  {
    // Candidates a, c, g; every swap partner lies below: [a c g] -> g with
    // 0 -> [g c a] -> c with 0 -> [c g a].
    auto effect = Photo(screen, "{ scale_min = 0.5, scale_max = 2, rotation_min = -90,"
                                "  rotation_max = 90 }");
    engine.QueueRandomInts({0, 0});
    engine.QueueRandomFloats({1.5f, 0.25f, 0.75f, -0.5f, 1.0f, 0.0f});
    RunParticles(*effect);
    EXPECT_THAT(PhotoIds(*effect), ElementsAre("c", "g", "a"));
    EXPECT_FLOAT_EQ(effect->GetPhotos()[0].scale, 1.5f);
    EXPECT_FLOAT_EQ(effect->GetPhotos()[0].rotation, 0.25f);
    EXPECT_EQ(effect->GetPhotos()[0].hotSpot, hgeVector(16, 16));
  }
  {
    auto effect = Photo(screen, "{ show_search_item_count = 1.6 }");
    engine.QueueRandomInts({1, 0});  // [a c g] -> [a g c] -> [g a c]
    RunParticles(*effect);
    EXPECT_THAT(PhotoIds(*effect), ElementsAre("g", "a"));
  }
  {
    // No photos: the flash plays all the same.
    auto effect = Photo(screen, "{ show_search_item_count = 0 }");
    RunParticles(*effect);
    EXPECT_TRUE(effect->GetPhotos().empty());
    engine.ClearRecords();
    effect->Render();
    EXPECT_EQ(PictureQuads().size(), 1u);
  }
}

TEST_F(LocationPostEffectsTest, PhotoRenderKeepsTheItemPicture) {
  auto screen = Build("item_at('a', 100)");
  auto effect = Photo(screen, "{ scale_min = 2, scale_max = 2 }");
  RunParticles(*effect);
  EXPECT_FALSE(effect->Update(2.0f));  // the photo delay is over
  EXPECT_FALSE(effect->Update(0.5f));  // photos half faded
  hgeSprite* own = screen->Items().SearchItems()[0]->GetSprite();
  ASSERT_NE(own, nullptr);
  float hotX = 0, hotY = 0;
  own->GetHotSpot(&hotX, &hotY);
  const std::uint32_t color = own->GetColor(0);

  engine.ClearRecords();
  effect->Render();
  const auto quads = PictureQuads();
  ASSERT_EQ(quads.size(), 3u);  // flash, photo, the item's own picture
  // The photo (32 x 32 at scale 2) centred on the piece's picture (132, 116).
  EXPECT_FLOAT_EQ(quads[1].v[0].x, 100.0f);
  EXPECT_FLOAT_EQ(quads[1].v[0].y, 84.0f);
  EXPECT_EQ(quads[1].v[0].col >> 24, 0x7Fu);
  // The item's picture, centred there too, in the photo colour.
  EXPECT_FLOAT_EQ(quads[2].v[0].x, 132.0f - 64.0f);
  EXPECT_FLOAT_EQ(quads[2].v[0].y, 116.0f - 32.0f);
  EXPECT_EQ(quads[2].v[0].col, quads[1].v[0].col);
  float afterX = 0, afterY = 0;
  own->GetHotSpot(&afterX, &afterY);
  EXPECT_EQ(hgeVector(afterX, afterY), hgeVector(hotX, hotY));
  EXPECT_EQ(own->GetColor(0), color);
}

TEST_F(LocationPostEffectsTest, PhotoClickHandsOverToThePiece) {
  auto screen = Build("item_at('a', 100), item_at('b', 110)");
  auto effect = Photo(screen);
  engine.QueueRandomInts({0});  // [a b] -> [b a]
  RunParticles(*effect);
  ASSERT_THAT(PhotoIds(*effect), ElementsAre("b", "a"));
  Piece& a = *screen->Items().SearchItems()[0]->GetPieces()[0];
  Piece& b = *screen->Items().SearchItems()[1]->GetPieces()[0];

  EXPECT_FALSE(effect->OnClick(false, hgeVector(137, 116)));  // releases do nothing
  EXPECT_FALSE(effect->OnClick(true, hgeVector(300, 300)));   // misses every photo
  EXPECT_EQ(effect->GetPhotos().size(), 2u);

  // Both photos lie under (137, 116): only the earlier one takes the click.
  EXPECT_TRUE(effect->OnClick(true, hgeVector(137, 116)));
  EXPECT_EQ(b.GetItemState(), Piece::kFlying);
  EXPECT_EQ(a.GetItemState(), Piece::kClickable);
  EXPECT_THAT(PhotoIds(*effect), ElementsAre("a"));

  // Only a's photo reaches (120, 116).
  EXPECT_TRUE(effect->OnClick(true, hgeVector(120, 116)));
  EXPECT_EQ(a.GetItemState(), Piece::kFlying);
  EXPECT_TRUE(effect->GetPhotos().empty());
  EXPECT_FALSE(effect->OnClick(true, hgeVector(120, 116)));
}

TEST_F(LocationPostEffectsTest, PhotoErrors) {
  auto screen = Build("item_at('a', 100)");
  struct Case {
    const char* extra;
    const char* error;
  };
  // Each names the key and the name the script gave.
  const std::vector<Case> cases = {
      {"{ full_screen_flash_spr = 'none' }",
       "src\\effects\\photo_location_post_effect(52):full_screen_flash_spr not set for photo "
       "effect. No sprite 'none'.\n"},
      {"{ photo_sprite = 'nope' }", "photo_sprite not set for photo effect. No sprite 'nope'.\n"},
      {"{ magic_particles = 'no_ptc' }",
       "can't find emitter by name: 'no_ptc' (magic_particles of the photo effect)\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.extra);
    auto effect = Photo(screen, c.extra);
    EXPECT_THAT(CrushWholeText([&] { effect->Update(0.02f); }), EndsWith(c.error));
  }
  // Every key is needed.
  auto effect = std::make_shared<PhotoLocationPostEffect>(screen);
  PushTable("photo_params()");
  lua_pushnil(L);
  lua_setfield(L, -2, "sound");
  EXPECT_THAT(CrushText([&] { effect->LoadParams(L); }), HasSubstr("Error param 'sound' is nil"));
  lua_pop(L, 1);
}

TEST_F(LocationPostEffectsTest, ToImageSwitchesTheListAfterItsDelay) {
  Run("image_mode = false");
  Run("loc_names = location { location_mode = 'names', search_items = { si('a') } }");
  auto screen = Make("loc_names");
  ASSERT_EQ(screen->GetListMode(), LocationScreen::kNamesMode);

  ToImageEffect none(screen, 0.0f);
  EXPECT_TRUE(none.Update(0.1f));
  EXPECT_EQ(screen->GetListMode(), LocationScreen::kNamesMode);

  ToImageEffect half(screen, 0.5f);
  EXPECT_FALSE(half.Update(0.25f));
  EXPECT_EQ(screen->GetListMode(), LocationScreen::kNamesMode);
  EXPECT_TRUE(half.Update(0.25f));
  EXPECT_EQ(screen->GetListMode(), LocationScreen::kImagesMode);
  EXPECT_FALSE(half.OnClick(true, hgeVector(0, 0)));

  // A location gone before the delay ran out is left alone.
  ToImageEffect orphan(screen, 0.5f);
  screen.reset();
  EXPECT_TRUE(orphan.Update(1.0f));
}

TEST_F(LocationPostEffectsTest, FunBoxEndsWithItsAnimation) {
  animation->SetMode(HGEANIM_FWD | HGEANIM_NOLOOP);
  FunBoxEffect effect("loc_fx");
  PushTable("{ id = 'box', animation = 'anim', position = {300, 200} }");
  effect.LoadParams(L);
  lua_pop(L, 1);
  EXPECT_EQ(effect.GetEntity().GetId(), "box");
  EXPECT_FALSE(effect.Update(0.05f));
  engine.ClearRecords();
  effect.Render();
  EXPECT_EQ(PictureQuads().size(), 1u);
  EXPECT_FALSE(effect.OnClick(true, hgeVector(300, 200)));
  bool finished = false;
  for (int i = 0; i < 20 && !finished; ++i) finished = effect.Update(0.05f);
  EXPECT_TRUE(finished);

  // A picture without an animation never ends by itself.
  FunBoxEffect still("loc_fx");
  PushTable("{ id = 'pic', sprite = 'pic' }");
  still.LoadParams(L);
  lua_pop(L, 1);
  EXPECT_FALSE(still.Update(10.0f));
}
