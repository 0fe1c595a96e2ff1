// The item search: entries appear on the panel, are picked up there and used
// on the field; completion opens what is left, restore and missing entries.
#include <gtest/gtest.h>

#include "items/held_item.h"
#include "minigame/mini_game_fixture.h"
#include "support/crush_text.h"

namespace {

using Search = MiniGameScreen::SubGameItemsSearch;

// Adds helpers for setting up a search sub-game, clicking, and collecting field events.
class ItemsSearchTest : public MiniGameTest {
 protected:
  ItemsSearchTest() {
    // Both outcomes of a field click are recorded, so FieldEvents can tell a right click from a
    // wrong one.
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
    // Two 0.1 s frames are enough for this part's entries to reach kFounded, as the test below
    // traces.
    Frame(0.1f);
    Frame(0.1f);
    screen->StartCurrentSubGame();
    // Events and reports from the setup are dropped, so each test sees only what it causes.
    events.events.clear();
    Reports();
    return static_cast<Search&>(*screen->GetCurrentSubGame());
  }
  // Dereferences the lookup, so the entry must still exist; a deleted entry makes FindById return
  // null.
  static int State(const char* id) { return EvidenceItem::FindById(id)->GetItemState(); }
  bool ClickAt(int control, float x, float y) {
    // The mouse is moved before activation because the click is resolved at the mouse position.
    engine.SetMousePos(x, y);
    return screen->OnControlActivated(control);
  }
  // Keeps only entries that start with USER_CLICK, but clears the whole log, so other events are
  // lost too.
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
      // Each step also draws the layer, so lookups made while drawing are exercised.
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
  // After the first frame the entry is still appearing, so the sub-game does not yet count as
  // appeared.
  EXPECT_EQ(State("note"), EvidenceItem::kAppearing);
  EXPECT_FALSE(search.IsAppeared());
  Frame(0.1f);
  EXPECT_EQ(State("note"), EvidenceItem::kFounded);
  // "other" belongs to sub-game 7, so it stays waiting while this part appears.
  EXPECT_EQ(State("other"), EvidenceItem::kWaiting);
  EXPECT_TRUE(search.IsAppeared());
  EXPECT_FALSE(search.IsFinished());
}

TEST_F(ItemsSearchTest, ThePanelEntryIsPickedUpAndUsedOnTheFieldObject) {
  Search& search = Start();
  // The point (25, 605) falls on the note's slot on the panel.
  EXPECT_TRUE(ClickAt(Search::kPanelControl, 25.0f, 605.0f));
  EXPECT_EQ(State("note"), EvidenceItem::kHeld);
  EXPECT_EQ(HeldItem::Type(), "EvidenceItem");
  EXPECT_EQ(HeldItem::Id(), "note");

  // A miss sends the entry home and empties the hand.
  EXPECT_TRUE(ClickAt(Search::kFieldControl, 700.0f, 400.0f));
  EXPECT_EQ(FieldEvents(), std::vector<std::string>{"USER_CLICK_ON_FIELD_WRONG "});
  EXPECT_EQ(State("note"), EvidenceItem::kFlyingBack);
  EXPECT_EQ(HeldItem::Id(), "");
  // The wait is capped at 600 frames (10 s at 60 fps), so a stuck flight fails the assert instead
  // of hanging.
  for (int i = 0; i < 600 && State("note") != EvidenceItem::kFounded; ++i) RunFrames(1);
  ASSERT_EQ(State("note"), EvidenceItem::kFounded);

  // A panel click on nothing while holding also sends it home.
  ClickAt(Search::kPanelControl, 25.0f, 605.0f);
  // The point (300, 700) is on the panel but on no entry.
  EXPECT_TRUE(ClickAt(Search::kPanelControl, 300.0f, 700.0f));
  EXPECT_EQ(State("note"), EvidenceItem::kFlyingBack);
  EXPECT_EQ(HeldItem::Type(), "");
  for (int i = 0; i < 600 && State("note") != EvidenceItem::kFounded; ++i) RunFrames(1);

  ClickAt(Search::kPanelControl, 25.0f, 605.0f);
  // The point (110, 110) lies inside the safe placed at (100, 100).
  EXPECT_TRUE(ClickAt(Search::kFieldControl, 110.0f, 110.0f));
  EXPECT_EQ(FieldEvents(), std::vector<std::string>{"USER_CLICK_ON_FIELD_RIGHT "});
  EXPECT_EQ(State("note"), EvidenceItem::kDeleted);
  EXPECT_EQ(HeldItem::Id(), "");
  EXPECT_FALSE(search.IsFinished()) << "while the safe opens";
  // Sixty frames, one second, let the opening animation run to its last frame.
  RunFrames(60);
  EXPECT_EQ(search.GetFieldObjects()[0]->GetItemState(), UsableItem::kOpen);
  const std::vector<std::string> reports = Reports();
  // The finish report carries the 1-based part index and its type, joined with "|" by the
  // fixture's Lua handler.
  EXPECT_NE(std::find(reports.begin(), reports.end(), "finish|1|search"), reports.end());
  EXPECT_FALSE(ClickAt(12, 110.0f, 110.0f)) << "only the field and the panel";
}

// What the drawing pass puts at the safe (100, 100): its front picture (the
// 32-wide animation there), its highlight (the 64-wide picture, hot spot
// 8, 4), and whether the last quad is another one under the mouse (the held
// note).
struct SafeQuads {
  // The number of quads matching the front picture.
  int front = 0;
  // The number of quads matching the highlight.
  int highlight = 0;
  bool noteLast = false;
};

// The front quad is found by its top-left corner at (100, 100) and its right edge at 132, that is,
// 32 wide. The highlight is the 64-wide picture shifted by its hot spot: 100 - 8 = 92, 96 = 100 -
// 4, and 92 + 64 = 156.
SafeQuads QuadsAtTheSafe(const std::vector<hgeQuad>& quads, float mouseX, float mouseY) {
  SafeQuads found;
  const auto isFront = [](const hgeQuad& q) {
    return q.v[0].x == 100.0f && q.v[0].y == 100.0f && q.v[1].x == 132.0f;
  };
  const auto isHighlight = [](const hgeQuad& q) {
    return q.v[0].x == 92.0f && q.v[0].y == 96.0f && q.v[1].x == 156.0f;
  };
  for (const hgeQuad& q : quads) {
    found.front += isFront(q);
    found.highlight += isHighlight(q);
  }
  // With no quads, noteLast stays false. Otherwise the last quad must hold the mouse, using v[0]
  // and v[2] as opposite corners, with the right and bottom edges excluded.
  if (!quads.empty()) {
    const hgeQuad& last = quads.back();
    found.noteLast = !isFront(last) && !isHighlight(last) && last.v[0].x <= mouseX &&
                     mouseX < last.v[2].x && last.v[0].y <= mouseY && mouseY < last.v[2].y;
  }
  return found;
}

TEST_F(ItemsSearchTest, TheObjectUnderTheMouseIsDrawnLitOnTopAndWhileItOpens) {
  Search& search = Start();
  const auto drawnWithMouseAt = [&](float x, float y) {
    engine.SetMousePos(x, y);
    // Records are cleared before each pass, so only that pass's quads are counted.
    engine.ClearRecords();
    screen->RenderLayer("mg_layer");
    return QuadsAtTheSafe(engine.quads, x, y);
  };
  SafeQuads away = drawnWithMouseAt(700.0f, 400.0f);
  // Away from the mouse the safe is drawn without its highlight.
  EXPECT_EQ(away.front, 1);
  EXPECT_EQ(away.highlight, 0);
  SafeQuads over = drawnWithMouseAt(110.0f, 110.0f);
  EXPECT_EQ(over.front, 1) << "the object under the mouse is drawn";
  EXPECT_EQ(over.highlight, 1) << "with its highlight";

  // Carrying the note onto the safe: the safe stays, the note is drawn over it.
  ClickAt(Search::kPanelControl, 25.0f, 605.0f);
  ASSERT_EQ(State("note"), EvidenceItem::kHeld);
  engine.SetMousePos(110.0f, 110.0f);
  // The mouse is set before the frames, so the held note can move onto it.
  RunFrames(60);  // the note settles on the mouse
  over = drawnWithMouseAt(110.0f, 110.0f);
  EXPECT_EQ(over.front, 1);
  EXPECT_EQ(over.highlight, 1);
  EXPECT_TRUE(over.noteLast);

  // Used: it is seen opening, under the mouse or not, until it stands open.
  ASSERT_TRUE(ClickAt(Search::kFieldControl, 110.0f, 110.0f));
  ASSERT_EQ(search.GetFieldObjects()[0]->GetItemState(), UsableItem::kOpening);
  // While the safe is opening, its front is drawn whether or not the mouse is over it.
  EXPECT_EQ(drawnWithMouseAt(110.0f, 110.0f).front, 1);
  EXPECT_EQ(drawnWithMouseAt(700.0f, 400.0f).front, 1);
  RunFrames(60);
  ASSERT_EQ(search.GetFieldObjects()[0]->GetItemState(), UsableItem::kOpen);
  EXPECT_EQ(drawnWithMouseAt(110.0f, 110.0f).front, 0) << "an open object is not drawn";
}

TEST_F(ItemsSearchTest, CompleteOpensWhatTheForcedClickCouldNotAndEmptiesTheHand) {
  // The highlight lies off the picture's centre: the forced click misses it.
  std::string entry = kSearchEntry;
  // Replaces exactly the 17 characters of "highlight = 'pic'", adding an offset that moves the
  // highlight 30 to the left.
  entry.replace(entry.find("highlight = 'pic'"), 17, "highlight = 'pic', highlight_pos = {-30, 0}");
  Search& search = Start(entry);
  // The hand holds an entry other than the safe's key; completion must still empty it.
  HeldItem::Set("EvidenceItem", "other");
  screen->CompleteCurrentSubGame();
  EXPECT_EQ(search.GetFieldObjects()[0]->GetItemState(), UsableItem::kOpen);
  // The note is used up even though nothing used it.
  EXPECT_EQ(State("note"), EvidenceItem::kDeleted);
  EXPECT_EQ(HeldItem::Type(), "");
  EXPECT_EQ(HeldItem::Id(), "");
  EXPECT_TRUE(search.IsFinished());
}

TEST_F(ItemsSearchTest, AnOpenObjectNeedsNoEntryAClosedOneDoes) {
  // The records mark the note deleted before the screen loads.
  Run("records = { evidence_items = { note = 'deleted' } }");
  Search& search = Start();
  ASSERT_EQ(EvidenceItem::FindById("note"), nullptr) << "a used-up entry is not rebuilt";
  EXPECT_FALSE(search.IsFinished()) << "a closed object without its entry is a broken link";
  // CrushText returns the error text raised while drawing.
  EXPECT_EQ(CrushText([&] { screen->RenderLayer("mg_layer"); }),
            "Evidence Item with id:'note' not found.");
  // Restoring the found state opens the object, so it no longer needs the missing entry.
  screen->RestoreFoundState();
  EXPECT_EQ(search.GetFieldObjects()[0]->GetItemState(), UsableItem::kOpen);
  EXPECT_EQ(CrushText([&] { RunFrames(2); }), "<none>");
  EXPECT_TRUE(search.IsFinished());
}

TEST_F(ItemsSearchTest, LeavingTheScreenSendsTheHeldEntryHome) {
  Start();
  ClickAt(Search::kPanelControl, 25.0f, 605.0f);
  ASSERT_EQ(State("note"), EvidenceItem::kHeld);
  // Freeing with a single frame's time puts the entry straight back at kFounded, with no flight,
  // and empties the hand.
  screen->FreeResources(1.0f / 60.0f);
  EXPECT_EQ(State("note"), EvidenceItem::kFounded);
  EXPECT_EQ(HeldItem::Type(), "");
}

}  // namespace
