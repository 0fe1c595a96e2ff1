// The list control: rows, clicks, the wheel, drawing and the list functions.
#include <gmock/gmock.h>

#include <climits>
#include <cstdlib>
#include <functional>
#include <limits>
#include <set>
#include <string>
#include <vector>

#include "controls/list.h"
#include "controls/widget_input_fixture.h"

using ::testing::HasSubstr;

namespace {

class ListTest : public WidgetInputTest {
 protected:
  void SetUp() override {
    WidgetInputTest::SetUp();
    Run(R"(sel_log = ''
      function OnSelect(old, new, old_text, new_text)
        sel_log = sel_log .. old .. '>' .. new .. ':' .. old_text .. '>' .. new_text .. ';'
      end)");
  }
  // Rows are 10 pixels high in font "f"; 40 pixels give 4 rows.
  List* Make(int items, const std::string& extra = "", const std::string& id = "names") {
    std::string list = "{";
    for (int i = 1; i <= items; ++i) list += "'item" + std::to_string(i) + "',";
    list += "}";
    Build(R"({ { id = ")" + id + R"(", kind = "list", rect = {100, 100, 200, 40}, font = "f",
                 on_change_selection = "OnSelect", items = )" +
          list + ", " + extra + " } }");
    return Find<List>(id);
  }
  void Click(List* list, float y, bool release = true) {
    engine.SetMousePos(150.0f, y);
    list->MouseLButton(true);
    if (release) list->MouseLButton(false);
  }
  // One frame of the screen's GUI with the pointer at (x, y).
  void GuiFrame(float x, float y) {
    engine.SetMousePos(x, y);
    screen->GetGui()->Update(0.1f);
    engine.AdvanceFrame(0.1f);
  }
  // The left button pressed at one point and let go at another, through the
  // GUI, which gives the release to the list wherever the pointer is.
  void PressAndRelease(float px, float py, float rx, float ry) {
    GuiFrame(px, py);
    engine.PressKey(HGEK_LBUTTON);
    GuiFrame(px, py);
    GuiFrame(rx, ry);
    engine.ReleaseKey(HGEK_LBUTTON);
    GuiFrame(rx, ry);
    GuiFrame(rx, ry);
  }
  std::string LuaError(const std::string& code) {
    if (luaL_dostring(L, code.c_str()) == 0) return "<none>";
    const std::string text = lua_tostring(L, -1);
    lua_pop(L, 1);
    return text;
  }
};

// A top index past the last item, from a table, the program, a script or
// items deleted beneath it, is the last item, as one below 1 is the first:
// kept, the list drew nothing and a click picked nothing.
TEST_F(ListTest, ATopIndexPastTheLastItemIsTheLastItem) {
  const struct {
    const char* form;
    std::function<void(List*, const std::string&)> then;
    unsigned top;
  } cases[] = {
      {"the table's", [](List*, const std::string&) {}, 6},
      {"set", [](List* list, const std::string&) { list->SetTopIndex(1000); }, 6},
      {"set by a script",
       [this](List*, const std::string& id) { Run("hge.list_set_top('" + id + "', 4e9)"); }, 6},
      {"items deleted",
       [](List* list, const std::string&) {
         list->SetTopIndex(5);
         for (int i = 0; i < 3; ++i) list->DeleteItem(1);
       },
       3},
      {"a deletion with items left from the top",
       [](List* list, const std::string&) {
         list->SetTopIndex(4);
         list->DeleteItem(1);
       },
       4},
  };
  int n = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.form);
    const std::string id = "past" + std::to_string(n++);
    List* list = Make(6, "top_index = 9", id);
    c.then(list, id);
    EXPECT_EQ(list->GetTopIndex(), c.top);
    // The rows drawn, from the top index on: their glyphs' distinct heights.
    engine.ClearRecords();
    list->Render();
    std::set<float> rows;
    for (std::size_t i = 1; i < engine.quads.size(); ++i) rows.insert(engine.quads[i].v[0].y);
    const std::size_t left = list->GetItemCount() - c.top + 1;
    EXPECT_EQ(rows.size(), std::min<std::size_t>(left, 4));
    Run("sel_log = ''");
    Click(list, 105.0f);
    EXPECT_EQ(list->GetSelectedIndex(), c.top);
  }
}

