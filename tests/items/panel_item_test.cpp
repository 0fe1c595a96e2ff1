/*
 * Tests the two panel entry classes, InteractiveItem and EvidenceItem, through the PanelTest
 * fixture. Each test first gives a panel its class-wide settings with InitInteractive or
 * InitEvidence, then lays out entries from a Lua table, then drives OnClick, Update, SetState and
 * Render. The checks read three things: the saved records from Log(), the sounds played from
 * Sounds(), and the held key that both panels share, through Held(), as "Class/id" or "/" when
 * nothing is held. Log() and Sounds() are also called on their own to drop earlier output, so the
 * next read sees only what came after.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "core/math_2d.h"
#include "items/casual_item.h"
#include "items/panel_fixture.h"
#include "support/crush_text.h"
#include "support/borrowed_share.h"

namespace {

using Strings = std::vector<std::string>;

// Entry i goes to column i % 2 and row i / 2. Rows are 70 px apart here, and the columns are the
// two pairs in the error text of ColumnsMustBeGivenAndNotEmpty. For example, "e" is i = 4: column
// 0 and row 2, so it sits at (853, 220 + 2 * 70) = (853, 360).
TEST_F(PanelTest, FiveEntriesInTwoColumnsFillRowsLeftToRight) {
  InitInteractive(", position_vertical_step = 70");
  LoadInteractive(Entries({"a", "b", "c", "d", "e"}));
  // The panel slot and the current position must match because nothing has moved yet.
  const hgeVector expected[] = {{853, 220}, {928, 220}, {853, 290}, {928, 290}, {853, 360}};
  const auto items = InteractiveItem::GetItems();
  ASSERT_EQ(items.size(), 5u);
  for (int i = 0; i < 5; ++i) {
    EXPECT_EQ(items[i]->GetPanelPosition(), expected[i]) << i;
    EXPECT_EQ(items[i]->GetPosition(), expected[i]) << i;
    EXPECT_EQ(items[i]->GetItemState(), InteractiveItem::kUnknown);
  }
  // Every entry asked for its record; none was saved.
  EXPECT_TRUE(Log().empty());
}

TEST_F(PanelTest, ADeletedEntrySinksToTheEndOfItsColumn) {
  InitInteractive();
  // Running this assignment replaces the saved records table, so LoadInteractive restores A as
  // deleted and C as founded.
  Run("records.interactive_items = { A = 'deleted', C = 'founded' }");
  LoadInteractive(Entries({"A", "B", "C", "D", "E"}));
  // Column 0 is list positions 0, 2, 4.
  EXPECT_EQ(InteractiveOrder(), (Strings{"C", "B", "E", "D", "A"}));
  EXPECT_EQ(InteractiveItem::FindById("A")->GetItemState(), InteractiveItem::kDeleted);
  EXPECT_EQ(InteractiveItem::FindById("A")->GetStrategyType(), Entity::kNone);
  // Interactive records have an empty first field where evidence records carry the screen name, as
  // EvidenceDeletedLeavesItsSlotEmpty shows.
  EXPECT_EQ(Log(), (Strings{"|interactive_items|A|deleted", "|interactive_items|C|founded"}));
  // An entry restored as found settles without a sound.
  EXPECT_TRUE(Sounds().empty());

  // Deleting one more runs one pass at once.
  InteractiveItem::FindById("B")->SetState(InteractiveItem::kDeleted);
  // B sinks below D in column 1 (list positions 1 and 3), and column 0 is left as it was.
  EXPECT_EQ(InteractiveOrder(), (Strings{"C", "D", "E", "B", "A"}));
}

TEST_F(PanelTest, ContourByIdOutlinesTheNamedEntryOnly) {
  InitInteractive();
  LoadInteractive(Entries({"a", "b", "c"}));
  // The unknown id "nobody" must leave every entry as it was, and must not clear b's outline.
  InteractiveItem::SetContourById("b");
  InteractiveItem::SetContourById("nobody");
  const struct {
    const char* id;
    int state;
  } expected[] = {{"a", 0}, {"b", 1}, {"c", 0}};
  for (const auto& e : expected)
    EXPECT_EQ(InteractiveItem::FindById(e.id)->GetItemState(), e.state) << e.id;
}

// Only the top entry of a column is clicked: used entries must give way to
// live ones below them in every column, whatever the order they were used in.
TEST_F(PanelTest, UsedEntriesGiveWayInEveryColumnWhateverTheOrder) {
  // With four entries, column 0 holds list positions 0 and 2 (a, c) and column 1 holds 1 and 3 (b,
  // d). In the first case, using a drops it below c. Using c next still ends with c above a, and b
  // then drops below d, which gives c, d, a, b. When all three were deleted before the load,
  // column 0 keeps its load order a, c.
  InitInteractive();
  const struct {
    const char* name;
    const char* records;
    std::vector<std::string> used;
    Strings order;
  } cases[] = {
      {"used 1, 3, 2", "{}", {"a", "c", "b"}, {"c", "d", "a", "b"}},
      {"used 1, 2, 3", "{}", {"a", "b", "c"}, {"c", "d", "a", "b"}},
      {"1, 3, 2 used before the start", "{ a = 'deleted', b = 'deleted', c = 'deleted' }", {},
       {"a", "d", "c", "b"}},
  };
  for (const auto& c : cases) {
    // Each case writes the records anew, so entries used in one case don't carry into the next.
    // "{}" starts with no records at all.
    Run(std::string("records.interactive_items = ") + c.records);
    LoadInteractive(Entries({"a", "b", "c", "d"}));
    for (const std::string& id : c.used)
      InteractiveItem::FindById(id)->SetState(InteractiveItem::kDeleted);
    EXPECT_EQ(InteractiveOrder(), c.order) << c.name;
  }
}

// An entry the player owns comes back found in its slot, also when the game
// ended while it flew back there.
TEST_F(PanelTest, EntriesSavedOnTheWayBackToTheirSlotsComeBackFound) {
  InitInteractive();
  InitEvidence();
  Run("records.interactive_items = { a = 'moving to menu', b = 'founded', c = 'deleted' } "
      "records.evidence_items = { a = 'moving to menu', b = 'founded', c = 'deleted' }");
  LoadInteractive(Entries({"a", "b", "c", "d"}));
  LoadEvidence(Entries({"a", "b", "c", "d"}));
  const struct {
    const char* id;
    int interactive;
    // -1 stands in the table for a null from EvidenceItem::FindById.
    int evidence;  // -1: no entry
  } cases[] = {
      {"a", InteractiveItem::kFounded, EvidenceItem::kFounded},
      {"b", InteractiveItem::kFounded, EvidenceItem::kFounded},
      {"c", InteractiveItem::kDeleted, -1},
      {"d", InteractiveItem::kUnknown, EvidenceItem::kUnknown},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(InteractiveItem::FindById(c.id)->GetItemState(), c.interactive) << c.id;
    const auto evidence = EvidenceItem::FindById(c.id);
    EXPECT_EQ(evidence ? evidence->GetItemState() : -1, c.evidence) << c.id;
  }
  // Picked up again from its slot.
  const auto a = InteractiveItem::FindById("a");
  // The restored entry is placed at its slot, not at wherever the flight was when the game ended.
  EXPECT_EQ(a->GetPosition(), a->GetPanelPosition());
  // The click lands 4 px inside the entry's top left corner, so it hits the picture.
  EXPECT_TRUE(a->OnClick(a->GetPosition().x + 4.0f, a->GetPosition().y + 4.0f, 1));
}

// Keys saved while an entry was carried name nothing once the lists are built
// anew; an entry of the other panel that is really held keeps them.
TEST_F(PanelTest, RebuildingAPanelClearsHeldKeysThatNameNoHeldEntry) {
  InitInteractive();
  InitEvidence();
  Run("records.interactive_items = { a = 'founded' } records.evidence_items = { e = 'founded' }");
  // The held key now names an interactive entry that LoadInteractive is about to build anew.
  Hold("InteractiveItem", "a");
  LoadInteractive(Entries({"a"}));
  // The rebuild clears that held key.
  EXPECT_EQ(Held(), "/");

  LoadEvidence(Entries({"e"}));
  const auto e = EvidenceItem::FindById("e");
  ASSERT_TRUE(e->OnClick(e->GetPosition().x + 4.0f, e->GetPosition().y + 4.0f, 1));
  // This key was set by a real pick-up, not by Hold.
  ASSERT_EQ(Held(), "EvidenceItem/e");
  LoadInteractive(Entries({"a"}));
  // Rebuilding the interactive panel leaves a key that names the evidence panel untouched.
  EXPECT_EQ(Held(), "EvidenceItem/e");
  LoadEvidence(Entries({"e"}));
  // Rebuilding the panel the key names clears it again.
  EXPECT_EQ(Held(), "/");
}

TEST_F(PanelTest, ColumnsMustBeGivenAndNotEmpty) {
  // This message is expected when the columns key is absent and also when its table is empty. The
  // same text is used to show that LoadItems refuses to run before any columns exist.
  const std::string missing =
      "Can't init InteractiveItem::InitStaticResources: find \"g_interactive_items_common\" and "
      "add to it some thing like: \"position_columns_pairs = { {853, 220}, {928, 220}, },\"";
  struct Case {
    const char* table;
    std::string error;
  } cases[] = {
      {"{ back_sprite = 'pic' }", missing},
      {"{ position_columns_pairs = {}, back_sprite = 'pic' }", missing},
      {"{ position_columns_pairs = { 5 }, back_sprite = 'pic' }",
       "Not table in \"position_columns_pairs\""},
      {"{ position_columns_pairs = { {1, 2} } }",
       "!ms_hilightSprite && !ms_backSprite: neither back_sprite nor hilight_sprite names a "
       "sprite"},
      // A misspelt name is told with its key, not taken for no sprite.
      {"{ position_columns_pairs = { {1, 2} }, back_sprite = 'pci', hilight_sprite = 'pic' }",
       "Can't load sprite with id pci. key: back_sprite"},
      {"{ position_columns_pairs = { {1, 2} }, hilight_sprite = 'pci' }",
       "Can't load sprite with id pci. key: hilight_sprite"},
  };
  for (const Case& c : cases) {
    PushTable(c.table);
    // Each failing init must leave the Lua stack at the height it found it, and the check on the
    // next lines holds it to that.
    const int top = lua_gettop(L);
    // CrushText runs the call and returns the text of the failure it raises. Only a substring is
    // matched, so wording around the key part can differ.
    EXPECT_NE(CrushText([&] { InteractiveItem::InitStaticResources(L); }).find(c.error),
              std::string::npos)
        << c.table;
    EXPECT_EQ(lua_gettop(L), top);
    // This pops the settings table that PushTable left for this case.
    lua_pop(L, 1);
  }
  // Entries before any columns: refused, not divided by zero.
  lua_settop(L, 0);
  PushTable(Entries({"a"}));
  EXPECT_NE(CrushText([&] { InteractiveItem::LoadItems(L); }).find(missing), std::string::npos);
  lua_settop(L, 0);

  PushTable("{ position_columns_pairs = {}, hilight_sprite = 'pic' }");
  // The evidence panel has its own message, naming its own global table.
  EXPECT_NE(CrushText([&] { EvidenceItem::InitStaticResources(L); })
                .find("Can't init EvidenceItem::InitStaticResources: find "
                      "\"g_evidence_items_common\" and add to it something like: "),
            std::string::npos);
  lua_settop(L, 0);
}

TEST_F(PanelTest, EntriesNeedAllThreePicturesAndATable) {
  InitInteractive();
  lua_settop(L, 0);
  // The entry gives contur and founded pictures but not the with-mouse picture, and one missing
  // picture is enough to fail.
  PushTable("{ { id = 'x', contur_sprite = 'pic', founded_sprite = 'pic' } }");
  EXPECT_NE(CrushText([&] { InteractiveItem::LoadItems(L); })
                .find("item with id 'x' !m_conturSprite || !m_foundedSprite || "
                      "!m_withMouseSprite is true."),
            std::string::npos);
  lua_settop(L, 0);
  // A string where the list table belongs must fail with the "not table." message.
  lua_pushstring(L, "items");
  EXPECT_NE(CrushText([&] { InteractiveItem::LoadItems(L); }).find("not table."),
            std::string::npos);
  lua_settop(L, 0);
}

TEST_F(PanelTest, PickedUpEntryEasesOntoTheMouseWithoutJumps) {
  InitInteractive();
  LoadInteractive(Entries({"a"}));
  auto item = InteractiveItem::FindById("a");
  item->SetState(InteractiveItem::kFounded);
  // This drops any sound left by the SetState above, so only the pick-up sound is counted.
  Sounds();
  engine.SetMousePos(870, 230);
  ASSERT_TRUE(item->OnClick(870, 230, 1));
  EXPECT_EQ(item->GetItemState(), InteractiveItem::kHeld);
  EXPECT_EQ(Held(), "InteractiveItem/a");
  // The grab offset is the slot minus the click point: (853 - 870, 220 - 230) = (-17, -10).
  EXPECT_EQ(item->GetGrabOffset(), hgeVector(-17, -10));
  EXPECT_EQ(Sounds(), Strings{"pick"});
  // The cursor is hidden while an entry rides on the mouse.
  EXPECT_TRUE(cursors->IsHidden());

  // At the start the carried picture (twice the scale of a 32 px picture
  // for a 64 px slot) still covers the slot.
  item->Update(0.001f);
  EXPECT_NEAR(TopLeft(*item).x, 853.0f, 0.1f);
  EXPECT_NEAR(TopLeft(*item).y, 220.0f, 0.1f);
  EXPECT_NEAR(item->GetScaleX(), 2.0f, 0.01f);

  // The mouse moves far from the slot before the easing ends, so the eased position has to catch
  // up.
  engine.SetMousePos(500, 400);
  // Updates of 0.001 + 0.4979 and then 0.002 s place the two samples on either side of the end of
  // the easing.
  item->Update(0.4979f);
  const hgeVector before = TopLeft(*item);
  const float scaleBefore = item->GetScaleX();
  item->Update(0.002f);
  const hgeVector after = TopLeft(*item);
  // Centred on the mouse at scale 1 on both sides of the settle time.
  EXPECT_NEAR(before.x, 484.0f, 0.1f);
  EXPECT_NEAR(before.y, 384.0f, 0.1f);
  EXPECT_NEAR(after.x, before.x, 0.1f);
  EXPECT_NEAR(after.y, before.y, 0.1f);
  EXPECT_NEAR(scaleBefore, 1.0f, 0.01f);
  EXPECT_EQ(item->GetPosition(), hgeVector(500, 400));
  EXPECT_EQ(item->GetHotSpot(), hgeVector(16, 16));
}

TEST_F(PanelTest, HeldEntrySwingsBetweenPlusAndMinusEightDegrees) {
  InitInteractive();
  LoadInteractive(Entries({"a"}));
  auto item = InteractiveItem::FindById("a");
  item->SetState(InteractiveItem::kFounded);
  ASSERT_TRUE(item->OnClick(860, 230, 1));
  const float dt = 1.0f / 60.0f;
  // The limit allows one frame of swing beyond kWobbleLimit, because the angle can step past the
  // limit once before it turns back. 600 frames at 60 per second are ten seconds of swinging.
  const float limit = PanelItem::kWobbleLimit + PanelItem::kWobbleSpeed * dt + 1e-5f;
  float low = 0.0f, high = 0.0f;
  for (int i = 0; i < 600; ++i) {
    item->Update(dt);
    low = std::min(low, item->GetRotation());
    high = std::max(high, item->GetRotation());
    ASSERT_LE(std::fabs(item->GetRotation()), limit) << i;
  }
  // Both extremes must actually be reached, not just stayed inside.
  EXPECT_GT(high, PanelItem::kWobbleLimit - 0.01f);
  EXPECT_LT(low, -PanelItem::kWobbleLimit + 0.01f);
}

TEST_F(PanelTest, PickingUpAnotherEntrySendsTheHeldOneBackToItsSlot) {
  InitInteractive();
  LoadInteractive(Entries({"a", "b"}));
  auto a = InteractiveItem::FindById("a");
  auto b = InteractiveItem::FindById("b");
  a->SetState(InteractiveItem::kFounded);
  b->SetState(InteractiveItem::kFounded);
  engine.SetMousePos(860, 230);
  ASSERT_TRUE(a->OnClick(860, 230, 1));
  // Forty frames bring a onto the mouse at (860, 230), and the flight back starts from there.
  for (int i = 0; i < 40; ++i) a->Update(1.0f / 60.0f);
  Log();
  Sounds();

  // The queued draw of 80 is the number the next random call returns.
  engine.QueueRandomInts({80});
  engine.SetMousePos(940, 230);
  ASSERT_TRUE(b->OnClick(940, 230, 1));
  EXPECT_EQ(a->GetItemState(), InteractiveItem::kFlyingBack);
  EXPECT_EQ(b->GetItemState(), InteractiveItem::kHeld);
  EXPECT_EQ(Held(), "InteractiveItem/b");
  // A draw above 49 turns the spin the other way.
  const float start = a->GetRotation();
  a->Update(0.0001f);
  EXPECT_LT(a->GetRotation(), start - 6.0f);
  // The flight time is the distance from (860, 230) to the slot (853, 220), sqrt(49 + 100) ≈ 12.2
  // px, divided by 320 px/s, which is about 0.038 s.
  EXPECT_NEAR(a->GetFlightTime(), Distance(hgeVector(860, 230), hgeVector(853, 220)) / 320.0f,
              1e-4f);

  // The flight back ends in the slot with the settle sound.
  for (int i = 0; i < 60 && a->GetItemState() != InteractiveItem::kFounded; ++i)
    a->Update(1.0f / 60.0f);
  EXPECT_EQ(a->GetItemState(), InteractiveItem::kFounded);
  EXPECT_EQ(a->GetPosition(), hgeVector(853, 220));
  EXPECT_EQ(a->GetScaleX(), 1.0f);
  EXPECT_EQ(a->GetRotation(), 0.0f);
  EXPECT_EQ(Sounds(), (Strings{"pick", "settle_a"}));
  // The flight writes 'moving to menu' when it starts and 'founded' when it lands.
  EXPECT_EQ(Log(), (Strings{"|interactive_items|a|moving to menu", "|interactive_items|a|founded"}));

  // Only an entry in the panel takes a click.
  EXPECT_FALSE(b->OnClick(940, 230, 1));
  // Letting go of b by hand sends it back too, and clears the key and the hidden cursor.
  InteractiveItem::ReleaseFromMouse();
  EXPECT_EQ(b->GetItemState(), InteractiveItem::kFlyingBack);
  EXPECT_EQ(Held(), "/");
  EXPECT_FALSE(cursors->IsHidden());
}

TEST_F(PanelTest, VisibilityRectKeepsTheHeldEntryInsideAndTogglesTheCursor) {
  // The rect spans 0..400 by 0..300, and the flag shows the system cursor while the mouse is
  // outside it.
  InitInteractive(
      ", visibility_rect = { 0, 0, 400, 300 }, show_cursor_out_of_visibility_rect = true");
  LoadInteractive(Entries({"a"}));
  auto item = InteractiveItem::FindById("a");
  item->SetState(InteractiveItem::kFounded);
  engine.SetMousePos(100, 100);
  ASSERT_TRUE(item->OnClick(860, 230, 1));
  // The 0.6 s update lets the pick-up easing finish, so the position follows the mouse directly
  // from here on.
  item->Update(0.6f);
  EXPECT_TRUE(cursors->IsHidden());

  engine.SetMousePos(500, 100);
  item->Update(0.01f);
  EXPECT_FALSE(cursors->IsHidden());
  // The mouse x of 500 is clamped to the rect's right edge at 400, and y stays 100.
  EXPECT_EQ(item->GetPosition(), hgeVector(400, 100));
  engine.quads.clear();
  item->Render();
  // Outside the rect the picture is drawn once, inside twice.
  EXPECT_EQ(PictureQuads().size(), 1u);

  engine.SetMousePos(200, 150);
  item->Update(0.01f);
  EXPECT_TRUE(cursors->IsHidden());
  EXPECT_EQ(item->GetPosition(), hgeVector(200, 150));
  engine.quads.clear();
  item->Render();
  EXPECT_EQ(PictureQuads().size(), 2u);
}

TEST_F(PanelTest, WithoutVisibilityRectTheEntryGoesAnywhereAndTheCursorStays) {
  InitInteractive();
  LoadInteractive(Entries({"a"}));
  auto item = InteractiveItem::FindById("a");
  item->SetState(InteractiveItem::kFounded);
  ASSERT_TRUE(item->OnClick(860, 230, 1));
  // The cursor is shown by hand. Without a rect, later updates must not hide it again.
  cursors->Hide(false, false);
  // The points lie off screen on both sides and back inside, and the entry must follow each one
  // exactly.
  for (const hgeVector at : {hgeVector(-50, -50), hgeVector(2000, 900), hgeVector(10, 10)}) {
    engine.SetMousePos(at.x, at.y);
    item->Update(0.6f);
    EXPECT_EQ(item->GetPosition(), at);
    EXPECT_FALSE(cursors->IsHidden());
  }
}

TEST_F(PanelTest, PanelPlatesFollowTheState) {
  InitInteractive();
  // The second entry turns its back plate off.
  LoadInteractive("{ " + Entry("a") + ", " + Entry("b", ", use_back_sprite = false") + " }");
  auto a = InteractiveItem::FindById("a");
  auto b = InteractiveItem::FindById("b");
  a->SetState(InteractiveItem::kFounded);
  b->SetState(InteractiveItem::kFounded);
  engine.quads.clear();
  a->Render();
  // Back plate, then the entry twice.
  EXPECT_EQ(PictureQuads().size(), 3u);
  engine.quads.clear();
  b->Render();
  // Without the plate, only the entry's two pictures are drawn.
  EXPECT_EQ(PictureQuads().size(), 2u);
}

TEST_F(PanelTest, EvidenceDeletedLeavesItsSlotEmptyAndFoundPlaysAtOnce) {
  InitEvidence();
  Run("records.evidence_items = { e2 = 'deleted', e3 = 'founded' }");
  LoadEvidence(
      "{ " + Entry("e1", ", sub_game = 2") + ", " + Entry("e2") + ", " + Entry("e3") + ", " +
      Entry("e4") + " }");
  const auto items = EvidenceItem::GetItems();
  ASSERT_EQ(items.size(), 3u);
  // The evidence slots are two columns at x 20 and 90, on rows 600 and 664. e2 would take (90,
  // 600), and that slot stays empty, so e3 and e4 fill the second row.
  EXPECT_EQ(items[0]->GetPanelPosition(), hgeVector(20, 600));
  EXPECT_EQ(items[1]->GetPanelPosition(), hgeVector(20, 664));
  EXPECT_EQ(items[2]->GetPanelPosition(), hgeVector(90, 664));
  // sub_game is read per entry and is 0 when it is not given.
  EXPECT_EQ(items[0]->GetSubGame(), 2);
  EXPECT_EQ(items[1]->GetSubGame(), 0);
  EXPECT_FALSE(EvidenceItem::FindById("e2"));
  EXPECT_EQ(items[1]->GetItemState(), EvidenceItem::kFounded);
  // Unlike an interactive entry, an evidence entry restored as founded plays its settle sound at
  // once.
  EXPECT_EQ(Sounds(), Strings{"settle_e3"});
  // Evidence records carry the current screen.
  EXPECT_EQ(Log(), Strings{"loc_a|evidence_items|e3|founded"});
}

TEST_F(PanelTest, EvidenceEntryIsPickedUpSentBackAndDeleted) {
  InitEvidence();
  LoadEvidence(Entries({"e1", "e2"}));
  auto e1 = EvidenceItem::FindById("e1");
  auto e2 = EvidenceItem::FindById("e2");
  e1->SetState(EvidenceItem::kFounded);
  e2->SetState(EvidenceItem::kFounded);
  Log();
  Sounds();
  // None of these raw states takes a click. Each probe gets fresh pictures and is destroyed at the
  // end of its loop pass.
  for (const int state : {1, 2, 6, 7, 8}) {
    EvidenceItem probe("p", Borrowed(sprite.get()), Borrowed(sprite.get()),
                       Borrowed(mouseSprite.get()), "", "");
    probe.SetState(state);
    EXPECT_FALSE(probe.OnClick(0, 0, 1)) << state;
  }
  // This drops whatever sounds and records the probes left behind.
  Sounds();
  Log();

  engine.SetMousePos(30, 610);
  ASSERT_TRUE(e1->OnClick(30, 610, 1));
  EXPECT_EQ(Held(), "EvidenceItem/e1");
  EXPECT_EQ(e1->GetItemState(), EvidenceItem::kHeld);
  // Picking up e2 while e1 is held sends e1 back.
  ASSERT_TRUE(e2->OnClick(100, 610, 1));
  EXPECT_EQ(e1->GetItemState(), EvidenceItem::kFlyingBack);
  EXPECT_EQ(Held(), "EvidenceItem/e2");
  // Back at scale founded width / carried size, whatever the two sizes.
  for (int i = 0; i < 60 && e1->GetItemState() == EvidenceItem::kFlyingBack; ++i)
    e1->Update(1.0f / 60.0f);
  EXPECT_EQ(e1->GetItemState(), EvidenceItem::kFounded);
  e2->SetState(EvidenceItem::kDeleted);
  EXPECT_EQ(e2->GetStrategyType(), Entity::kNone);
  // Each pick-up plays "pick_clue". The landing plays "settle_" with the id, and the deletion
  // plays "used_" with the id.
  EXPECT_EQ(Sounds(), (Strings{"pick_clue", "pick_clue", "settle_e1", "used_e2"}));
  EXPECT_EQ(Log(), (Strings{"loc_a|evidence_items|e1|moving to menu",
                            "loc_a|evidence_items|e1|founded", "loc_a|evidence_items|e2|deleted"}));
}

TEST_F(PanelTest, HoldingEvidenceThenClickingAnotherPanelOrACasualItemSendsItBack) {
  InitInteractive();
  LoadInteractive(Entries({"a"}));
  InitEvidence();
  LoadEvidence(Entries({"e1"}));
  auto a = InteractiveItem::FindById("a");
  auto e1 = EvidenceItem::FindById("e1");
  a->SetState(InteractiveItem::kFounded);
  e1->SetState(EvidenceItem::kFounded);

  // Evidence is held first, so clicking the other panel's entry must send it back.
  ASSERT_TRUE(e1->OnClick(30, 610, 1));
  ASSERT_TRUE(a->OnClick(860, 230, 1));
  EXPECT_EQ(e1->GetItemState(), EvidenceItem::kFlyingBack);
  EXPECT_EQ(Held(), "InteractiveItem/a");

  // One 10 s step is longer than any flight here, so e1 lands in a single update.
  e1->Update(10.0f);
  ASSERT_EQ(e1->GetItemState(), EvidenceItem::kFounded);
  ASSERT_TRUE(e1->OnClick(30, 610, 1));
  EXPECT_EQ(a->GetItemState(), InteractiveItem::kFlyingBack);
  CasualItem casual;
  casual.SetSprite(sprite.get());
  // The casual item reports false for the click, yet it still makes the held entry fly back and
  // clears the key. It leaves the casual item itself shown.
  EXPECT_FALSE(casual.OnClick(5, 5, 1));
  EXPECT_EQ(e1->GetItemState(), EvidenceItem::kFlyingBack);
  EXPECT_EQ(Held(), "/");
  EXPECT_EQ(casual.GetItemState(), CasualItem::kShown);

  // A held id that no panel knows is simply dropped.
  Hold("EvidenceItem", "ghost");
  // A held key whose id no panel knows is cleared without any entry being touched.
  InteractiveItem::ReleaseFromMouse();
  EXPECT_EQ(Held(), "/");
}

// A screen's script may set a panel's settings anew (the mini-game lays the
// evidence panel out in its own bar) while entries laid out before are shown:
// those keep the settings they were laid out with.
TEST_F(PanelTest, EntriesKeepTheSettingsTheyWereLaidOutWith) {
  const struct {
    const char* panel;
    void (*init)(lua_State*);
    std::function<void(const std::string&)> layOut;
    PanelItem* (*entry)();
  } panels[] = {
      {"inventory", InteractiveItem::InitStaticResources,
       [this](const std::string& entries) { LoadInteractive(entries); },
       [] { return static_cast<PanelItem*>(InteractiveItem::FindById("a").get()); }},
      {"evidence", EvidenceItem::InitStaticResources,
       [this](const std::string& entries) { LoadEvidence(entries); },
       [] { return static_cast<PanelItem*>(EvidenceItem::FindById("a").get()); }},
  };
  for (const auto& panel : panels) {
    // Each init replaces the class-wide settings with one column at (100, 600), the given pick-up
    // sound and the given return speed.
    const auto init = [&](const std::string& effect, int speed) {
      PushTable("{ position_columns_pairs = { {100, 600} }, back_sprite = 'pic', "
                "select_click_effect = '" + effect + "', speed_move_to_panel = " +
                std::to_string(speed) + " }");
      panel.init(L);
      lua_settop(L, 0);
    };
    init("pick_one", 100);
    panel.layOut(Entries({"a"}));
    PanelItem& entry = *panel.entry();
    entry.SetItemState(3);  // found, in its slot, in both panels
    // The settings change after the entry was laid out, and the entry must keep the first ones.
    init("pick_two", 1000);
    Sounds();
    engine.SetMousePos(110, 610);
    ASSERT_TRUE(entry.OnClick(110, 610, 1)) << panel.panel;
    EXPECT_EQ(Sounds(), Strings{"pick_one"}) << panel.panel;
    // Let go 100 px from its slot: back at its own speed.
    entry.SetPosition(200, 600);
    InteractiveItem::ReleaseFromMouse();
    // A flight of 100 px at the layout speed of 100 px/s takes 1 s. At the later 1000 px/s it
    // would take 0.1 s.
    EXPECT_FLOAT_EQ(entry.GetFlightTime(), 1.0f) << panel.panel;
    // Both classes are reset so that the second loop pass starts with no entries and no held key.
    InteractiveItem::Reset();
    EvidenceItem::Reset();
  }
}

}  // namespace
