// The location keeps the drawing of its draw list and of the search items
// panel between frames and replays it while nothing kept reports a change.
// After every kind of change, each frame must draw exactly what a walk that
// asks every item to draw itself would.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <vector>

#include "location/location_fixture.h"
#include "support/counting_transform.h"

namespace {

// Compares the drawing a location screen kept, as recorded by the engine, with a fresh draw of
// every item.
class LocationKeptDrawingTest : public LocationTest {
 protected:
  // Both passes of a frame as the screen draws them.
  std::vector<hgeQuad> Frame(LocationScreen& screen) {
    // Clears the record so the returned quads belong to this frame alone, and clears it again
    // after copying so the next call starts empty.
    engine.ClearRecords();
    screen.OnFrame(1.0f / 60.0f);
    screen.RenderLayer("scene");
    screen.RenderLayer("items");
    std::vector<hgeQuad> quads = engine.quads;
    engine.ClearRecords();
    return quads;
  }
  // The same passes, every item asked to draw itself.
  std::vector<hgeQuad> Walked(LocationScreen& screen) {
    // Must draw in the same order as the screen's two passes, since Same compares quads one by
    // one. Draw-list entities below the top layer go first, then top-layer ones, then enabled
    // search items, then top-layer entities again.
    engine.ClearRecords();
    for (const auto& entity : screen.Items().GetDrawList())
      if (entity->GetLayer() != Entity::kTopLayer) entity->Render();
    for (const auto& entity : screen.Items().GetDrawList())
      if (entity->GetLayer() == Entity::kTopLayer) entity->Render();
    for (const auto& item : screen.Items().SearchItems())
      if (item->IsEnabled()) item->Render();
    for (const auto& entity : screen.Items().GetDrawList())
      if (entity->GetLayer() == Entity::kTopLayer) entity->Render();
    std::vector<hgeQuad> quads = engine.quads;
    engine.ClearRecords();
    return quads;
  }
  // Compares the quads byte by byte, so colours, texture coordinates and order must all match. The
  // empty check keeps memcmp away from the data pointers of empty vectors.
  static bool Same(const std::vector<hgeQuad>& a, const std::vector<hgeQuad>& b) {
    return a.size() == b.size() &&
           (a.empty() || std::memcmp(a.data(), b.data(), a.size() * sizeof(hgeQuad)) == 0);
  }
};

}  // namespace

TEST_F(LocationKeptDrawingTest, EveryFrameDrawsWhatAWalkOfEveryItemDraws) {
  Run(R"(loc_kept = location {
      search_items = { si('a', { sprite = 'w100', price = 10 }), si('b', { sprite = 'w80' }),
                       si('c', { sprite = 'w60' }) },
      coins = { { id = 'c1', sprite = 'pic', enable = true, position = {100, 100}, layer = 1 },
                { id = 'c2', sprite = 'pic', enable = true, position = {300, 100}, layer = 2 } },
      marks = { { id = 'm1', sprite = 'pic', enable = true, position = {500, 100} } },
      usable_items = { { id = 'u', position = {200, 300}, front_anim = 'anim',
                         highlight = 'pic' } } })");
  using Change = std::function<void(LocationScreen&)>;
  // Both return the same piece or coin on each call, so a change and a later Frame inside one case
  // act on one object.
  const auto piece = [](LocationScreen& s) { return s.Items().SearchItems()[0]->GetPieces()[0]; };
  const auto coin = [](LocationScreen& s) { return s.Items().Coins()[0]; };
  const struct {
    const char* what;
    Change change;
  } cases[] = {
      {"nothing", [](LocationScreen&) {}},
      {"a piece moved", [&](LocationScreen& s) { piece(s)->SetPosition(40.0f, 60.0f); }},
      {"a coin's colour", [&](LocationScreen& s) { coin(s)->SetColor(0x80FF0000); }},
      {"an entry scaled and turned",
       [](LocationScreen& s) {
         s.Items().SearchItems()[1]->SetScale(2.0f, 2.0f);
         s.Items().SearchItems()[1]->SetRotation(0.5f);
       }},
      {"a piece hidden", [&](LocationScreen& s) { piece(s)->SetHidden(true); }},
      {"a piece hidden and shown",
       [&](LocationScreen& s) {
         // The frame between hiding and showing lets the kept drawing record the hidden state, so
         // the check covers a change back.
         piece(s)->SetHidden(true);
         Frame(s);
         piece(s)->SetHidden(false);
       }},
      {"a coin's picture changed in place",
       [&](LocationScreen& s) { coin(s)->GetSprite()->SetTextureRect(0, 0, 4, 4); }},
      {"a coin's flip", [&](LocationScreen& s) { coin(s)->SetFlip(true, false, false); }},
      {"a coin done", [&](LocationScreen& s) { coin(s)->SetState(SlotItem::kDone); }},
      {"a mark's slot", [](LocationScreen& s) { s.Items().Marks()[0]->SetIndex(3); }},
      {"the class-wide mark panel changed in place",
       [](LocationScreen&) { MarkItem::GetCommonData()->notFoundSprite->SetColor(0xFF00FF00); }},
      {"an entry found",
       [](LocationScreen& s) { s.Items().SearchItems()[0]->SetState(SearchItem::kComplete); }},
      {"an entry disabled", [](LocationScreen& s) { s.Items().SearchItems()[2]->SetEnabled(false); }},
      {"an entry in caption mode",
       [](LocationScreen& s) { s.Items().SearchItems()[1]->SetDisplayMode(SearchItem::kCaptionMode); }},
      {"a coin on the top layer", [&](LocationScreen& s) { coin(s)->SetLayer(Entity::kTopLayer); }},
      {"layers changed and sorted",
       [&](LocationScreen& s) {
         coin(s)->SetLayer(9);
         s.Items().SortDrawList();
       }},
      {"a piece with a transform",
       [&](LocationScreen& s) { piece(s)->AddTransform(std::make_shared<CountingTransform>()); }},
      {"a piece with a stroke under the mouse",
       [&](LocationScreen& s) {
         // The mouse at (1, 1) is over the piece, so the stroke can draw.
         piece(s)->SetStrokeSprite(sprite.get());
         engine.SetMousePos(1.0f, 1.0f);
       }},
      {"a piece clicked",
       [&](LocationScreen& s) { ASSERT_TRUE(piece(s)->OnClick(1.0f, 1.0f, 1)); }},
      {"a coin clicked",
       [&](LocationScreen& s) { ASSERT_TRUE(coin(s)->OnClick(101.0f, 101.0f, 1)); }},
  };
  // Each case starts with a new screen and renders three frames first, so its change is made
  // against drawing that is already kept. It then checks three frames after the change, including
  // ones replayed with no further change.
  for (const auto& c : cases) {
    auto screen = Make("loc_kept");
    for (int i = 0; i < 3; ++i) Frame(*screen);
    c.change(*screen);
    for (int i = 0; i < 3; ++i) {
      const std::vector<hgeQuad> drawn = Frame(*screen);
      EXPECT_TRUE(Same(drawn, Walked(*screen))) << c.what << ", frame " << i;
    }
  }
}
