// The GUI draws the quads of images that stand still without visiting them:
// after every kind of change, the frame that follows and the one after it
// must draw what a walk calling every visible control's Render would.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>
#include <vector>

#include "controls/control_fixture.h"
#include "entities/entity.h"

namespace {

// Fixture whose two helpers each clear the engine's records first, so the quads they return come
// from that one pass only.
class ImageKeptDrawingTest : public ControlTest {
 protected:
  // Draws one frame through the GUI's own Render, which may reuse the quads it kept for images
  // that did not change.
  std::vector<hgeQuad> Frame() {
    engine.ClearRecords();
    screen->GetGui()->Render();
    return engine.quads;
  }
  // Reference drawing: walks the next chain from the first control and calls Render on each
  // visible one, so nothing kept is reused.
  std::vector<hgeQuad> Visit() {
    engine.ClearRecords();
    for (hgeGUIObject* ctrl = screen->GetGui()->GetFirstCtrl(); ctrl; ctrl = ctrl->next)
      if (ctrl->bVisible) ctrl->Render();
    return engine.quads;
  }
};

// Compares byte for byte: positions, colours and texture coordinates of every vertex; two empty
// vectors count as equal without reaching memcmp.
bool SameQuads(const std::vector<hgeQuad>& a, const std::vector<hgeQuad>& b) {
  return a.size() == b.size() &&
         (a.empty() || std::memcmp(a.data(), b.data(), a.size() * sizeof(hgeQuad)) == 0);
}

TEST_F(ImageKeptDrawingTest, TheDrawingFollowsEveryChange) {
  // Three levels (top holds mid, which holds low) plus a separate image, so a change to a parent
  // must reach a grandchild's quads.
  Build(R"({ { id = "top", kind = "image", sprite = "pic", rect = {10, 20, 100, 50}, controls = {
               { id = "mid", kind = "image", sprite = "pic", rect = {5, 5, 40, 30}, controls = {
                 { id = "low", kind = "image", sprite = "pic2", rect = {2, 3, 8, 8} } } } } },
             { id = "side", kind = "image", sprite = "pic", rect = {300, 20, 30, 30} } })");
  Image* top = Find<Image>("top");
  Image* mid = Find<Image>("mid");
  Image* low = Find<Image>("low");
  Image* side = Find<Image>("side");
  hgeGUI* gui = screen->GetGui();
  struct Step {
    const char* what;
    std::function<void()> change;
  };
  // The steps run in order, each on the state the earlier ones left; "animation playing", for one,
  // needs low to hold "anim" already, so reordering changes what is tested.
  const Step steps[] = {
      {"first", [] {}},
      {"unchanged", [] {}},
      {"moved", [&] { low->MoveBy(1.5f, -2.0f); }},
      {"child of a moved parent", [&] { top->MoveBy(-3.0f, 4.0f); }},
      {"resized", [&] { side->SetBounds(hgeRect(300, 20, 340, 70)); }},
      {"moved by the GUI", [&] { gui->Move(2.0f, 2.0f); }},
      {"moved to", [&] { gui->MoveCtrl(side->id, 250.0f, 10.0f); }},
      {"offset", [&] { top->SetRect(hgeRect(1, 2, 3, 4)); }},
      {"colour", [&] { mid->SetColor(0x80FF0000); }},
      {"alpha", [&] { top->SetAlpha(0.25f); }},
      {"GUI colour", [&] { gui->SetColor(0xC0C0C0C0); }},
      {"hidden", [&] { mid->SetHide(true); }},
      {"shown", [&] { mid->SetHide(false); }},
      {"hidden by the GUI", [&] { gui->ShowCtrl(side->id, false); }},
      {"shown by the GUI", [&] { gui->ShowCtrl(side->id, true); }},
      {"other picture", [&] { top->SetSprite("pic2"); }},
      {"picture changed in place", [&] { mid->GetPicture()->SetTextureRect(8, 8, 16, 16); }},
      {"picture flipped", [&] { side->GetPicture()->SetFlip(true, false); }},
      {"no picture", [&] { top->SetSprite(""); }},
      {"picture back", [&] { top->SetSprite("pic"); }},
      {"animation started", [&] { low->SetSprite("anim"); }},
      {"animation playing", [&] { gui->Update(0.0f); }},
      {"animation on", [&] { gui->Update(0.15f); }},
      {"animation to its end",
       [&] {
         // Four more updates of 0.15 s each, 0.6 s on top of the step before.
         for (int i = 0; i < 4; ++i) gui->Update(0.15f);
       }},
      {"frame set", [&] { low->SetFrame(1); }},
      {"animation replayed",
       [&] {
         low->Play();
         gui->Update(0.15f);
       }},
      {"animation stopped", [&] { low->Stop(); }},
      {"sprite again", [&] { low->SetSprite("pic"); }},
      {"blinking",
       [&] {
         // The update after setting the blink lets the frame that follows show it mid-blink, not
         // just at its start.
         side->SetBlink(1.0f, 1.0f, "show");
         gui->Update(0.3f);
       }},
      {"blinking on", [&] { gui->Update(0.3f); }},
      {"blink over",
       [&] {
         for (int i = 0; i < 4; ++i) gui->Update(0.3f);
       }},
      {"entity attached", [&] { side->AddEntity(std::make_shared<Entity>()); }},
      {"control added",
       [&] {
         // Builds onto the existing screen, so a control appears after the GUI has kept quads for
         // the others.
         Build(R"({ { id = "late", kind = "image", sprite = "pic2", rect = {40, 40, 10, 10} } })");
       }},
      {"control deleted", [&] { gui->DelCtrl(side->id); }},
      {"developer mode", [&] { mid->EnterDeveloperMode(); }},
  };
  // After each change, the first frame shows whether the change was noticed and the second whether
  // the kept drawing built from it holds.
  for (const Step& step : steps) {
    step.change();
    const std::vector<hgeQuad> first = Frame();
    const std::vector<hgeQuad> second = Frame();
    const std::vector<hgeQuad> visited = Visit();
    // An empty visit would make every comparison pass, so each step must draw something.
    EXPECT_FALSE(visited.empty()) << step.what;
    EXPECT_TRUE(SameQuads(first, visited)) << step.what;
    EXPECT_TRUE(SameQuads(second, visited)) << step.what << ", drawn again";
  }
}

}  // namespace
