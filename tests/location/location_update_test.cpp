/*
 * Tests for the location screen's per-frame work: sending bandits out, the sliding search-item
 * panel, post effects, flying coins, bonus events and lists waking from rest. Each test builds
 * locations from Lua with Run, makes a screen with Make, and drives it through calls such as
 * UpdateBandits, OnFrame, Panel().Update and RenderLayer. It then checks item states or the quads
 * the engine recorded. Random values are queued on the engine before each update that draws them,
 * so each outcome is fixed. MarkerEffect is a post effect that counts its updates and renders and
 * draws one quad, so a test can see where post effects fall in the draw order. Drawn reads and
 * clears the quad record, so each call sees only the quads drawn since the one before.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>

#include "location/location_fixture.h"
#include "screens/location/location_post_effect.h"
#include "support/counting_transform.h"

using ::testing::ElementsAre;

namespace {

// Draws one marker quad at its x; finished after `life` updates (0: never).
class MarkerEffect : public ILocationPostEffect {
 public:
  // A life of 0 makes an effect that never reports finished; a positive life finishes on that
  // update, e.g. a life of 2 finishes on the second call.
  MarkerEffect(hgeSprite* sprite, float x, int life) : m_sprite(sprite), m_x(x), m_life(life) {}
  // Reports finished once the update count reaches m_life. The frame time is ignored, so only the
  // number of calls matters.
  bool Update(float) override {
    ++updates;
    return m_life != 0 && updates >= m_life;
  }
  void Render() override {
    ++renders;
    // Drawing at m_x + 8 puts the quad's left edge at m_x, since pictures start 8 left of their
    // position; a marker at 900 shows up in Drawn as 900.
    m_sprite->Render(m_x + 8.0f, 0.0f);
  }
  // Tests set taken to make the effect claim the click.
  bool OnClick(bool, const hgeVector&) override { return taken; }

  // Public so tests can read them directly. updates counts every call, including the one that
  // reports finished.
  int updates = 0;
  int renders = 0;
  bool taken = false;

 private:
  hgeSprite* m_sprite;
  float m_x;
  int m_life;
};

class LocationUpdateTest : public LocationTest {
 protected:
  // The left edges of the quads drawn since the last call; a picture at
  // (x, y) starts at x - 8 (its hot spot).
  std::vector<float> Drawn() {
    std::vector<float> lefts;
    // The first vertex of each quad is taken as its left edge.
    for (const hgeQuad& quad : engine.quads) lefts.push_back(quad.v[0].x);
    // Clearing here is what limits the next call to newly drawn quads.
    engine.ClearRecords();
    return lefts;
  }
};

}  // namespace

// The first bandit index drawn is used as it is. A draw equal to the last index sent is replaced:
// the expected lists show 2 then 2 giving 1, and 0 then 0 giving 1. With a single bandit the
// repeat is kept.
TEST_F(LocationUpdateTest, BanditsGoOutOneAtATimeWithoutRepeatingTheLastIndex) {
  Run(R"(
    loc_three = location { bandits = {
      { id = 'b0', sprite = 'pic', highlight = 'pic' },
      { id = 'b1', sprite = 'pic', highlight = 'pic' },
      { id = 'b2', sprite = 'pic', highlight = 'pic' } } }
    loc_one = location { bandits = { { id = 'solo', sprite = 'pic', highlight = 'pic' } } }
  )");
  struct Case {
    const char* location;
    std::vector<int> draws;
    std::vector<int> expected;
  };
  const Case cases[] = {
      // L = -1 at first; 2 again after 2 is the last index: 1; 0 again: 1.
      {"loc_three", {2, 2, 2, 0, 0}, {2, 1, 2, 0, 1}},
      {"loc_one", {0, 0, 0}, {0, 0, 0}},
  };
  for (const Case& c : cases) {
    // Resetting first makes each case start with no last index remembered from the case before.
    LocationScreen::ResetProgramWideCounters();
    auto screen = Make(c.location);
    const auto& bandits = screen->Items().Bandits();
    for (std::size_t k = 0; k < c.draws.size(); ++k) {
      // The two floats become the bandit's wait and visible times. The test expects 4000 and 2000
      // to give 4 and 2 seconds. The int picks the bandit's index.
      engine.QueueRandomFloats({4000.0f, 2000.0f});
      engine.QueueRandomInts({c.draws[k]});
      screen->UpdateBandits(0.0f);
      int out = -1;
      // Any bandit not idle counts as out, and a second one fails the check, so exactly one may be
      // out after each draw.
      for (std::size_t i = 0; i < bandits.size(); ++i) {
        if (bandits[i]->GetItemState() == Bandit::kIdle) continue;
        EXPECT_EQ(out, -1) << "two bandits out";
        out = static_cast<int>(i);
      }
      EXPECT_EQ(out, c.expected[k]) << c.location << " draw " << k;
      if (out < 0) continue;
      const Bandit& bandit = *bandits[static_cast<std::size_t>(out)];
      EXPECT_FLOAT_EQ(bandit.GetWaitTime(), 4.0f);
      EXPECT_FLOAT_EQ(bandit.GetVisibleTime(), 2.0f);
      EXPECT_FLOAT_EQ(bandit.GetAppearTime(), 0.5f);
      // While one is out no other goes: nothing is drawn for it.
      screen->UpdateBandits(0.0f);
      // Setting it back to idle lets the next iteration send one again, while the remembered last
      // index carries over.
      bandits[static_cast<std::size_t>(out)]->SetState(Bandit::kIdle);
    }
  }
}

TEST_F(LocationUpdateTest, DisabledBanditsKeepPlayingButNoneIsSent) {
  Run(R"(loc_b = location { bandits = { { id = 'b0', sprite = 'pic', highlight = 'pic' },
                                        { id = 'b1', sprite = 'pic', highlight = 'pic' } } })");
  auto screen = Make("loc_b");
  // Disabled, the update sends no bandit out, but one already waiting keeps counting its timer.
  screen->EnableBandits(false);
  screen->UpdateBandits(0.1f);
  EXPECT_EQ(screen->Items().Bandits()[0]->GetItemState(), Bandit::kIdle);
  EXPECT_EQ(screen->Items().Bandits()[1]->GetItemState(), Bandit::kIdle);

  // A bandit forced into waiting with a wait of 1 second still advances its timer by the 0.4 s
  // update.
  screen->Items().Bandits()[1]->SetState(Bandit::kWaiting);
  screen->Items().Bandits()[1]->SetWaitTime(1.0f);
  screen->UpdateBandits(0.4f);
  EXPECT_GT(screen->Items().Bandits()[1]->GetTimer(), 0.0f);
  // Out while disabled, it is drawn opaque white.
  screen->Items().Bandits()[1]->SetState(Bandit::kVisible);
  // The half-transparent red set here is expected to be replaced by opaque white on the last quad
  // drawn.
  screen->Items().Bandits()[1]->SetColor(0x80FF0000);
  // Clearing first leaves only this render's quads in the record.
  engine.ClearRecords();
  screen->RenderLayer("scene");
  ASSERT_FALSE(engine.quads.empty());
  EXPECT_EQ(engine.quads.back().v[0].col, 0xFFFFFFFFu);
}

TEST_F(LocationUpdateTest, AFoundItemLeavesTheImagePanelAndTheNextWaitingOneIsShown) {
  Run(R"(
    added = {}
    function on_added(screen, id, finishing) added[#added + 1] = screen .. '|' .. id .. '|' .. tostring(finishing) end
    local common = { peace_particles = 'spark', peace_effect_start = 'pick',
      peace_effect_finish = 'drop', search_item_particles = 'spark',
      search_item_on_screen_position = {100, 600, 570, 70}, search_item_free_space = {10, 0},
      search_item_time_to_shift = 0.5, search_item_render_count = 2 }
    local function list()
      return { si('a', { sprite = 'w100' }), si('b', { sprite = 'w80' }), si('c', { sprite = 'w60' }) }
    end
    loc_images = location { search_items_common_data = common, search_items = list(),
                            on_search_added_on_panel = on_added }
    loc_names = location { search_items_common_data = common, search_items = list(),
                           location_mode = 'names' }
  )");
  // Set before Make, so the screen is built while the global is false.
  Run("image_mode = false");
  auto screen = Make("loc_images");
  const auto items = screen->Items().SearchItems();
  ASSERT_EQ(items.size(), 3u);
  // With a render count of 2, only the first two items are placed on the panel and c starts out
  // waiting.
  EXPECT_FLOAT_EQ(items[1]->GetPosition().x, 210.0f);
  EXPECT_EQ(items[2]->GetItemState(), SearchItem::kWaiting);

  items[0]->SetState(SearchItem::kComplete);
  // Completing a and updating for half of search_item_time_to_shift starts the slide without yet
  // removing a, so the list still holds 3 items.
  screen->Panel().Update(0.25f, false);
  // Half the time to shift: b's left edge is half of a's width after a's.
  EXPECT_FLOAT_EQ(items[1]->GetPosition().x - 40.0f, 100.0f - 50.0f + 50.0f);
  EXPECT_FLOAT_EQ(items[2]->GetPosition().x, 290.0f - 70.0f);
  EXPECT_EQ(screen->Items().SearchItems().size(), 3u);

  // A second 0.25 s update completes the 0.5 s shift. a leaves the list and the draw list, and b's
  // left edge ends at a's former left edge of 50.
  screen->Panel().Update(0.25f, false);
  EXPECT_THAT(Ids(screen->Items().SearchItems()), ElementsAre("b", "c"));
  EXPECT_FLOAT_EQ(items[1]->GetPosition().x - 40.0f, 100.0f - 50.0f);
  for (const auto& entity : screen->Items().GetDrawList()) {
    EXPECT_NE(entity->GetId(), "a");
    EXPECT_NE(entity->GetId(), "p_a");
  }
  // Two left, the render count: the waiting one is shown and announced once.
  EXPECT_EQ(items[2]->GetItemState(), SearchItem::kInPlay);
  // on_added pushed one "screen|id|finishing" string per call. Exactly one, for c with finishing
  // false, is expected.
  Run("n_added = #added first_added = added[1]");
  lua_getglobal(L, "n_added");
  EXPECT_EQ(lua_tointeger(L, -1), 1);
  lua_getglobal(L, "first_added");
  EXPECT_STREQ(lua_tostring(L, -1), "loc_images|c|false");
  lua_pop(L, 2);

  // The caption list does not slide.
  auto names = Make("loc_names");
  const auto captions = names->Items().SearchItems();
  std::vector<float> before;
  for (const auto& item : captions) before.push_back(item->GetPosition().x);
  captions[0]->SetState(SearchItem::kComplete);
  names->Panel().Update(1.0f, false);
  EXPECT_EQ(names->Items().SearchItems().size(), 3u);
  for (std::size_t i = 0; i < captions.size(); ++i)
    EXPECT_FLOAT_EQ(captions[i]->GetPosition().x, before[i]);
}

// Each coin's picture has its hot spot at 8, so coins at 100 and 300 draw from 92 and 292. Layers
// come in order, then the post effect.
TEST_F(LocationUpdateTest, FlyingItemsAreDrawnAfterThePostEffectAndAgainOverThePanels) {
  Run(R"(loc_r = location { coins = {
      { id = 'low', sprite = 'pic', enable = true, position = {100, 100}, layer = 1 },
      { id = 'high', sprite = 'pic', enable = true, position = {300, 100}, layer = 5 } } })");
  auto screen = Make("loc_r");
  auto effect = std::make_shared<MarkerEffect>(sprite.get(), 900.0f, 0);
  screen->AddPostEffect(effect);
  // Discards quads drawn while the screen was made.
  Drawn();
  screen->RenderLayer("scene");
  EXPECT_THAT(Drawn(), ElementsAre(92.0f, 292.0f, 900.0f));
  // At rest the items layer draws nothing.
  screen->RenderLayer("items");
  EXPECT_THAT(Drawn(), ElementsAre());

  // Clicked, the low coin flies on layer 128 (its flight picture has no hot spot).
  engine.SetMousePos(101.0f, 101.0f);
  // The click at (101, 101) falls on the low coin at (100, 100) and starts its flight.
  ASSERT_TRUE(screen->Items().Coins()[0]->OnClick(101.0f, 101.0f, 1));
  // Re-sorting is needed after the coin's layer changes to 128, or it would still draw in its old
  // place.
  screen->Items().SortDrawList();
  Drawn();
  screen->RenderLayer("scene");
  // The flying coin draws at the mouse position, after the post effect in the scene and once more
  // in the items layer.
  EXPECT_THAT(Drawn(), ElementsAre(292.0f, 900.0f, 101.0f));
  screen->RenderLayer("items");
  EXPECT_THAT(Drawn(), ElementsAre(101.0f));
}

TEST_F(LocationUpdateTest, PostEffectsRunOneAtATimeInOrder) {
  Run("loc_e = location {}");
  auto screen = Make("loc_e");
  // first finishes on its second update and second on its first, so the queue order is visible in
  // the counts.
  auto first = std::make_shared<MarkerEffect>(sprite.get(), 0.0f, 2);
  auto second = std::make_shared<MarkerEffect>(sprite.get(), 0.0f, 1);
  screen->AddPostEffect(first);
  screen->AddPostEffect(second);
  // Only the head of the queue is updated each frame; second waits with 0 updates.
  screen->OnFrame(0.1f);
  EXPECT_EQ(first->updates, 1);
  EXPECT_EQ(second->updates, 0);
  // first finishes here and is removed. second is not updated in the same frame, so it still shows
  // 0 updates.
  screen->OnFrame(0.1f);
  EXPECT_EQ(screen->PostEffects().size(), 1u);
  EXPECT_EQ(second->updates, 0);
  // Finished on its first update, it is never drawn.
  screen->OnFrame(0.1f);
  EXPECT_TRUE(screen->PostEffects().empty());
  screen->RenderLayer("scene");
  EXPECT_EQ(second->renders, 0);
}

TEST_F(LocationUpdateTest, LeavingFinishesEveryFlightEvenWithAZeroFrameTime) {
  Run(R"(loc_f = location { coins = {
      { id = 'c', sprite = 'pic', enable = true, position = {100, 100} } } })");
  auto screen = Make("loc_f");
  ASSERT_TRUE(screen->Items().Coins()[0]->OnClick(101.0f, 101.0f, 1));
  // An effect that never reports finished cannot hold the screen either.
  auto stuck = std::make_shared<MarkerEffect>(sprite.get(), 0.0f, 0);
  screen->AddPostEffect(stuck);
  // A zero frame time still lands the clicked coin as done, and the effect that never finishes is
  // dropped. The coin's landing event is sent on the way.
  screen->FinishPendingAnimations(0.0f);
  EXPECT_EQ(screen->Items().Coins()[0]->GetItemState(), SlotItem::kDone);
  EXPECT_TRUE(screen->PostEffects().empty());
  EXPECT_THAT(events.events, testing::Contains("COIN_LANDED c"));
}

TEST_F(LocationUpdateTest, BonusEventsReachTheBonusItems) {
  Run(R"(
    got = 0
    function bonus_event(id) got = got + 1 return 2 end
    loc_bonus = location { bonus_items = { { id = 'bonus', sprite = 'pic', on_event = 'bonus_event',
                                          handler = 'bonus_event' } } }
  )");
  auto screen = Make("loc_bonus");
  // Resetting after Make means only the two events below are counted.
  Run("got = 0");
  screen->OnEvent(Event("UPDATE_BONUS_ITEMS_EVENT", "", 0));
  // Only UPDATE_BONUS_ITEMS_EVENT reaches the item's handler, so got ends at 1.
  screen->OnEvent(Event("SOMETHING_ELSE", "", 0));
  lua_getglobal(L, "got");
  EXPECT_EQ(lua_tointeger(L, -1), 1);
  lua_pop(L, 1);
}

TEST_F(LocationUpdateTest, ListsAtRestWakeForEveryChangeThatGivesAnItemWork) {
  Run(R"(loc_rest = location { search_items = { si('a'), si('b') },
      coins = { { id = 'c', sprite = 'pic', enable = true, position = {100, 100} } } })");
  // The first piece of the first search item, used by the transform and blink cases.
  const auto piece = [](LocationScreen& s) { return s.Items().SearchItems()[0]->GetPieces()[0]; };
  auto transform = std::make_shared<CountingTransform>();
  // before runs ahead of the three idle frames, stir makes the change under test, and done polls
  // for the item having done its work.
  const struct {
    const char* what;
    std::function<void(LocationScreen&)> before;  // before the lists come to rest
    std::function<void(LocationScreen&)> stir;
    std::function<bool(LocationScreen&)> done;
  } cases[] = {
      {"a coin clicked", [](LocationScreen&) {},
       [](LocationScreen& s) { ASSERT_TRUE(s.Items().Coins()[0]->OnClick(101.0f, 101.0f, 1)); },
       [](LocationScreen& s) { return s.Items().Coins()[0]->GetItemState() >= SlotItem::kLanded; }},
      {"a transform given to a piece", [](LocationScreen&) {},
       [&](LocationScreen& s) { piece(s)->AddTransform(transform); },
       [&](LocationScreen&) { return transform->updates > 0; }},
      {"a piece with a transform shown again",
       [&](LocationScreen& s) {
         // The transform is given while the piece is hidden. The check after the idle frames then
         // requires that a hidden piece's transform is not updated.
         piece(s)->AddTransform(transform);
         piece(s)->SetHidden(true);
       },
       [&](LocationScreen& s) { piece(s)->SetHidden(false); },
       [&](LocationScreen&) { return transform->updates > 0; }},
      {"a piece blinking", [](LocationScreen&) {},
       [&](LocationScreen& s) { piece(s)->StartBlink(); },
       [&](LocationScreen& s) { return !piece(s)->IsBlinking(); }},
      {"an entry found", [](LocationScreen&) {},
       [](LocationScreen& s) { s.Items().SearchItems()[0]->SetState(SearchItem::kComplete); },
       [](LocationScreen& s) { return s.Items().SearchItems().size() == 1; }},
  };
  for (const auto& c : cases) {
    // The lambdas capture transform by reference, so replacing it here gives every case a fresh
    // counter at 0.
    transform = std::make_shared<CountingTransform>();
    auto screen = Make("loc_rest");
    c.before(*screen);
    // Three frames with nothing to do let the lists come to rest before the change is made.
    for (int i = 0; i < 3; ++i) screen->OnFrame(1.0f / 60.0f);
    EXPECT_EQ(transform->updates, 0) << c.what;
    c.stir(*screen);
    bool done = false;
    // Up to 600 frames of 1/60 s, ten seconds of game time, are allowed for the work to happen.
    // The loop stops at the first frame where done holds.
    for (int i = 0; i < 600 && !done; ++i) {
      screen->OnFrame(1.0f / 60.0f);
      done = c.done(*screen);
    }
    EXPECT_TRUE(done) << c.what;
  }
}
