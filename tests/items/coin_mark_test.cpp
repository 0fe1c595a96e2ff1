/*
 * Tests CoinItem and MarkItem, panel slot items that fly to a slot from a class-wide list of
 * destinations. A click records the item, fires events and starts its flight. Landing fires a
 * finish event, and once the item's burst is over the location gets a notice. The common data must
 * be loaded from a table before any item is built; without it the constructors crush. Items are
 * added to the location's coin or mark list so that the all-found record can see every item of
 * their kind.
 */
#include <gtest/gtest.h>

#include "items/item_fixture.h"

namespace {

// The three destinations give the slot cycle tested below, and the speed of 400 px/s sets the
// flight time.
const char* kCoinTable =
    "{ particle_system = 'glow_loop', destenation_position = { {10, 10}, {20, 20}, {30, 30} }, "
    "coin_fly_animation = 'anim', moving_speed = 400, "
    "fire_event_on_coin_finish_move = 'COIN_LANDED', fire_event_on_coin_clicked = 'COIN_CLICKED' }";

// A single destination, so every mark shares one slot.
const char* kMarkTable =
    "{ particle_system = 'spark', destenation_position = { {700, 10} }, "
    "mark_fly_animation = 'anim', on_panel_found_spr = 'pic', on_panel_not_found_spr = 'pic', "
    "fire_event_on_mark_finish_move = 'MARK_LANDED', fire_event_on_mark_clicked = 'MARK_CLICKED' }";

class CoinTest : public ItemTest {
 protected:
  void LoadCoins(const char* table = kCoinTable) {
    PushTable(table);
    CoinItem::LoadCommonData(L);
    lua_pop(L, 1);
  }
  std::shared_ptr<CoinItem> AddCoin(const std::string& id, int index, float x, float y) {
    auto coin = std::make_shared<CoinItem>();
    coin->SetId(id);
    coin->SetIndex(index);
    coin->SetSprite(sprite.get());
    coin->SetPosition(x, y);
    location->coins.push_back(coin);
    return coin;
  }
  // Reads g_user_data[key] and pops both values. An absent field reads as 0, because lua_tonumber
  // gives 0 for nil.
  int Counter(const char* key) {
    lua_getglobal(L, "g_user_data");
    lua_getfield(L, -1, key);
    const int value = static_cast<int>(lua_tonumber(L, -1));
    lua_pop(L, 2);
    return value;
  }
};

// Index n takes destinations[n % 3]: 1 gives (20, 20), 2 gives (30, 30), 3 wraps to (10, 10) and 4
// gives (20, 20) again.
TEST_F(CoinTest, TheCoinAtListPositionNTakesSlotNModTheSlotCount) {
  LoadCoins();
  const hgeVector expected[] = {{20, 20}, {30, 30}, {10, 10}, {20, 20}};
  for (int n = 1; n <= 4; ++n) {
    CoinItem coin;
    coin.SetIndex(n);
    EXPECT_EQ(coin.GetDestination(), expected[n - 1]) << n;
  }
}

// Coin b does not count toward coins_founded and calls its own Lua click handler. Both coins are
// in the location's list, so clicking the second one also writes all_coins_founded.
TEST_F(CoinTest, EveryClickIsRecordedTheLastAlsoAsAllFoundBeforeItLands) {
  LoadCoins();
  auto a = AddCoin("coin_a", 1, 100, 100);
  auto b = AddCoin("coin_b", 2, 300, 100);
  b->SetCounting(false);
  Run("function on_coin(id, x, y) note('coin|' .. id .. '|' .. x .. '|' .. y) end");
  b->SetClickHandler("on_coin");

  ASSERT_TRUE(a->OnClick(110, 110, 1));
  EXPECT_EQ(a->GetCoinState(), SlotItem::kFlying);
  // The flight starts at the click point.
  EXPECT_EQ(a->GetPosition(), hgeVector(110, 110));
  // Layer 128 is set when the flight starts, along with the flight particles.
  EXPECT_EQ(a->GetLayer(), 128);
  EXPECT_TRUE(a->GetFlightParticles().IsInitialized());
  EXPECT_EQ(Log(), std::vector<std::string>{"loc_a|founded_coins|coin_a|"});
  ASSERT_TRUE(b->OnClick(310, 110, 1));
  EXPECT_EQ(Log(), (std::vector<std::string>{"loc_a|founded_coins|coin_a|", "coin|coin_b|310|110",
                                             "loc_a|founded_coins|coin_b|",
                                             "loc_a|all_coins_founded||true"}));
  EXPECT_EQ(b->GetCoinState(), SlotItem::kFlying);
  // Only the counting coin added to the counter; both announced the click.
  EXPECT_EQ(Counter("coins_founded"), 1);
  EXPECT_EQ(events.events,
            (std::vector<std::string>{"CHANGE_USER_PROPERTY coins_founded", "COIN_CLICKED coin_a",
                                      "COIN_CLICKED coin_b"}));
  // A flying coin takes no click.
  EXPECT_FALSE(a->OnClick(a->GetPosition().x, a->GetPosition().y, 1));
}

// From the click point (110, 110) to slot (20, 20) is about 127 px, or roughly 0.32 s at 400 px/s,
// which takes about 19 frames at 60 fps. The 25-frame cap leaves room to spare.
TEST_F(CoinTest, ALandedCoinShowsFoundOnItsSlotAndTellsTheLocationOnceItsBurstIsOver) {
  LoadCoins();
  auto coin = AddCoin("coin_a", 1, 100, 100);
  ASSERT_TRUE(coin->OnClick(110, 110, 1));
  // 127 px at 400 px/s.
  for (int i = 0; i < 25 && coin->GetCoinState() == SlotItem::kFlying; ++i) {
    coin->Update(1.0f / 60.0f);
    coin->Render();
  }
  // On landing the coin clears its strategy and fires COIN_LANDED. The location notice waits until
  // the burst is over, after which the flight particles are released.
  EXPECT_EQ(coin->GetCoinState(), SlotItem::kLanded);
  EXPECT_EQ(coin->GetStrategyType(), Entity::kNone);
  EXPECT_EQ(events.events.back(), "COIN_LANDED coin_a");
  EXPECT_TRUE(location->notices.empty());
  Frames(*coin, 120);
  EXPECT_EQ(coin->GetCoinState(), SlotItem::kDone);
  EXPECT_FALSE(coin->GetFlightParticles().IsInitialized());
  EXPECT_EQ(location->notices, std::vector<std::string>{"coin_a coin"});
}

// Collect starts the flight from the coin's own position. It writes no record and leaves the
// counter untouched, but still fires the click event.
TEST_F(CoinTest, ACollectedCoinFliesFromWhereItLiesWithoutRecordOrCounter) {
  LoadCoins();
  auto coin = AddCoin("star", 1, 100, 100);
  coin->Collect();
  EXPECT_EQ(coin->GetCoinState(), SlotItem::kFlying);
  EXPECT_EQ(coin->GetPosition(), hgeVector(100, 100));
  EXPECT_TRUE(Log().empty());
  EXPECT_EQ(Counter("coins_founded"), 0);
  EXPECT_EQ(events.events, std::vector<std::string>{"COIN_CLICKED star"});
}

// Setting kDone directly, as a restore would, leaves the coin with no strategy, and the coin
// refuses clicks.
TEST_F(CoinTest, ARestoredCoinIsDoneAndDrawsNothingButItsSlot) {
  LoadCoins();
  auto coin = AddCoin("coin_a", 1, 100, 100);
  coin->SetState(SlotItem::kDone);
  EXPECT_EQ(coin->GetStrategyType(), Entity::kNone);
  EXPECT_FALSE(coin->OnClick(110, 110, 1));
}

// With a panel item held, each of the three refuses the click. Their states are unchanged, and no
// record or event is written.
TEST_F(CoinTest, AHeldPanelItemBlocksCoinsMarksAndPieces) {
  LoadCoins();
  PushTable(kMarkTable);
  MarkItem::LoadCommonData(L);
  lua_pop(L, 1);
  LoadSearchCommonData();
  auto coin = AddCoin("coin_a", 1, 100, 100);
  auto mark = std::make_shared<MarkItem>();
  mark->SetSprite(sprite.get());
  mark->SetPosition(300, 300);
  auto item = MakeSearchItem("cup", {{500, 500}});
  Hold("InteractiveItem", "key");
  EXPECT_FALSE(Click(*coin));
  EXPECT_FALSE(Click(*mark));
  EXPECT_FALSE(Click(*item->GetPieces()[0]));
  EXPECT_EQ(coin->GetCoinState(), 0);
  EXPECT_EQ(mark->GetItemState(), 0);
  EXPECT_EQ(item->GetPieces()[0]->GetItemState(), Piece::kClickable);
  EXPECT_TRUE(Log().empty());
  EXPECT_TRUE(events.events.empty());
}

// The mark is the only one in the list, so its first click writes both its own record and
// all_marks_found. It also raises marks_founded to 1.
TEST_F(CoinTest, AMarkCountsEveryClickAndRecordsItselfAndAllMarks) {
  PushTable(kMarkTable);
  MarkItem::LoadCommonData(L);
  lua_pop(L, 1);
  auto mark = std::make_shared<MarkItem>();
  mark->SetId("mark_a");
  mark->SetIndex(1);
  mark->SetSprite(sprite.get());
  mark->SetPosition(300, 300);
  location->marks.push_back(mark);
  ASSERT_TRUE(Click(*mark));
  EXPECT_EQ(Counter("marks_founded"), 1);
  EXPECT_EQ(Log(), (std::vector<std::string>{"loc_a|founded_marks|mark_a|",
                                             "loc_a|all_marks_founded||true"}));
  Frames(*mark, 200);
  EXPECT_EQ(mark->GetItemState(), SlotItem::kDone);
  EXPECT_EQ(location->notices, std::vector<std::string>{"mark_a mark"});
}

// Each case leaves out a key that an earlier case had, so the error shows which check comes first.
// Every error leaves only the pushed table on the stack.
TEST_F(CoinTest, ClassWideLoadErrorsComeInKeyOrder) {
  const struct {
    bool mark;
    const char* table;
    const char* error;
  } cases[] = {
      {false, "{ destenation_position = {} }",
       "can't load particle_system for coins. look atcoin_common_data."},
      {false, "{ particle_system = 'spark' }",
       "can't find destenation_position. look at coin_common_data."},
      {false, "{ particle_system = 'spark', destenation_position = { {1, 2} } }",
       "can't load coin_fly_animation for coins. look at coin_common_data."},
      {true, "{ particle_system = 'spark' }",
       "can't find destenation_position. look at mark_common_data."},
      {true,
       "{ particle_system = 'spark', destenation_position = { {1, 2} }, mark_fly_animation = "
       "'anim', on_panel_not_found_spr = 'pic' }",
       "can't load mark_fly_animation or on_panel_found_spr or on_panel_not_found_spr for Marks. "
       "look at mark_common_data."},
  };
  for (const auto& c : cases) {
    PushTable(c.table);
    EXPECT_EQ(CrushText([&] {
                if (c.mark)
                  MarkItem::LoadCommonData(L);
                else
                  CoinItem::LoadCommonData(L);
              }),
              c.error)
        << c.table;
    EXPECT_EQ(lua_gettop(L), 1);
    lua_pop(L, 1);
  }
  // Building either item before its common data is loaded crushes.
  EXPECT_EQ(CrushText([] { CoinItem coin; }), "coin_common_data not initialized.");
  EXPECT_EQ(CrushText([] { MarkItem mark; }), "mark_common_data not initialized.");
}

// The second load replaces the three slots instead of appending to them, and a moving_speed of 0
// falls back to 400.
TEST_F(CoinTest, EachLoadReplacesTheSlotsAndABadSpeedFallsBackTo400) {
  LoadCoins();
  LoadCoins(
      "{ particle_system = 'spark', destenation_position = { {5, 6} }, coin_fly_animation = "
      "'anim', moving_speed = 0, fire_event_on_coin_finish_move = 'E' }");
  EXPECT_EQ(CoinItem::GetCommonData()->destinations, std::vector<hgeVector>{hgeVector(5, 6)});
  EXPECT_FLOAT_EQ(CoinItem::GetCommonData()->movingSpeed, 400.0f);
}

}  // namespace