TEST_F(ListTest, ClicksSelectOnReleaseCountingFromTheTopIndex) {
  List* list = Make(10, "top_index = 3");
  Click(list, 105.0f, false);  // pressed, not released
  EXPECT_EQ(list->GetSelectedIndex(), 0u);
  Click(list, 105.0f);
  EXPECT_EQ(list->GetSelectedIndex(), 3u);
  Click(list, 115.0f);
  EXPECT_EQ(list->GetSelectedIndex(), 4u);
  Click(list, 115.0f);  // the selected item again: no call
  EXPECT_EQ(Global("sel_log"), "0>3:>item3;3>4:item3>item4;");

  List* few = Make(2, "", "few");
  Click(few, 125.0f);  // below the last item
  EXPECT_EQ(few->GetSelectedIndex(), 0u);
  Click(few, 95.0f);  // above the list
  EXPECT_EQ(few->GetSelectedIndex(), 0u);
  // Far below every row, where a row number no longer fits any integer.
  for (float far : {1e30f, std::numeric_limits<float>::infinity()}) {
    Click(few, far);
    EXPECT_EQ(few->GetSelectedIndex(), 0u) << far;
  }
}

// The GUI gives the release to the list that took the press, wherever the
// pointer is: only a row drawn under the pointer is picked. The list is
// x 100 to 300, y 100 to 140, rows of 10 from item 3 (10 items); the press
// is on item 4.
TEST_F(ListTest, AReleasePicksOnlyARowDrawnUnderThePointer) {
  struct Case {
    float x, y;          // where the button is let go
    unsigned selected;   // 0: nothing picked, no handler called
    float proportion;    // of the font: 0.5 sets rows 5 apart (5 drawn)
  };
  const Case cases[] = {
      {150.0f, 115.0f, 4, 1.0f},   // on the row pressed
      {150.0f, 132.0f, 6, 1.0f},   // another row of the list
      {299.0f, 139.0f, 6, 1.0f},   // the last pixel inside
      {150.0f, 145.0f, 0, 1.0f},   // below the list, where item 7 would be
      {150.0f, 140.0f, 0, 1.0f},   // on its lower edge
      {150.0f, 175.0f, 0, 1.0f},   // far below
      {350.0f, 115.0f, 0, 1.0f},   // beside it, right
      {300.0f, 115.0f, 0, 1.0f},   // on its right edge
      {50.0f, 125.0f, 0, 1.0f},    // beside it, left
      {150.0f, 95.0f, 0, 1.0f},    // above it
      // A condensed font: five rows drawn in the top 25 pixels of 40.
      {150.0f, 122.0f, 7, 0.5f},   // the fifth row drawn
      {150.0f, 127.0f, 0, 0.5f},   // below the rows drawn: item 8 is not
      {150.0f, 138.0f, 0, 0.5f},
  };
  int n = 0;
  for (const Case& c : cases) {
    font->SetProportion(c.proportion);
    Run("sel_log = ''");
    List* list = Make(10, "top_index = 3", "p" + std::to_string(n++));
    const float pressY = c.proportion == 1.0f ? 115.0f : 107.0f;  // item 4
    PressAndRelease(150.0f, pressY, c.x, c.y);
    const std::string what = "let go at " + std::to_string(c.x) + ", " + std::to_string(c.y) +
                             ", proportion " + std::to_string(c.proportion);
    EXPECT_EQ(list->GetSelectedIndex(), c.selected) << what;
    const std::string call = c.selected == 0 ? ""
                                             : "0>" + std::to_string(c.selected) + ":>item" +
                                                   std::to_string(c.selected) + ";";
    EXPECT_EQ(Global("sel_log"), call) << what;
  }
  font->SetProportion(1.0f);
}

