// The location's walks pass by pieces and coins that say they are idle. An
// item wrongly idle would freeze (a blink that never ends, a flight that never
// lands), so every way of having work must keep it out of the idle set, and an
// idle item's update must change nothing.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>

#include "items/item_fixture.h"
#include "support/counting_transform.h"

namespace {

// Captures what an Update could visibly change on a piece or coin. The idle cases take one before
// and one after five frames, so equality means the update left these fields alone.
struct Snapshot {
  int state;
  hgeVector at;
  bool blinking;
  int strategy;
  bool operator==(const Snapshot& o) const {
    return state == o.state && at == o.at && blinking == o.blinking && strategy == o.strategy;
  }
};

// One template serves both Piece and CoinItem through the same getters. The caller supplies the
// blinking flag, and the coin test always passes false.
template <class T>
Snapshot Take(T& item, bool blinking) {
  return {item.GetItemState(), item.GetPosition(), blinking, item.GetStrategyType()};
}

TEST_F(ItemTest, APieceIsIdleOnlyWhileItsUpdateWouldDoNothing) {
  LoadSearchCommonData();
  // Each case gets a freshly built item, so the work one setup creates cannot leak into the next
  // case.
  const struct {
    const char* what;
    std::function<void(Piece&)> setup;
    bool idle;
  } cases[] = {
      {"clickable", [](Piece&) {}, true},
      {"waiting", [](Piece& p) { p.SetItemState(Piece::kWaiting); }, true},
      {"halted", [](Piece& p) { p.SetItemState(Piece::kHalted); }, true},
      {"blinking", [](Piece& p) { p.StartBlink(); }, false},
      {"flying", [](Piece& p) { ASSERT_TRUE(Click(p)); }, false},
      {"arrived", [](Piece& p) { p.SetItemState(Piece::kArrived); }, false},
      {"done follows its entry", [](Piece& p) { p.SetItemState(Piece::kDone); }, false},
      {"with a transform", [](Piece& p) { p.AddTransform(std::make_shared<CountingTransform>()); },
       false},
      {"a transform just finished", [](Piece& p) { p.SetTransformFinished(); }, false},
      {"playing an animation", [this](Piece& p) { p.SetAnimation(animation.get()); }, false},
      {"hidden with a transform",
       [](Piece& p) {
         // A hidden piece is expected to count as idle even with a transform attached.
         p.AddTransform(std::make_shared<CountingTransform>());
         p.SetHidden(true);
       },
       true},
  };
  for (const auto& c : cases) {
    auto item = MakeSearchItem("cup", {{100, 100}});
    Piece& piece = *item->GetPieces()[0];
    // Read before setup so that every case that gives the piece work can be shown to have bumped
    // the counter.
    const std::uint32_t stirs = Entity::Stirs();
    c.setup(piece);
    EXPECT_EQ(piece.IsIdle(), c.idle) << c.what;
    // The location passes resting lists by until a stir: work must stir.
    if (!piece.IsIdle()) {
      EXPECT_NE(Entity::Stirs(), stirs) << c.what;
      continue;
    }
    // Only idle pieces reach this point. Five updates of 1/60 s must leave their snapshot
    // unchanged.
    const Snapshot before = Take(piece, piece.IsBlinking());
    for (int i = 0; i < 5; ++i) piece.Update(1.0f / 60.0f);
    EXPECT_TRUE(Take(piece, piece.IsBlinking()) == before) << c.what;
  }
}

TEST_F(ItemTest, ABlinkingPieceRunsThroughTheSearchItemsWalkAndGoesIdleWhenTheBlinkEnds) {
  LoadSearchCommonData();
  auto item = MakeSearchItem("cup", {{100, 100}});
  Piece& piece = *item->GetPieces()[0];
  piece.StartBlink();
  // Enough frames for the whole blink plus two spare; a blink time of 0.5 s would give 32 frames.
  // Rendering is off, so only the item's own Update walk drives the piece.
  Frames(*item, static_cast<int>(Piece::kBlinkTime * 60.0f) + 2, false);
  EXPECT_FALSE(piece.IsBlinking());
  EXPECT_TRUE(piece.IsIdle());
}

TEST_F(ItemTest, AnEntryIsIdleWhileAllItsPiecesAreAndNoStrikeBurstRuns) {
  LoadSearchCommonData(
      ", search_item_on_screen_position_caption_mode_strike_particles = "
      "'spark'");
  auto item = MakeSearchItem("cup", {{100, 100}, {100, 300}});
  // Both pieces rest here, so the entry is idle; one blinking piece is then enough to make it
  // busy.
  EXPECT_TRUE(item->IsIdle());
  item->GetPieces()[1]->StartBlink();
  EXPECT_FALSE(item->IsIdle());

  // Driven as the location drives it, passed by while idle: the caption
  // entry still completes, strikes out and leaves.
  auto caption = MakeSearchItem("jug", {{100, 100}});
  // In caption mode, with strike particles loaded, completing the entry starts its strike burst.
  caption->SetDisplayMode(SearchItem::kCaptionMode);
  ASSERT_TRUE(Click(*caption->GetPieces()[0]));
  EXPECT_FALSE(caption->IsIdle());
  bool finished = false;
  bool idleWhileStriking = false;
  // At most 400 frames. Like the location, the loop updates the entry only while it reports work,
  // but it draws the entry and its piece every frame.
  for (int i = 0; i < 400 && !finished; ++i) {
    // Flags any frame where the entry is complete yet says it is idle, which would leave its
    // strike burst frozen.
    if (caption->GetItemState() == SearchItem::kComplete && caption->IsIdle())
      idleWhileStriking = true;
    if (!caption->IsIdle()) finished = caption->Update(1.0f / 60.0f);
    caption->Render();
    caption->GetPieces()[0]->Render();
  }
  EXPECT_TRUE(finished);
  EXPECT_FALSE(idleWhileStriking);
  // After the strike the entry reaches kGone, and only then does it count as idle.
  EXPECT_EQ(caption->GetItemState(), SearchItem::kGone);
  EXPECT_TRUE(caption->IsIdle());
}

TEST_F(ItemTest, ACoinIsIdleOnlyUntouchedOrDoneAndStill) {
  // CoinItem::LoadCommonData reads this table from the top of the Lua stack; the pop that follows
  // keeps the stack balanced.
  PushTable(
      "{ particle_system = 'glow_loop', destenation_position = { {10, "
      "10}, {20, 20} }, "
      "coin_fly_animation = 'anim', moving_speed = 400, "
      "fire_event_on_coin_finish_move = 'COIN_LANDED', "
      "fire_event_on_coin_clicked = 'COIN_CLICKED' }");
  CoinItem::LoadCommonData(L);
  lua_pop(L, 1);
  const struct {
    const char* what;
    std::function<void(CoinItem&)> setup;
    bool idle;
  } cases[] = {
      {"untouched", [](CoinItem&) {}, true},
      {"done", [](CoinItem& c) { c.SetState(SlotItem::kDone); }, true},
      {"flying", [](CoinItem& c) { ASSERT_TRUE(Click(c)); }, false},
      {"landed", [](CoinItem& c) { c.SetItemState(SlotItem::kLanded); }, false},
      {"with a transform",
       [](CoinItem& c) { c.AddTransform(std::make_shared<CountingTransform>()); }, false},
  };
  for (const auto& c : cases) {
    auto coin = std::make_shared<CoinItem>();
    coin->SetId("coin");
    coin->SetIndex(1);
    coin->SetSprite(sprite.get());
    coin->SetPosition(100, 100);
    // Put in the location's coin list, which the stub's AreAllCoinsFound walks.
    location->coins.push_back(coin);
    const std::uint32_t stirs = Entity::Stirs();
    c.setup(*coin);
    EXPECT_EQ(coin->IsIdle(), c.idle) << c.what;
    if (!coin->IsIdle()) {
      EXPECT_NE(Entity::Stirs(), stirs) << c.what;
      continue;
    }
    // Coins pass false for blinking, so the snapshot compares only state, position and strategy
    // across five frames.
    const Snapshot before = Take(*coin, false);
    for (int i = 0; i < 5; ++i) coin->Update(1.0f / 60.0f);
    EXPECT_TRUE(Take(*coin, false) == before) << c.what;
  }
}

}  // namespace
