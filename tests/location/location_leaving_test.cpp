#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "items/coin_item.h"
#include "items/search_item.h"
#include "location/location_state_fixture.h"
#include "screens/location/location_post_effect.h"

using ::testing::ElementsAre;

namespace {

// Runs its action on the update that finishes it, the first.
class ActionAtEnd : public ILocationPostEffect {
 public:
  explicit ActionAtEnd(std::function<void()> action) : m_action(std::move(action)) {}
  bool Update(float) override {
    m_action();
    return true;
  }
  void Render() override {}
  bool OnClick(bool, const hgeVector&) override { return false; }

 private:
  std::function<void()> m_action;
};

std::vector<std::string> AllFoundNotes(const std::vector<std::string>& log) {
  std::vector<std::string> notes;
  for (const std::string& line : log)
    if (line.rfind("all|", 0) == 0) notes.push_back(line);
  return notes;
}

}  // namespace

// Leaving walks the kinds twice: a later step can set going what an earlier
// one has passed. Every name found is struck out, however many at once.
TEST_F(LocationStateTest, LeavingFinishesWhatALaterStepSetsGoing) {
  Run(R"(
    image_mode = false
    loc_names = location { location_mode = 'names',
                           search_items = { si('cup', { price = 10 }), si('jar', { price = 10 }),
                                            si('vase', { price = 10 }) } }
    loc_coin = location { coins = {
      { id = 'c', sprite = 'pic', enable = true, position = {100, 100} } } }
  )");
  {
    SCOPED_TRACE("three names found, all still on their way");
    auto screen = Enter("loc_names");
    for (const auto& item : screen->Items().SearchItems())
      ASSERT_TRUE(item->GetPieces()[0]->OnClick(0.0f, 0.0f, 1));
    Run("log = {}");
    screen->FinishPendingAnimations(0.0f);
    for (const auto& item : screen->Items().SearchItems())
      EXPECT_EQ(item->GetItemState(), 3) << item->GetId();
    EXPECT_THAT(AllFoundNotes(Log()), ElementsAre("all|search_item"));
    AGameWindow::GetScreens().clear();
  }
  {
    SCOPED_TRACE("a coin clicked as the last post-effect ends");
    auto screen = Enter("loc_coin");
    const std::shared_ptr<CoinItem> coin = screen->Items().Coins()[0];
    screen->AddPostEffect(
        std::make_shared<ActionAtEnd>([coin] { ASSERT_TRUE(coin->OnClick(101.0f, 101.0f, 1)); }));
    screen->FinishPendingAnimations(0.0f);
    EXPECT_EQ(coin->GetItemState(), 3);
    AGameWindow::GetScreens().clear();
  }
}

// A twin's landing reaches the scripts while leaving walks the twins, last to
// first: here the landing handler records a second twin as landed too and
// has the location restore its found state, which drops both from the list
// being walked. The walk goes on with the twin still in it, and the dropped
// one is not finished.
TEST_F(LocationStateTest, LeavingGoesOnWhenALandingDropsTwinsFromTheList) {
  Run(R"(
    function SaveDataToUserData(screen, category, id, value)
      records[category] = records[category] or {}
      records[category][id] = value
    end
    loc_twins = location {
      interactive_items_comon_data = { particle_system = 'spark',
                                       finish_moving_event_name = 'TWIN_LANDED' },
      interactive_items = {
        { id = 't1', id_for_episode = 'k1', full_sprite = 'pic', position = {10, 10} },
        { id = 't2', id_for_episode = 'k2', full_sprite = 'pic', position = {20, 20} },
        { id = 't3', id_for_episode = 'k3', full_sprite = 'pic', position = {30, 30} } } }
    landed = ''
    function TwinLanded(event, sender)
      landed = landed .. sender .. ';'
      if sender == 't3' then
        records.interactive_items_on_location.t2 = ''
        hge.sync_screen('loc_twins')
      end
    end
    hge.add_event_listener('TWIN_LANDED', 'TwinLanded')
  )");
  auto screen = Enter("loc_twins");
  const std::vector<std::shared_ptr<InteractiveItemOnLocation>> twins =
      screen->Items().InteractiveItems();
  ASSERT_EQ(twins.size(), 3u);
  for (const auto& twin : twins) ASSERT_TRUE(twin->OnClick(-1.0f, -1.0f, 1));
  screen->FinishPendingAnimations(0.0f);
  lua_getglobal(L, "landed");
  EXPECT_STREQ(lua_tostring(L, -1), "t3;t1;");
  lua_pop(L, 1);
  EXPECT_EQ(Ids(screen->Items().InteractiveItems()), std::vector<std::string>{"t1"});
  EXPECT_EQ(twins[0]->GetItemState(), InteractiveItemOnLocation::kDone);
  EXPECT_EQ(twins[1]->GetItemState(), InteractiveItemOnLocation::kFlying);
  EXPECT_EQ(twins[2]->GetItemState(), InteractiveItemOnLocation::kDone);
  Run("hge.remove_event_listener('TWIN_LANDED', 'TwinLanded')");
}