// 4 rows; `deleted` items are erased from the front before the wheel turns.
TEST_F(ListTest, WheelTable) {
  struct Case {
    int items;
    unsigned top;
    int notches;
    unsigned expected;
    int deleted;
  };
  const Case cases[] = {
      {10, 1, -1, 2, 0}, {10, 7, -1, 7, 0}, {10, 1, 1, 1, 0},  {10, 5, 1, 4, 0},
      {10, 5, 3, 2, 0},  {10, 2, 5, 1, 0},  {10, 6, -1, 7, 0}, {10, 0, -1, 1, 0},
      {4, 1, -1, 1, 0},  {3, 1, -1, 1, 0},
      // Notches that outrun the rows step as far as the list goes (to the
      // last item, as every step may), also from the top.
      {10, 3, -9, 10, 0}, {7, 0, -6, 6, 0}, {10, 1, -4, 5, 0}, {10, 5, -5, 10, 0},
      // Notches at the ends of the int range (a negated INT_MIN has no int).
      {10, 3, INT_MIN, 10, 0}, {10, 5, INT_MAX, 1, 0},
      // Items deleted under a list scrolled down: up reaches the first item,
      // however few are left; down stays where it is. Deleted past the top,
      // the last item left is on top.
      {6, 3, 1, 2, 2}, {6, 3, 5, 1, 2}, {6, 5, 1, 1, 4}, {6, 3, -1, 3, 2}, {3, 3, 1, 2, 0},
  };
  int n = 0;
  for (const Case& c : cases) {
    List* list = Make(c.items, "top_index = " + std::to_string(c.top), "w" + std::to_string(n++));
    for (int i = 0; i < c.deleted; ++i) list->DeleteItem(1);
    list->MouseWheel(c.notches);
    EXPECT_EQ(list->GetTopIndex(), c.expected) << c.items << " items (" << c.deleted
                                               << " deleted), top " << c.top << ", "
                                               << c.notches << " notches";
  }
  EXPECT_EQ(Global("sel_log"), "");

  // Six items scrolled to the third, the first two deleted: the last two
  // left show, and two notches up bring back the two above them.
  List* list = Make(6, "top_index = 3", "deleted");
  list->DeleteItem(1);
  list->DeleteItem(1);
  const auto lowestRow = [&] {
    engine.ClearRecords();
    list->Render();
    float y = 0.0f;
    for (std::size_t i = 1; i < engine.quads.size(); ++i) y = std::max(y, engine.quads[i].v[0].y);
    return y;
  };
  EXPECT_EQ(list->GetItem(list->GetTopIndex()), "item5");
  EXPECT_FLOAT_EQ(lowestRow(), 110.0f);  // two rows drawn, two empty
  list->MouseWheel(1);
  list->MouseWheel(1);
  EXPECT_EQ(list->GetTopIndex(), 1u);
  EXPECT_EQ(list->GetItem(1), "item3");
  EXPECT_FLOAT_EQ(lowestRow(), 130.0f);  // all four
}

TEST_F(ListTest, RowCountRoundsToTheNearestRowAndRowsAreAtLeastOnePixel) {
  struct Case {
    float height;
    int rows;
  };
  for (const Case& c : {Case{35.0f, 4}, Case{34.0f, 3}, Case{40.0f, 4}, Case{4.0f, 0}}) {
    List* list = Make(1);
    list->SetBounds(hgeRect(list->rect.x1, list->rect.y1, list->rect.x2, list->rect.y1 + c.height));
    EXPECT_EQ(list->GetRowCount(), c.rows) << c.height;
    AGameWindow::ClearScreenState();
    screen = std::make_shared<ControlScreen>(&engine, "screen_a");
    AGameWindow::AddScreen(screen);
    AGameWindow::SetScreenById("screen_a");
  }
  List* list = Make(3);
  font->SetScale(0.0f);
  EXPECT_EQ(list->GetRowCount(), 0);
  Click(list, 150.0f);  // rows of height 0 count as 1 pixel: row 51, no item
  list->MouseMove(10.0f, 2.0f);
  EXPECT_EQ(list->GetHoveredRow(), 3);
  font->SetScale(1.0f);
}

TEST_F(ListTest, ItemsAreBoundChecked) {
  List* list = Make(3, "selected_index = 7");
  list->DeleteItem(0);
  list->DeleteItem(4);
  EXPECT_EQ(list->GetItemCount(), 3u);
  EXPECT_EQ(list->GetItem(7), "");
  list->DeleteItem(2);
  EXPECT_EQ(list->GetItem(2), "item3");
  EXPECT_EQ(list->GetSelectedIndex(), 7u);
  list->Clear();
  EXPECT_EQ(list->GetItemCount(), 0u);
  EXPECT_EQ(list->GetSelectedIndex(), 0u);
  engine.ClearRecords();
  list->Render();  // no items: the edge line only, no mark
  EXPECT_EQ(engine.lines.size(), 1u);
}

