/*
 * Tests SearchItem and its Piece objects through the ItemTest fixture. MakeSearchItem builds an
 * entry with its pieces at the given points, and Click sends a click to a piece. Frames runs the
 * entry's updates, by default also drawing, which the particle tests rely on. A clicked piece
 * flies to its entry, arrives, plays a burst and becomes done. Once every piece is done the entry
 * is complete, and its shift timer then takes it to gone. The tests read the saved records from
 * Log(), the script events from events.events and the location's notices.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "items/item_fixture.h"

namespace {

// This keeps the text between a log line's first and second bars. For "loc_a|founded_pieces|cup|"
// that gives "founded_pieces", and for "found|cup|500|100|10" it gives "cup".
std::vector<std::string> Categories(const std::vector<std::string>& log) {
  std::vector<std::string> result;
  for (const std::string& line : log) {
    const std::size_t bar = line.find('|');
    const std::size_t next = line.find('|', bar + 1);
    result.push_back(line.substr(bar + 1, next - bar - 1));
  }
  return result;
}

TEST_F(ItemTest, ThreePiecesRecordEachClickEveryEarlyArrivalThenTheEntryIsFound) {
  LoadSearchCommonData();
  // The entry sits at (500, 100), which the speed and price tests rely on. Pieces after the first
  // get "_2" and "_3" added to the id.
  auto item = MakeSearchItem("cup", {{100, 100}, {100, 300}, {120, 500}});
  for (const auto& piece : item->GetPieces()) ASSERT_TRUE(Click(*piece));
  // Each piece is found at its click; the entry only once it is whole.
  EXPECT_EQ(Log(), (std::vector<std::string>{"loc_a|founded_pieces|cup|",
                                             "loc_a|founded_pieces|cup_2|",
                                             "loc_a|founded_pieces|cup_3|"}));
  EXPECT_EQ(events.events, (std::vector<std::string>{"PIECE_CLICKED cup", "PIECE_CLICKED cup_2",
                                                     "PIECE_CLICKED cup_3"}));

  // 300 frames at 60 per second are five seconds, enough for all three pieces to arrive.
  Frames(*item, 300);
  ASSERT_EQ(item->GetItemState(), SearchItem::kComplete);
  const std::vector<std::string> log = Log();
  // The first three records are the clicks. Then come two more piece records as pieces arrive
  // early, then the entry record, then the "found" line.
  EXPECT_EQ(Categories(log),
            (std::vector<std::string>{"founded_pieces", "founded_pieces", "founded_pieces",
                                      "founded_pieces", "founded_pieces", "founded_search_items",
                                      "cup"}));
  EXPECT_EQ(log[5], "loc_a|founded_search_items|cup|");
  EXPECT_EQ(log.back(), "found|cup|500|100|10");
  // The two recorded pieces are two different ones; the last to land is not.
  EXPECT_NE(log[3], log[4]);
  for (const auto& piece : item->GetPieces()) {
    EXPECT_EQ(piece->GetItemState(), Piece::kDone);
    EXPECT_EQ(piece->GetStrategyType(), Entity::kNone);
  }
  EXPECT_EQ(item->GetArrivedCount(), 3);
}

// The handler gets the screen and the piece id. It returns the global answer, so one Lua line
// flips the result between the two clicks.
TEST_F(ItemTest, AClickHandlerAnsweringOneTakesTheClickAndChangesNothing) {
  LoadSearchCommonData();
  Run("answer = 1 function on_piece(screen, id, x, y) note('ask|' .. screen .. '|' .. id) "
      "return answer end");
  auto item = MakeSearchItem("cup", {{100, 100}});
  Piece& piece = *item->GetPieces()[0];
  piece.SetClickHandler("on_piece");
  EXPECT_TRUE(Click(piece));
  EXPECT_EQ(piece.GetItemState(), Piece::kClickable);
  EXPECT_FALSE(piece.GetParticles().IsInitialized());
  EXPECT_EQ(Log(), std::vector<std::string>{"ask|loc_a|cup"});
  EXPECT_TRUE(events.events.empty());
  // The handler call must leave the Lua stack empty.
  EXPECT_EQ(lua_gettop(L), 0);

  Run("answer = 0");
  EXPECT_TRUE(Click(piece));
  // With an answer of 0, the click proceeds and the piece starts flying.
  EXPECT_EQ(piece.GetItemState(), Piece::kFlying);
}

TEST_F(ItemTest, SpeedBandsTakeTheLowerBandAtTheirBoundaries) {
  LoadSearchCommonData();
  const struct {
    float length;
    float speed;
  } cases[] = {{301.0f, 400.0f},        {300.0f, 200.0f}, {201.0f, 200.0f}, {200.0f, 400.0f / 3.0f},
               {101.0f, 400.0f / 3.0f}, {100.0f, 100.0f}, {10.0f, 100.0f}};
  for (const auto& c : cases) {
    // The piece starts at x = 500 - length on the entry's row, so its straight path is exactly
    // length.
    auto item = MakeSearchItem("cup", {{500.0f - c.length, 100.0f}});
    Piece& piece = *item->GetPieces()[0];
    EXPECT_FLOAT_EQ(piece.GetPathLength(), c.length);
    ASSERT_TRUE(Click(piece));
    EXPECT_FLOAT_EQ(piece.GetSpeed(), c.speed) << c.length;
  }
}

TEST_F(ItemTest, ARoutePointWhoseHandlerSaysNoHaltsThePieceUntilTheScriptResumesIt) {
  LoadSearchCommonData();
  // Returning 0 at every route point halts the piece there.
  Run("function on_segment(screen, id, index) note('seg|' .. id .. '|' .. index) return 0 end");
  auto item = MakeSearchItem("cup", {{100, 100}});
  Piece& piece = *item->GetPieces()[0];
  PushTable("{ route = { {100, 400}, {400, 400} } }");
  piece.LoadRoute(L);
  lua_pop(L, 1);
  piece.SetRouteSegmentHandler("on_segment");
  // Through the route: 300 + 300 + 316 px.
  EXPECT_NEAR(piece.GetPathLength(), 600.0f + std::sqrt(100.0f * 100.0f + 300.0f * 300.0f), 0.01f);
  ASSERT_TRUE(Click(piece));

  // Two seconds is enough to reach the first route point at (100, 400) and stop there.
  Frames(*item, 120);
  EXPECT_EQ(piece.GetItemState(), Piece::kHalted);
  EXPECT_EQ(piece.GetRouteIndex(), 1);
  EXPECT_NEAR(piece.GetPosition().x, 100.0f, 2.0f);
  EXPECT_NEAR(piece.GetPosition().y, 400.0f, 2.0f);
  // Another second of frames must leave it halted, not drifting.
  Frames(*item, 60);
  EXPECT_NEAR(piece.GetPosition().y, 400.0f, 2.0f);

  // Setting kFlying by hand is the way to resume. The piece then stops again at the next point,
  // (400, 400).
  piece.SetItemState(Piece::kFlying);
  Frames(*item, 60);
  EXPECT_EQ(piece.GetItemState(), Piece::kHalted);
  EXPECT_NEAR(piece.GetPosition().x, 400.0f, 2.0f);
  piece.SetItemState(Piece::kFlying);
  Frames(*item, 120);
  EXPECT_EQ(item->GetItemState(), SearchItem::kComplete);
  const std::vector<std::string> log = Log();
  // Each route point asks its handler exactly once, including the point where the piece was
  // resumed.
  EXPECT_EQ(std::count(log.begin(), log.end(), "seg|cup|0"), 1);
  EXPECT_EQ(std::count(log.begin(), log.end(), "seg|cup|1"), 1);
}

TEST_F(ItemTest, APieceLockedByAUsableItemIsTakenOnlyOnceItIsOpen) {
  LoadSearchCommonData();
  auto box = std::make_shared<StubUsable>("box", 0);
  // "other" is already in state 2, so only the usable whose id matches the piece's can unlock it.
  location->usables = {std::make_shared<StubUsable>("other", 2), box};
  auto item = MakeSearchItem("cup", {{100, 100}});
  Piece& piece = *item->GetPieces()[0];
  piece.SetUsableItemId("box");
  // States 0, 1 and 4 of the box refuse the click and leave the piece clickable.
  for (int state : {0, 1, 4}) {
    box->SetItemState(state);
    EXPECT_FALSE(Click(piece)) << state;
    EXPECT_EQ(piece.GetItemState(), Piece::kClickable);
  }
  // State 2 opens the box, and only then is the piece taken.
  box->SetItemState(2);
  EXPECT_TRUE(Click(piece));
}

TEST_F(ItemTest, CompletionWaitsForTheBurstToDrawNoParticle) {
  LoadSearchCommonData();
  auto item = MakeSearchItem("cup", {{100, 100}});
  Piece& piece = *item->GetPieces()[0];
  ASSERT_TRUE(Click(piece));
  // Never drawn: the burst never reports that it is empty.
  Frames(*item, 400, false);
  EXPECT_EQ(piece.GetItemState(), Piece::kArrived);
  EXPECT_EQ(item->GetItemState(), SearchItem::kInPlay);
  // Drawing lets the burst report that it is empty, which ends the arrival and completes the
  // entry.
  Frames(*item, 60);
  EXPECT_EQ(piece.GetItemState(), Piece::kDone);
  EXPECT_EQ(item->GetItemState(), SearchItem::kComplete);
}

TEST_F(ItemTest, ABurstDroppedByTheLocationEndsTheArrival) {
  LoadSearchCommonData();
  auto item = MakeSearchItem("cup", {{100, 100}});
  Piece& piece = *item->GetPieces()[0];
  ASSERT_TRUE(Click(piece));
  Frames(*item, 100, false);
  ASSERT_EQ(piece.GetItemState(), Piece::kArrived);
  // Dropping the burst counts as a burst that is over, even with no drawing.
  piece.ResetParticles();
  Frames(*item, 1, false);
  EXPECT_EQ(item->GetItemState(), SearchItem::kComplete);
}

TEST_F(ItemTest, ACompleteEntryTellsTheLocationOfItsLinksAndLeavesByTheShiftTimer) {
  LoadSearchCommonData();
  auto item = MakeSearchItem("cup", {{100, 100}});
  item->SetInteractiveLink("key_on_loc");
  item->SetEvidenceLink("note_on_loc");
  item->SetDisplayMode(SearchItem::kCaptionMode);
  ASSERT_TRUE(Click(*item->GetPieces()[0]));
  Frames(*item, 200);
  ASSERT_EQ(item->GetItemState(), SearchItem::kComplete);
  // One notice is sent per link, each made of the entry id and the link id.
  EXPECT_EQ(location->notices, (std::vector<std::string>{"cup key_on_loc", "cup note_on_loc"}));
  // Names mode without a strike burst still leaves the list.
  EXPECT_FALSE(item->GetStrikeParticles().IsInitialized());
  // The first call returns 0.2 after subtracting 0.3, which shows that the timer starts at 0.5.
  // The entry stays complete while the timer is above zero.
  EXPECT_FLOAT_EQ(item->UpdateShiftTimer(-0.3f), 0.2f);
  EXPECT_EQ(item->GetItemState(), SearchItem::kComplete);
  EXPECT_LE(item->UpdateShiftTimer(-0.3f), 0.0f);
  EXPECT_EQ(item->GetItemState(), SearchItem::kGone);
  // The location is told only on the call after the one that made the entry gone.
  item->UpdateShiftTimer(-0.3f);
  EXPECT_EQ(location->notices,
            (std::vector<std::string>{"cup key_on_loc", "cup note_on_loc", "cup search_item",
                                      "cup  check_if_user_can_click_any_item"}));
}

TEST_F(ItemTest, ACaptionEntryWithAStrikeBurstIsGoneWhenTheBurstIsOver) {
  LoadSearchCommonData(", search_item_on_screen_position_caption_mode_strike_particles = 'spark'");
  auto item = MakeSearchItem("cup", {{100, 100}});
  item->SetDisplayMode(SearchItem::kCaptionMode);
  ASSERT_TRUE(Click(*item->GetPieces()[0]));
  bool finished = false;
  for (int i = 0; i < 400 && !finished; ++i) {
    // Update returns true once the entry has finished. Drawing the entry and its piece lets both
    // bursts run out.
    finished = item->Update(1.0f / 60.0f);
    item->Render();
    item->GetPieces()[0]->Render();
    if (item->GetItemState() == SearchItem::kComplete) {
      // The strike burst runs for the whole time the entry is complete.
      EXPECT_TRUE(item->GetStrikeParticles().IsInitialized());
    }
  }
  EXPECT_TRUE(finished);
  EXPECT_EQ(item->GetItemState(), SearchItem::kGone);
  EXPECT_EQ(location->notices,
            (std::vector<std::string>{"cup search_item", "cup  check_if_user_can_click_any_item"}));
}

TEST_F(ItemTest, CaptionsCountThePiecesInPlay) {
  LoadSearchCommonData();
  auto item = MakeSearchItem("cup", {{100, 100}, {100, 200}, {100, 300}});
  // The count is of pieces still in play. Three clickable pieces give "x3".
  EXPECT_EQ(item->GetCaption(), "cup x3");
  item->SetName("Tea cup");
  item->GetPieces()[0]->SetItemState(Piece::kDone);
  EXPECT_EQ(item->GetCaption(), "Tea cup x2");
  item->GetPieces()[1]->SetItemState(Piece::kArrived);
  // One piece is done and one has arrived, which leaves a single piece in play, and a count of one
  // is not shown.
  EXPECT_EQ(item->GetCaption(), "Tea cup");
  // Setting the entry to waiting puts every piece into waiting too.
  item->SetState(SearchItem::kWaiting);
  for (const auto& piece : item->GetPieces()) EXPECT_EQ(piece->GetItemState(), Piece::kWaiting);
}

TEST_F(ItemTest, WithoutAHandlerThePieceStartsItsPriceEffectAHandlerIsToldInstead) {
  LoadSearchCommonData(", peace_price_particles_offset = {0, 20}");
  Run("function on_price(id, name, x, y, bx, by, price) "
      "note(id .. '|' .. name .. '|' .. x .. '|' .. y .. '|' .. bx .. '|' .. by .. '|' .. price) "
      "end");
  auto item = MakeSearchItem("cup", {{100, 100}, {100, 300}});
  // Counting the running effects shows whether a click started a price effect.
  const std::size_t before = magic->GetRunningEffects().size();
  ASSERT_TRUE(Click(*item->GetPieces()[0]));
  EXPECT_EQ(magic->GetRunningEffects().size(), before + 1);

  Piece& second = *item->GetPieces()[1];
  second.SetHandler("on_price");
  ASSERT_TRUE(Click(second));
  // When a handler is set, no new effect is started.
  EXPECT_EQ(magic->GetRunningEffects().size(), before + 1);
  // Price point: entry (500, 100) + half its 64 x 32 picture + (0, 20).
  const std::vector<std::string> log = Log();
  ASSERT_GE(log.size(), 2u);
  // (132, 316) is the piece's (100, 300) plus the same half picture, (32, 16).
  EXPECT_EQ(log[log.size() - 2], "cup_2|+10|532|136|132|316|10");
  EXPECT_EQ(log.back(), "loc_a|founded_pieces|cup_2|");
}

TEST_F(ItemTest, MissingClassWideSettingsFailTheLoadWithTheStackKept) {
  const struct {
    const char* table;
    const char* error;
  } cases[] = {
      {"{ peace_effect_start = 'a', peace_effect_finish = 'b', search_item_particles = 'c' }",
       "can't init piece item common data."},
      {"{ peace_particles = 'p', peace_effect_start = 'a', peace_effect_finish = 'b' }",
       "can't init search item common data."},
  };
  for (const auto& c : cases) {
    PushTable(c.table);
    // Each case omits one class-wide key and must fail with the matching message.
    EXPECT_EQ(CrushText([&] { SearchItem::LoadCommonData(L); }), c.error);
    // On failure, the settings table is still on the stack.
    EXPECT_EQ(lua_gettop(L), 1);
    lua_pop(L, 1);
  }
}

}  // namespace

namespace {

TEST_F(ItemTest, TheStrokeShowsUnderTheMouseOnlyWhenNothingElseClaimsIt) {
  LoadSearchCommonData();
  auto box = std::make_shared<StubUsable>("box", 0);
  location->usables = {box};
  auto item = MakeSearchItem("cup", {{100, 100}});
  Piece& piece = *item->GetPieces()[0];
  piece.SetStrokeSprite(sprite.get());
  piece.SetUsableItemId("box");
  // The lambda counts the pictures drawn by one Render, with the records cleared before it.
  auto quads = [&] {
    engine.ClearRecords();
    piece.Render();
    return PictureQuads().size();
  };
  engine.SetMousePos(400, 400);
  // With the mouse away from the piece, only the piece is drawn.
  EXPECT_EQ(quads(), 1u);
  engine.SetMousePos(110, 110);
  // With the mouse over the piece, the stroke is drawn as well.
  EXPECT_EQ(quads(), 2u);
  location->dialog = true;
  // An open dialog claims the mouse, so the stroke is hidden.
  EXPECT_EQ(quads(), 1u);
  location->dialog = false;
  // In state 1, the box claims the piece, so the stroke is hidden again.
  box->SetItemState(1);
  EXPECT_EQ(quads(), 1u);

  // A blink shows the stroke wherever the mouse is, fading in and out.
  engine.SetMousePos(400, 400);
  piece.StartBlink();
  piece.Update(0.25f);
  engine.ClearRecords();
  piece.Render();
  ASSERT_EQ(PictureQuads().size(), 2u);
  // Time left 1.75 s: a = 0.5 - 0.5 cos(2 pi 2 1.75 / 2) = 0.5.
  EXPECT_EQ(PictureQuads()[1].v[0].col >> 24, 0x7Fu);
  // Two more seconds run past the blink's end, so blinking stops and the stroke is hidden with the
  // mouse away.
  piece.Update(2.0f);
  EXPECT_FALSE(piece.IsBlinking());
  EXPECT_EQ(quads(), 1u);
}

TEST_F(ItemTest, TheStrikeLineFollowsTheCaptionAlignment) {
  engine.AddTexture("fonts/font.png", 64, 64);
  // The font's one glyph "A" is 8 px wide and 10 px tall.
  engine.AddFile("fonts/t.fnt", "[HGEFONT]\nBitmap=font.png\nChar=\"A\",0,0,8,10,0,0\n");
  hgeFont font("fonts/t.fnt");
  lookup.fonts["t"] = &font;
  const struct {
    int alignment;
    float x;
  } cases[] = {{0, 495.0f}, {1, 500.0f}, {2, 479.0f}};
  for (const auto& c : cases) {
    LoadSearchCommonData(
        ", search_item_on_screen_position_caption_mode_strike_sprite_line = 'pic'"
        ", caption_found_font = 't', search_item_on_screen_position_caption_mode_aligment = " +
        std::to_string(c.alignment));
    auto item = MakeSearchItem("cup", {{100, 100}});
    item->SetName("AAAA");
    item->SetDisplayMode(SearchItem::kCaptionMode);
    // StrikeOut(false) places the line at once, with no burst.
    item->StrikeOut(false);
    // Width 4 x 8 + 2 x 5 margin, height 10, line 5 thick.
    EXPECT_FLOAT_EQ(item->GetStrikeLine().GetPosition().x, c.x) << c.alignment;
    // y is 100 + 10 / 2 - 5 / 2 = 102.5, which centres the 5 px line on the 10 px text.
    EXPECT_FLOAT_EQ(item->GetStrikeLine().GetPosition().y, 102.5f);
    // The scale stretches the 64 x 32 picture to 42 x 5 px.
    EXPECT_FLOAT_EQ(item->GetStrikeLine().GetScaleX(), 42.0f / 64.0f);
    EXPECT_FLOAT_EQ(item->GetStrikeLine().GetScaleY(), 5.0f / 32.0f);
    // Moving the entry moves its line.
    item->SetPosition(600.0f, 100.0f);
    EXPECT_FLOAT_EQ(item->GetStrikeLine().GetPosition().x, c.x + 100.0f);
  }
}

}  // namespace