// An inventory entry's landing reaches the scripts (its record), and they may
// build the inventory anew. The walks of a frame and of leaving go on with
// the entries still in the list: one dropped from it is neither moved nor
// recorded found, and one added waits for the next walk.
TEST_F(LocationStateTest, AnInventoryEntryDroppedByAnothersLandingIsLeftAlone) {
  Run(R"(
    loc_plain = location {}
    function SaveDataToUserData(screen, category, id, value)
      note(category .. '|' .. id .. '|' .. value)
      if id == 'b' and value == 'founded' and not rebuilt then
        rebuilt = true
        hge.load_interactive_items({ { id = 'c', contur_sprite = 'pic', founded_sprite = 'pic',
                                       with_mouse_sprite = 'pic' } })
      end
    end
  )");
  const struct {
    const char* what;
    bool leaving;
  } cases[] = {{"frames", false}, {"leaving", true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Run("rebuilt = false log = {}");
    auto screen = Enter("loc_plain");
    Inventory({{"a", InteractiveItem::kFounded}, {"b", InteractiveItem::kFounded}});
    const std::shared_ptr<InteractiveItem> a = InteractiveItem::FindById("a");
    const std::shared_ptr<InteractiveItem> b = InteractiveItem::FindById("b");
    // b, nearer its slot, lands first.
    a->SetPosition(100.0f, 700.0f);
    b->SetPosition(400.0f, 400.0f);
    for (const auto& entry : {a, b}) entry->SetState(InteractiveItem::kFlyingBack);
    Run("log = {}");
    ASSERT_EQ(InteractiveItem::ListInPlace().size(), 2u);
    // Where a was before each frame, and after the last.
    std::vector<hgeVector> aAt;
    if (c.leaving) {
      aAt.push_back(a->GetPosition());
      screen->FinishPendingAnimations(0.0f);
      aAt.push_back(a->GetPosition());
    } else {
      EXPECT_TRUE(PlayUntil(*screen, [&] {
        aAt.push_back(a->GetPosition());
        return b->GetItemState() == InteractiveItem::kFounded;
      }));
    }
    EXPECT_EQ(Log(), std::vector<std::string>{"interactive_items|b|founded"});
    EXPECT_EQ(a->GetItemState(), InteractiveItem::kFlyingBack);
    ASSERT_GE(aAt.size(), 2u);
    EXPECT_EQ(aAt[aAt.size() - 1], aAt[aAt.size() - 2]) << "a moved after it was dropped";
    EXPECT_EQ(Ids(InteractiveItem::GetItems()), std::vector<std::string>{"c"});
    EXPECT_EQ(InteractiveItem::FindById("c")->GetItemState(), InteractiveItem::kUnknown);
    AGameWindow::GetScreens().clear();
  }
}