// An index below 1 in the table means none, as in the list functions: never
// one past every item, which would leave the list empty for good.
TEST_F(ListTest, NegativeIndexesInTheTableAreNone) {
  struct Case {
    std::string keys;
    unsigned top, selected;
  };
  const Case cases[] = {
      {"top_index = -1, selected_index = -1", 0, 0},
      {"top_index = -1", 0, 0},
      {"selected_index = -5", 0, 0},
      {"top_index = -3e9, selected_index = -3e9", 0, 0},
      {"top_index = -1, selected_index = 9", 0, 9},  // a named top: no scroll
      {"top_index = 2.9, selected_index = 1.5", 2, 1},
  };
  int n = 0;
  for (const Case& c : cases) {
    List* list = Make(10, c.keys, "n" + std::to_string(n++));
    EXPECT_EQ(list->GetTopIndex(), c.top) << c.keys;
    EXPECT_EQ(list->GetSelectedIndex(), c.selected) << c.keys;
    engine.ClearRecords();
    list->Render();
    float lowest = 0.0f;
    for (std::size_t i = 1; i < engine.quads.size(); ++i)
      lowest = std::max(lowest, engine.quads[i].v[0].y);
    EXPECT_FLOAT_EQ(lowest, 130.0f) << c.keys;  // four rows of items
    list->MouseWheel(-1);
    EXPECT_EQ(list->GetTopIndex(), c.top + 1) << c.keys;
  }
  EXPECT_EQ(Global("sel_log"), "");
}

TEST_F(ListTest, DrawsRowsWithSelectionHoverAndScrollMark) {
  List* list = Make(6, "selected_index = 2, top_index = 2, selected_color = 'FF0000FF'");
  list->MouseMove(10.0f, 12.0f);  // the second visible row: item 3
  EXPECT_EQ(list->GetHoveredRow(), 3);
  engine.ClearRecords();
  list->Render();
  // The back quad, the hover quad and the glyphs of the four rows that fit.
  const hgeQuad& back = engine.quads[0];
  EXPECT_EQ(back.v[0].col, 0xFF000000u);
  std::size_t hover = 0;
  int blueGlyphs = 0;
  float lowest = 0.0f;
  for (std::size_t i = 1; i < engine.quads.size(); ++i) {
    if (engine.quads[i].v[0].col == 0xFF00FF00u) hover = i;
    if (engine.quads[i].v[0].col == 0xFF0000FFu) ++blueGlyphs;
    lowest = std::max(lowest, engine.quads[i].v[0].y);
  }
  ASSERT_NE(hover, 0u);
  EXPECT_FLOAT_EQ(engine.quads[hover].v[0].y, 110.0f);
  EXPECT_FLOAT_EQ(engine.quads[hover].v[2].y, 120.0f);
  EXPECT_EQ(blueGlyphs, 5);  // "item2" in the selected colour
  EXPECT_FLOAT_EQ(lowest, 130.0f);  // the fourth row; the fifth would start below the list
  ASSERT_EQ(engine.lines.size(), 3u);
  EXPECT_EQ(engine.lines[0].color, 0xFFFFFFFFu);
  // Items 2 to 5 of 6 in view: the mark from 1/6 to 5/6 of the height.
  EXPECT_FLOAT_EQ(engine.lines[1].y1, 100.0f + 40.0f * 1.0f / 6.0f);
  EXPECT_FLOAT_EQ(engine.lines[1].y2, 100.0f + 40.0f * 5.0f / 6.0f);
  EXPECT_EQ(font->GetColor(), 0xFFFFFFFFu);  // restored

  list->SetAlpha(0.0f);
  engine.ClearRecords();
  list->Render();
  for (const hgeQuad& q : engine.quads) EXPECT_EQ(q.v[0].col >> 24, 0u);
}

