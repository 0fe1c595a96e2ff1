// While no control changed, the GUI draws again the quads its controls kept,
// without visiting them, and reuses the mouse walk's answer. Whatever changes,
// a frame must draw and find what a walk over every control would.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "hgegui.h"
#include "hgesprite.h"
#include "support/fake_engine.h"

namespace {

// Draws one quad over its rect in its colour and keeps it, unless `live`.
class Tile : public hgeGUIObject {
 public:
  Tile(int ctrlId, float x1, float y1, float x2, float y2) {
    id = ctrlId;
    SetBounds(hgeRect(x1, y1, x2, y2));
  }
  void Render() override {
    ++renders;
    if (onRender) {
      const std::function<void()> hook = std::move(onRender);
      onRender = nullptr;
      hook();
    }
    sprite.SetColor(color);
    sprite.RenderStretch(rect.x1, rect.y1, rect.x2, rect.y2);
  }
  bool KeepDrawing(const HGE*, std::vector<hgeQuad>& quads) const override {
    if (live) return false;
    quads.push_back(sprite.GetQuad());
    return true;
  }
  bool HitsByRect() const override { return byRect; }
  bool HitTest(float x, float y) override {
    ++hitTests;
    return hgeGUIObject::HitTest(x, y);
  }
  void MouseOver(bool over) override { under = over; }

  hgeSprite sprite{0, 0, 0, 1, 1};
  bool live = false;
  bool byRect = true;
  bool under = false;
  int renders = 0;
  int hitTests = 0;
  // Runs once, at the start of the next Render.
  std::function<void()> onRender;
};

class KeptGuiTest : public FakeEngineTest {
 protected:
  Tile* Add(int ctrlId) {
    const float x = 10.0f * static_cast<float>(ctrlId);
    Tile* tile = new Tile(ctrlId, x, 0.0f, x + 10.0f, 10.0f);
    gui.AddCtrl(tile);
    return tile;
  }
  Tile* Get(int ctrlId) { return static_cast<Tile*>(gui.GetCtrl(ctrlId)); }
  std::vector<hgeQuad> Frame() {
    engine.ClearRecords();
    gui.Render();
    return engine.quads;
  }
  // What a walk over every visible control, bottom first, draws.
  std::vector<hgeQuad> Visit() {
    engine.ClearRecords();
    for (hgeGUIObject* ctrl = gui.GetFirstCtrl(); ctrl; ctrl = ctrl->next)
      if (ctrl->bVisible) ctrl->Render();
    return engine.quads;
  }
  // The tiles drawn, by their left edge (ten times their id).
  static std::vector<int> Drawn(const std::vector<hgeQuad>& quads) {
    std::vector<int> ids;
    for (const hgeQuad& quad : quads) ids.push_back(static_cast<int>(quad.v[0].x / 10.0f));
    return ids;
  }
  void Input() {
    gui.Update(0.1f);
    engine.AdvanceFrame(0.1f);
  }

