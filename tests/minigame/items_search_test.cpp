// The item search: entries appear on the panel, are picked up there and used
// on the field; completion opens what is left, restore and missing entries.
#include <gtest/gtest.h>

#include "items/held_item.h"
#include "minigame/mini_game_fixture.h"
#include "support/crush_text.h"

namespace {

using Search = MiniGameScreen::SubGameItemsSearch;

class ItemsSearchTest : public MiniGameTest {
 protected:
  ItemsSearchTest() {
    for (const char* name : {"USER_CLICK_ON_FIELD_RIGHT", "USER_CLICK_ON_FIELD_WRONG"})
      player->AddListener(name, &events);
  }

  // "note" opens the safe; "other" belongs to sub-game 7 only.
  Search& Start(const std::string& entry = kSearchEntry) {
    LoadEvidence("{ " + Entry("note") + ", " + Entry("other", ", sub_game = 7") + " }");
    BuildWith(entry);
    screen->Load(0.0f);
    screen->SetCurrentSubGameIndex(0);
    screen->StartCurrentSubGameAppear();
    Frame(0.1f);
    Frame(0.1f);
    screen->StartCurrentSubGame();
    events.events.clear();
    Reports();
    return static_cast<Search&>(*screen->GetCurrentSubGame());
  }
  static int State(const char* id) { return EvidenceItem::FindById(id)->GetItemState(); }
  bool ClickAt(int control, float x, float y) {
    engine.SetMousePos(x, y);
    return screen->OnControlActivated(control);
  }
  std::vector<std::string> FieldEvents() {
    std::vector<std::string> result;
    for (const std::string& e : events.events)
      if (e.rfind("USER_CLICK", 0) == 0) result.push_back(e);
    events.events.clear();
    return result;
  }
  void RunFrames(int n) {
    for (int i = 0; i < n; ++i) {
      Frame(1.0f / 60.0f);
      screen->RenderLayer("mg_layer");
    }
  }
};

TEST_F(ItemsSearchTest, OwnEntriesAppearOverTwoFramesOthersWait) {
  LoadEvidence("{ " + Entry("note") + ", " + Entry("other", ", sub_game = 7") + " }");
  BuildWith(kSearchEntry);
  screen->Load(0.0f);
  EXPECT_EQ(State("note"), EvidenceItem::kWaiting);
  EXPECT_EQ(State("other"), EvidenceItem::kWaiting) << "screen load holds every entry back";
  screen->SetCurrentSubGameIndex(0);
  auto& search = *screen->GetCurrentSubGame();
  screen->StartCurrentSubGameAppear();
  Frame(0.1f);
  EXPECT_EQ(State("note"), EvidenceItem::kAppearing);
  EXPECT_FALSE(search.IsAppeared());
  Frame(0.1f);
  EXPECT_EQ(State("note"), EvidenceItem::kFounded);
  EXPECT_EQ(State("other"), EvidenceItem::kWaiting);
  EXPECT_TRUE(search.IsAppeared());
  EXPECT_FALSE(search.IsFinished());
}

TEST_F(ItemsSearchTest, ThePanelEntryIsPickedUpAndUsedOnTheFieldObject) {
  Search& search = Start();
  EXPECT_TRUE(ClickAt(Search::kPanelControl, 25.0f, 605.0f));
  EXPECT_EQ(State("note"), EvidenceItem::kHeld);
  EXPECT_EQ(HeldItem::Type(), "EvidenceItem");
  EXPECT_EQ(HeldItem::Id(), "note");

  // A miss sends the entry home and empties the hand.
  EXPECT_TRUE(ClickAt(Search::kFieldControl, 700.0f, 400.0f));
  EXPECT_EQ(FieldEvents(), std::vector<std::string>{"USER_CLICK_ON_FIELD_WRONG "});
  EXPECT_EQ(State("note"), EvidenceItem::kFlyingBack);
  EXPECT_EQ(HeldItem::Id(), "");
  for (int i = 0; i < 600 && State("note") != EvidenceItem::kFounded; ++i) RunFrames(1);
  ASSERT_EQ(State("note"), EvidenceItem::kFounded);

  // A panel click on nothing while holding also sends it home.
  ClickAt(Search::kPanelControl, 25.0f, 605.0f);
  EXPECT_TRUE(ClickAt(Search::kPanelControl, 300.0f, 700.0f));
  EXPECT_EQ(State("note"), EvidenceItem::kFlyingBack);
  EXPECT_EQ(HeldItem::Type(), "");
  for (int i = 0; i < 600 && State("note") != EvidenceItem::kFounded; ++i) RunFrames(1);

  ClickAt(Search::kPanelControl, 25.0f, 605.0f);
  EXPECT_TRUE(ClickAt(Search::kFieldControl, 110.0f, 110.0f));
  EXPECT_EQ(FieldEvents(), std::vector<std::string>{"USER_CLICK_ON_FIELD_RIGHT "});
  EXPECT_EQ(State("note"), EvidenceItem::kDeleted);
  EXPECT_EQ(HeldItem::Id(), "");
  EXPECT_FALSE(search.IsFinished()) << "while the safe opens";
  RunFrames(60);
  EXPECT_EQ(search.GetFieldObjects()[0]->GetItemState(), UsableItem::kOpen);
  const std::vector<std::string> reports = Reports();
  EXPECT_NE(std::find(reports.begin(), reports.end(), "finish|1|search"), reports.end());
  EXPECT_FALSE(ClickAt(12, 110.0f, 110.0f)) << "only the field and the panel";
}

TEST_F(ItemsSearchTest, CompleteOpensWhatTheForcedClickCouldNotAndEmptiesTheHand) {
  // The highlight lies off the picture's centre: the forced click misses it.
  std::string entry = kSearchEntry;
  entry.replace(entry.find("highlight = 'pic'"), 17, "highlight = 'pic', highlight_pos = {-30, 0}");
  Search& search = Start(entry);
  HeldItem::Set("EvidenceItem", "other");
  screen->CompleteCurrentSubGame();
  EXPECT_EQ(search.GetFieldObjects()[0]->GetItemState(), UsableItem::kOpen);
  EXPECT_EQ(State("note"), EvidenceItem::kDeleted);
  EXPECT_EQ(HeldItem::Type(), "");
  EXPECT_EQ(HeldItem::Id(), "");
  EXPECT_TRUE(search.IsFinished());
}

TEST_F(ItemsSearchTest, AnOpenObjectNeedsNoEntryAClosedOneDoes) {
  Run("records = { evidence_items = { note = 'deleted' } }");
  Search& search = Start();
  ASSERT_EQ(EvidenceItem::FindById("note"), nullptr) << "a used-up entry is not rebuilt";
  EXPECT_FALSE(search.IsFinished()) << "a closed object without its entry is a broken link";
  EXPECT_EQ(CrushText([&] { screen->RenderLayer("mg_layer"); }),
            "Evidence Item with id:'note' not found.");
  screen->RestoreFoundState();
  EXPECT_EQ(search.GetFieldObjects()[0]->GetItemState(), UsableItem::kOpen);
  EXPECT_EQ(CrushText([&] { RunFrames(2); }), "<none>");
  EXPECT_TRUE(search.IsFinished());
}

TEST_F(ItemsSearchTest, LeavingTheScreenSendsTheHeldEntryHome) {
  Start();
  ClickAt(Search::kPanelControl, 25.0f, 605.0f);
  ASSERT_EQ(State("note"), EvidenceItem::kHeld);
  screen->FreeResources(1.0f / 60.0f);
  EXPECT_EQ(State("note"), EvidenceItem::kFounded);
  EXPECT_EQ(HeldItem::Type(), "");
}

}  // namespace