// The mark shows which share of the items is in view and never runs past
// the list (40 pixels high from y 100, 4 rows).
TEST_F(ListTest, TheScrollMarkStaysInsideTheList) {
  struct Case {
    int items;
    unsigned top;
    float ya, yb;  // 0: no mark
  };
  const Case cases[] = {
      {6, 0, 100.0f, 100.0f + 40.0f * 4.0f / 6.0f},
      {6, 1, 100.0f, 100.0f + 40.0f * 4.0f / 6.0f},
      {6, 3, 100.0f + 40.0f * 2.0f / 6.0f, 140.0f},  // scrolled to the end
      {10, 10, 136.0f, 140.0f},                        // the last item alone
      {3, 0, 100.0f, 140.0f},                          // fewer items than rows
      {1, 0, 100.0f, 140.0f},
      {3, 5, 100.0f + 40.0f * 2.0f / 3.0f, 140.0f},  // a top past the items: the last item
      {0, 5, 0.0f, 0.0f},                           // no items: nothing in view
  };
  int n = 0;
  for (const Case& c : cases) {
    List* list = Make(c.items, "top_index = " + std::to_string(c.top), "m" + std::to_string(n++));
    engine.ClearRecords();
    list->Render();
    const std::string what = std::to_string(c.items) + " items, top " + std::to_string(c.top);
    if (c.ya == 0.0f) {
      EXPECT_EQ(engine.lines.size(), 1u) << what;
      continue;
    }
    ASSERT_EQ(engine.lines.size(), 3u) << what;
    for (int i = 1; i <= 2; ++i) {
      EXPECT_FLOAT_EQ(engine.lines[i].y1, c.ya) << what;
      EXPECT_FLOAT_EQ(engine.lines[i].y2, c.yb) << what;
      EXPECT_GE(engine.lines[i].y1, 100.0f) << what;
      EXPECT_LE(engine.lines[i].y2, 140.0f) << what;
    }
    EXPECT_FLOAT_EQ(engine.lines[2].x1, engine.lines[1].x1 + 1.0f) << what;
  }

  // A font of proportion 2 sets rows 20 apart: two rows show, while the row
  // count (of the font's 10-pixel line) says 4. The mark spans the two rows
  // in view, and the wheel brings the third item in.
  font->SetProportion(2.0f);
  List* tall = Make(3, "", "tall");
  const auto mark = [&] {
    engine.ClearRecords();
    tall->Render();
    EXPECT_EQ(engine.lines.size(), 3u);
    return engine.lines.size() == 3 ? std::make_pair(engine.lines[1].y1, engine.lines[1].y2)
                                    : std::make_pair(0.0f, 0.0f);
  };
  EXPECT_EQ(tall->GetRowCount(), 4);
  EXPECT_EQ(mark(), std::make_pair(100.0f, 100.0f + 40.0f * 2.0f / 3.0f));
  for (int i = 0; i < 3; ++i) tall->MouseWheel(-1);
  EXPECT_EQ(tall->GetTopIndex(), 2u);
  EXPECT_EQ(mark(), std::make_pair(100.0f + 40.0f / 3.0f, 140.0f));
  font->SetProportion(1.0f);
}