  hgeGUI gui;
};

bool SameQuads(const std::vector<hgeQuad>& a, const std::vector<hgeQuad>& b) {
  return a.size() == b.size() &&
         (a.empty() || std::memcmp(a.data(), b.data(), a.size() * sizeof(hgeQuad)) == 0);
}

TEST_F(KeptGuiTest, EachFrameDrawsWhatAWalkOverEveryControlWould) {
  for (int i = 1; i <= 5; ++i) Add(i);
  Get(3)->live = true;
  struct Step {
    const char* what;
    std::function<void()> change;
  };
  const Step steps[] = {
      {"first", [] {}},
      {"unchanged", [] {}},
      {"bounds", [&] { Get(2)->SetBounds(hgeRect(20, 5, 35, 25)); }},
      {"moved", [&] { Get(4)->MoveBounds(1.5f, -2.0f); }},
      {"moved by the GUI", [&] { gui.Move(3.0f, 4.0f); }},
      {"moved to", [&] { gui.MoveCtrl(5, 50.0f, 60.0f); }},
      {"coloured", [&] { Get(1)->SetColor(0x80FF0000); }},
      {"all coloured", [&] { gui.SetColor(0x40102030); }},
      {"hidden", [&] { gui.ShowCtrl(2, false); }},
      {"shown", [&] { Get(2)->SetVisibleFlag(true); }},
      {"added", [&] { Add(6); }},
      {"deleted", [&] { gui.DelCtrl(4); }},
      {"the live one hidden", [&] { Get(3)->SetVisibleFlag(false); }},
      {"turned live",
       [&] {
         Get(1)->live = true;
         Get(1)->MarkChanged();
       }},
      {"kept again",
       [&] {
         Get(1)->live = false;
         Get(1)->MarkChanged();
       }},
  };
  for (const Step& step : steps) {
    step.change();
    const std::vector<hgeQuad> first = Frame();
    const std::vector<hgeQuad> second = Frame();
    const std::vector<hgeQuad> visited = Visit();
    EXPECT_TRUE(SameQuads(first, visited)) << step.what;
    EXPECT_TRUE(SameQuads(second, visited)) << step.what << ", drawn again";
  }
}

TEST_F(KeptGuiTest, OnlyLiveControlsAreVisitedWhileNothingChanges) {
  Tile* kept = Add(1);
  Tile* live = Add(2);
  live->live = true;
  Frame();
  const int keptRenders = kept->renders;
  const int liveRenders = live->renders;
  EXPECT_EQ(Drawn(Frame()), (std::vector<int>{1, 2}));
  EXPECT_EQ(Drawn(Frame()), (std::vector<int>{1, 2}));
  EXPECT_EQ(kept->renders, keptRenders);
  EXPECT_EQ(live->renders, liveRenders + 2);
  kept->SetColor(0xFF00FF00);
  Frame();
  EXPECT_EQ(kept->renders, keptRenders + 1);
}

// A live control's Render that adds or deletes controls: the rest of that
// frame is walked as ever (a deleted control skipped, an added one drawn in
// the same pass), and the next frames draw the new order.
TEST_F(KeptGuiTest, ControlsAddedAndDeletedWhileDrawnAreDrawnAsByTheWalk) {
  for (int i = 1; i <= 4; ++i) Add(i);
  Tile* live = Get(2);
  live->live = true;
  Frame();
  EXPECT_EQ(Drawn(Frame()), (std::vector<int>{1, 2, 3, 4}));

  // During a frame drawn from the kept list.
  live->onRender = [&] {
    gui.DelCtrl(3);
    Add(5);
  };
  EXPECT_EQ(Drawn(Frame()), (std::vector<int>{1, 2, 4, 5}));
  EXPECT_EQ(Drawn(Frame()), (std::vector<int>{1, 2, 4, 5}));
  EXPECT_EQ(Drawn(Frame()), (std::vector<int>{1, 2, 4, 5}));

  // During a frame that walks every control; the earlier one is already drawn.
  Get(4)->SetColor(0xFFFFFF00);
  live->onRender = [&] {
    gui.DelCtrl(1);
    gui.DelCtrl(4);
    Add(6);
  };
  EXPECT_EQ(Drawn(Frame()), (std::vector<int>{1, 2, 5, 6}));
  EXPECT_EQ(Drawn(Frame()), (std::vector<int>{2, 5, 6}));
  EXPECT_EQ(Drawn(Frame()), (std::vector<int>{2, 5, 6}));

  // A change of a control drawn later in the same frame.
  live->onRender = [&] { Get(6)->SetBounds(hgeRect(60, 1, 70, 11)); };
  const std::vector<hgeQuad> drawn = Frame();
  ASSERT_EQ(drawn.size(), 3u);
  EXPECT_EQ(drawn[2].v[0].y, 1.0f);
  EXPECT_TRUE(SameQuads(Frame(), Visit()));
}

TEST_F(KeptGuiTest, AStillMouseFindsTheControlThatMovedUnderIt) {
  Tile* low = Add(1);
  Tile* high = Add(5);
  engine.SetMousePos(15.0f, 5.0f);
  Input();
  EXPECT_TRUE(low->under);
  const int tests = low->hitTests + high->hitTests;
  Input();
  Input();
  EXPECT_EQ(low->hitTests + high->hitTests, tests) << "nothing changed: no walk";

  high->SetBounds(hgeRect(12, 0, 20, 10));
  Input();
  EXPECT_TRUE(high->under);
  EXPECT_FALSE(low->under);
  high->SetEnabledFlag(false);
  Input();
  EXPECT_TRUE(low->under);
  high->SetEnabledFlag(true);
  gui.Move(100.0f, 0.0f);
  Input();
  EXPECT_FALSE(low->under);
  EXPECT_FALSE(high->under);
  gui.Move(-100.0f, 0.0f);
  Tile* top = Add(9);
  top->SetBounds(hgeRect(0, 0, 100, 100));
  Input();
  EXPECT_TRUE(top->under);
  gui.DelCtrl(9);
  Input();
  EXPECT_TRUE(high->under);
  engine.SetMousePos(5.0f, 5.0f);
  Input();
  EXPECT_FALSE(high->under);

  // A control that tests otherwise is asked every time.
  high->byRect = false;
  high->MarkChanged();
  engine.SetMousePos(15.0f, 5.0f);
  Input();
  const int asked = high->hitTests;
  Input();
  Input();
  EXPECT_EQ(high->hitTests, asked + 2);
}

}  // namespace
