// A list that the pointer comes over without moving, as when a page opens
// under a resting pointer, lights the row under it at once.
#include <gtest/gtest.h>

#include <vector>

#include "controls/list.h"
#include "controls/widget_input_fixture.h"

namespace {

class ListUnderStillPointer : public WidgetInputTest {};

TEST_F(ListUnderStillPointer, TheRowUnderThePointerIsLitWhenThePointerComesOver) {
  Run("function OnPick() end");
  Build(R"({ { id = "names", kind = "list", rect = {100, 100, 200, 40}, font = "f",
               on_change_selection = "OnPick", items = {"a", "b", "c"} } })");
  List* list = Find<List>("names");
  ASSERT_NE(list, nullptr);
  engine.SetMousePos(150.0f, 115.0f);  // rows are 10 high: the second
  list->MouseOver(true);
  EXPECT_EQ(list->GetHoveredRow(), 2);
  engine.ClearRecords();
  list->Render();
  std::vector<float> bands;
  for (const hgeQuad& q : engine.quads)
    if (q.v[0].col == 0xFF00FF00u) bands.push_back(q.v[0].y);
  EXPECT_EQ(bands, std::vector<float>{110.0f});

  list->MouseOver(false);
  EXPECT_EQ(list->GetHoveredRow(), -1);
}

}  // namespace