// Rows draw inside the list's rectangle only, moved by the drawing offset:
// a row the lower edge cuts shows cut, none spills onto what lies below.
// Item texts start at the left edge.
TEST_F(ListTest, RowsDrawOnlyInsideTheRectangle) {
  struct Case {
    float height;
    unsigned top;
    float hoverY;   // pointer y inside the list
    float lowest;   // the lowest edge a row's quad reaches
  };
  const Case cases[] = {
      {40.0f, 0, 35.0f, 140.0f},  // 4 rows fit; the fifth would be 140 to 150
      {40.0f, 3, 35.0f, 140.0f},  // scrolled: items 3 to 6, then 7 below
      {35.0f, 0, 33.0f, 135.0f},  // 3.5 rows: the fourth row cut at 135
      {34.0f, 5, 31.0f, 134.0f},  // 3.4 rows (3 by count): the cut row still shows its top
      {44.5f, 0, 42.0f, 144.0f},  // to whole pixels of the rectangle
  };
  int n = 0;
  for (const Case& c : cases) {
    List* list = Make(10, "top_index = " + std::to_string(c.top), "r" + std::to_string(n++));
    list->SetBounds(hgeRect(100.0f, 100.0f, 300.0f, 100.0f + c.height));
    list->MouseMove(10.0f, c.hoverY);  // the hover band on the cut row
    engine.ClearRecords();
    list->Render();
    const std::string what =
        "height " + std::to_string(c.height) + ", top " + std::to_string(c.top);
    ASSERT_GT(engine.quads.size(), 2u) << what;
    float lowest = 0.0f, leftmostGlyph = 1e9f;
    bool hoverSeen = false;
    for (std::size_t i = 1; i < engine.quads.size(); ++i) {
      const hgeQuad& q = engine.quads[i];
      for (const hgeVertex& v : q.v) {
        EXPECT_GE(v.x, 100.0f) << what << ", quad " << i;
        EXPECT_LE(v.x, 300.0f) << what << ", quad " << i;
        EXPECT_GE(v.y, 100.0f) << what << ", quad " << i;
        EXPECT_LE(v.y, 100.0f + c.height) << what << ", quad " << i;
        lowest = std::max(lowest, v.y);
      }
      if (q.v[0].col == 0xFF00FF00u) {
        hoverSeen = true;
      } else {
        leftmostGlyph = std::min(leftmostGlyph, q.v[0].x);
      }
    }
    EXPECT_TRUE(hoverSeen) << what;
    EXPECT_FLOAT_EQ(lowest, c.lowest) << what;
    EXPECT_FLOAT_EQ(leftmostGlyph, 100.0f) << what;
    // Drawing after the list is not clipped.
    ASSERT_FALSE(engine.clippings.empty()) << what;
    const FakeEngine::Clipping& last = engine.clippings.back();
    EXPECT_EQ(last.x + last.y + last.w + last.h, 0) << what;
  }

  // Moved by the drawing offset, the rows stay inside the rectangle moved.
  List* moved = Make(10, "", "moved");
  moved->SetRect(hgeRect(5.0f, 20.0f, 5.0f, 20.0f));
  engine.ClearRecords();
  moved->Render();
  ASSERT_GT(engine.quads.size(), 1u);
  for (const hgeQuad& q : engine.quads) {
    for (const hgeVertex& v : q.v) {
      EXPECT_GE(v.y, 120.0f);
      EXPECT_LE(v.y, 160.0f);
      EXPECT_GE(v.x, 105.0f);
    }
  }
}

// What content laid out by the row count sees: texts from the left edge, and
// the wheel, one notch at a time, bringing the last item wholly into view
// when the lower edge cuts a row (rows of 10 pixels from y 100; the row
// count stays the rounded one).
TEST_F(ListTest, TheWheelBringsTheLastItemWholeIntoViewAndTextsStartAtTheLeftEdge) {
  struct Case {
    float height;
    int items;
    unsigned top;
    int notches;  // one at a time; below 0 down
    unsigned expectedTop;
    unsigned watched;  // an item that must show whole
    int rows;          // the row count
  };
  const Case cases[] = {
      {40.0f, 3, 0, 0, 0, 1, 4},
      {45.0f, 5, 1, -1, 2, 5, 5},     // 4.5 rows: item 5 was cut for good
      {35.0f, 10, 1, -20, 8, 10, 4},  // 3.5 rows, scrolled to the end
      {55.0f, 7, 0, -20, 3, 7, 6},
      {35.0f, 10, 8, 20, 1, 1, 4},    // and back to the top
      {40.0f, 10, 1, -20, 7, 10, 4},  // rows that fit exactly stop as ever
      {45.0f, 4, 0, -5, 0, 4, 5},     // every item whole: no scrolling
  };
  int n = 0;
  for (const Case& c : cases) {
    List* list = Make(c.items,
                      "top_index = " + std::to_string(c.top) + ", selected_index = " +
                          std::to_string(c.watched) + ", selected_color = 'FF0000FF'",
                      "e" + std::to_string(n++));
    list->SetBounds(hgeRect(100.0f, 100.0f, 300.0f, 100.0f + c.height));
    for (int i = 0; i < std::abs(c.notches); ++i) list->MouseWheel(c.notches < 0 ? -1 : 1);
    const std::string what = "height " + std::to_string(c.height) + ", " +
                             std::to_string(c.items) + " items, top " + std::to_string(c.top) +
                             ", " + std::to_string(c.notches) + " notches";
    EXPECT_EQ(list->GetTopIndex(), c.expectedTop) << what;
    EXPECT_EQ(list->GetRowCount(), c.rows) << what;
    engine.ClearRecords();
    list->Render();
    std::vector<const hgeQuad*> glyphs;
    for (const hgeQuad& q : engine.quads)
      if (q.v[0].col == 0xFF0000FFu) glyphs.push_back(&q);
    const std::string text = "item" + std::to_string(c.watched);
    ASSERT_EQ(glyphs.size(), text.size()) << what;
    EXPECT_FLOAT_EQ(glyphs[0]->v[0].x, 100.0f) << what;
    for (const hgeQuad* q : glyphs) {
      EXPECT_FLOAT_EQ(q->v[2].y - q->v[0].y, 10.0f) << what;
      EXPECT_GE(q->v[0].y, 100.0f) << what;
      EXPECT_LE(q->v[2].y, 100.0f + c.height) << what;
    }
  }
  EXPECT_EQ(Global("sel_log"), "");
}

// A selection the program or a script makes brings its row into view with
// the fewest rows scrolled, and calls no handler; a click needs no scroll.
TEST_F(ListTest, ASelectionMadeByTheProgramIsScrolledIntoView) {
  struct Case {
    float height;
    unsigned top;
    unsigned selected;
    unsigned expectedTop;
  };
  const Case cases[] = {
      {40.0f, 0, 4, 0},   // in view: nothing moves
      {40.0f, 0, 6, 3},   // below: the last row
      {40.0f, 0, 10, 7},
      {40.0f, 5, 2, 2},   // above: the first row
      {40.0f, 5, 8, 5},
      {40.0f, 5, 9, 6},
      {40.0f, 5, 0, 5},   // no selection
      {40.0f, 5, 11, 5},  // no such item
      {35.0f, 0, 6, 4},   // 3.5 rows: the row shows whole, three rows
      {5.0f, 0, 6, 6},    // lower than a row: the row at the top
  };
  int n = 0;
  for (const Case& c : cases) {
    List* list = Make(10, "top_index = " + std::to_string(c.top), "s" + std::to_string(n++));
    list->SetBounds(hgeRect(100.0f, 100.0f, 300.0f, 100.0f + c.height));
    list->SetSelectedIndex(c.selected);
    EXPECT_EQ(list->GetTopIndex(), c.expectedTop)
        << "height " << c.height << ", top " << c.top << ", selected " << c.selected;
    EXPECT_EQ(list->GetSelectedIndex(), c.selected);
  }

  // From a script, as the player page does on entry: the seventh of seven
  // names in a list of four rows, then drawn in the selected colour.
  List* names = Make(7, "selected_color = 'FF0000FF'", "names");
  Run(R"(hge.list_set_sel_item("names", 7))");
  EXPECT_EQ(names->GetTopIndex(), 4u);
  engine.ClearRecords();
  names->Render();
  int blueGlyphs = 0;
  for (const hgeQuad& q : engine.quads)
    if (q.v[0].col == 0xFF0000FFu) {
      ++blueGlyphs;
      EXPECT_GE(q.v[0].y, 130.0f);
      EXPECT_LE(q.v[2].y, 140.0f);
    }
  EXPECT_EQ(blueGlyphs, 5);  // "item7" on the last row

  // A table's selection shows unless the table names the top index.
  EXPECT_EQ(Make(10, "selected_index = 9", "t1")->GetTopIndex(), 6u);
  EXPECT_EQ(Make(10, "selected_index = 9, top_index = 1", "t2")->GetTopIndex(), 1u);
  EXPECT_EQ(Global("sel_log"), "");

  // A condensed font (proportion 0.8) sets rows 8 pixels apart while the
  // row count takes its 10-pixel line: 12 rows would fit in 100 pixels, but
  // the count (10) and one more are drawn. The twelfth item shows on the
  // eleventh row.
  font->SetProportion(0.8f);
  List* condensed = Make(20, "selected_color = 'FF0000FF'", "condensed");
  condensed->SetBounds(hgeRect(100.0f, 100.0f, 300.0f, 200.0f));
  condensed->SetSelectedIndex(12);
  EXPECT_EQ(condensed->GetTopIndex(), 2u);
  engine.ClearRecords();
  condensed->Render();
  blueGlyphs = 0;
  for (const hgeQuad& q : engine.quads)
    if (q.v[0].col == 0xFF0000FFu) {
      ++blueGlyphs;
      EXPECT_FLOAT_EQ(q.v[0].y, 180.0f);
    }
  EXPECT_EQ(blueGlyphs, 6);  // "item12"
  font->SetProportion(1.0f);
}

// The hovered row is the item under the pointer: when the list scrolls under
// a still pointer (the wheel, a script), the hover moves to the new item.
TEST_F(ListTest, TheHoverFollowsThePointerWhenTheListScrolls) {
  List* list = Make(10);
  list->MouseOver(true);
  list->MouseMove(10.0f, 12.0f);  // the second row
  EXPECT_EQ(list->GetHoveredRow(), 2);
  struct Step {
    int notches;
    unsigned top;
    int hovered;
  };
  // From top 0 a notch down gives top 1: the same rows.
  for (const Step& step : {Step{-1, 1, 2}, Step{-2, 3, 4}, Step{1, 2, 3}, Step{-2, 4, 5}}) {
    list->MouseWheel(step.notches);
    EXPECT_EQ(list->GetTopIndex(), step.top) << step.notches;
    EXPECT_EQ(list->GetHoveredRow(), step.hovered) << step.notches;
  }
  engine.ClearRecords();
  list->Render();
  std::vector<float> bands;
  for (const hgeQuad& q : engine.quads)
    if (q.v[0].col == 0xFF00FF00u) bands.push_back(q.v[0].y);
  EXPECT_EQ(bands, std::vector<float>{110.0f});  // still the row under the pointer

  Run(R"(hge.list_set_top("names", 1))");
  EXPECT_EQ(list->GetHoveredRow(), 2);
  list->SetSelectedIndex(9);  // scrolls to top 6
  EXPECT_EQ(list->GetHoveredRow(), 7);

  // Once the pointer has left, nothing is hovered whatever scrolls.
  list->MouseOver(false);
  list->MouseWheel(1);
  EXPECT_EQ(list->GetHoveredRow(), -1);
}

TEST_F(ListTest, LoadingNeedsTheSelectionHandler) {
  EXPECT_THAT(BuildError(R"({ { id = "l", kind = "list" } })"),
              HasSubstr("handler : on_change_selection not found"));
}

TEST_F(ListTest, ListFunctions) {
  Make(3, "", "names");
  Run(R"(
    hge.list_add_item("names", "dora")
    count = hge.list_get_item_count("names")
    rows = hge.list_get_row_count("names")
    i0, t0 = hge.list_get_sel_item("names")
    hge.list_set_sel_item("names", 4)
    i1, t1 = hge.list_get_sel_item("names")
    hge.list_set_top("names", 2.9)
    top = hge.list_get_top("names")
    hge.list_set_sel_item("names", 9)
    i2, t2 = hge.list_get_sel_item("names")
    hge.list_del_sel_item("names")
    count2 = hge.list_get_item_count("names")
    hge.list_set_sel_item("names", 0)
    hge.list_del_sel_item("names")
    hge.list_set_sel_item("names", 1)
    hge.list_del_sel_item("names")
    count3 = hge.list_get_item_count("names"))");
  EXPECT_EQ(Global("count"), "4");
  EXPECT_EQ(Global("rows"), "4");
  EXPECT_EQ(Global("i0") + "|" + Global("t0"), "0|");
  EXPECT_EQ(Global("i1") + "|" + Global("t1"), "4|dora");
  EXPECT_EQ(Global("top"), "2");
  EXPECT_EQ(Global("i2") + "|" + Global("t2"), "9|");
  EXPECT_EQ(Global("count2"), "4");
  EXPECT_EQ(Global("count3"), "3");
  EXPECT_EQ(Global("sel_log"), "");
  // Below 1 is none (0), as the list counts: never an index past every end.
  Run(R"(
    hge.list_set_top("names", -1)
    hge.list_set_sel_item("names", -1)
    negative_top = hge.list_get_top("names")
    negative_sel, negative_text = hge.list_get_sel_item("names")
    hge.list_set_top("names", -1e10)
    hge.list_set_sel_item("names", -1e10)
    far_top = hge.list_get_top("names")
    far_sel = hge.list_get_sel_item("names"))");
  EXPECT_EQ(Global("negative_top"), "0");
  EXPECT_EQ(Global("negative_sel") + "|" + Global("negative_text"), "0|");
  EXPECT_EQ(Global("far_top") + "|" + Global("far_sel"), "0|0");
  EXPECT_THAT(LuaError(R"(hge.list_get_top("nothing"))"),
              HasSubstr("can't find control with id:'nothing and type: List'"));
  EXPECT_THAT(LuaError(R"(hge.list_add_item("names", nil))"), HasSubstr("list_add_item"));
}

}  // namespace
