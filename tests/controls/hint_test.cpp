// Tooltips of controls and the light event-driven dialog.
#include <gmock/gmock.h>

#include "controls/button.h"
#include "controls/control_fixture.h"
#include "controls/hint.h"
#include "core/player.h"

using ::testing::HasSubstr;

namespace {

constexpr float kFrame = 0.125f;  // exact in binary: the timers land on their ends

class HintTest : public ControlTest {
 protected:
  void SetUp() override {
    ControlTest::SetUp();
    // A button without pictures (it draws nothing) that owns a hint at
    // (200, 100) relative to it.
    Build(R"({ { id = "owner", kind = "button", rect = {100, 100, 80, 20},
                 controls = { { id = "tip", kind = "hint", back_sprite = "pic",
                                rect = {100, 0, 60, 20} } } } })");
    hint = Find<Hint>("tip");
    owner = Find("owner");
  }
  // One GUI frame with the mouse at (x, y).
  void GuiFrame(float x, float y) {
    engine.SetMousePos(x, y);
    screen->GetGui()->Update(kFrame);
    engine.AdvanceFrame(kFrame);
  }
  static int Alpha(const AControl& control) { return static_cast<int>(control.color >> 24); }

  Hint* hint = nullptr;
  AControl* owner = nullptr;
};

TEST_F(HintTest, TheFactoryAttachesItAsTheOwnersHintAndHidesIt) {
  ASSERT_NE(hint, nullptr);
  EXPECT_EQ(owner->GetHint(), hint);
  EXPECT_EQ(hint->GetParent(), owner);
  EXPECT_FALSE(hint->bVisible);
  EXPECT_TRUE(IsControlMovedAway(hint));
  EXPECT_EQ(hint->rect.x1 - 10000.0f, 200.0f);
  EXPECT_EQ(hint->GetState(), Hint::kHidden);
}

TEST_F(HintTest, LeavingWithinTheSecondNeverShowsIt) {
  GuiFrame(110, 110);
  EXPECT_EQ(hint->GetState(), Hint::kWaiting);
  for (int i = 0; i < 6; ++i) GuiFrame(110, 110);  // 0.75 s over the owner
  EXPECT_EQ(hint->GetState(), Hint::kWaiting);
  GuiFrame(500, 500);
  EXPECT_EQ(hint->GetState(), Hint::kHidden);
  EXPECT_FALSE(hint->bVisible);
  EXPECT_TRUE(IsControlMovedAway(hint));
  for (int i = 0; i < 16; ++i) {
    GuiFrame(500, 500);
    EXPECT_EQ(Alpha(*hint), 0);
  }
}

TEST_F(HintTest, ShowsAfterASecondAndFadesInOverHalfASecondOncePerFrame) {
  GuiFrame(110, 110);  // over: the wait begins
  for (int i = 0; i < 8; ++i) GuiFrame(110, 110);
  EXPECT_EQ(hint->GetState(), Hint::kFadingIn);
  EXPECT_FALSE(IsControlMovedAway(hint));
  for (int i = 0; i < 3; ++i) GuiFrame(110, 110);  // 1.375 s
  EXPECT_EQ(hint->GetState(), Hint::kFadingIn);
  EXPECT_NEAR(Alpha(*hint), static_cast<int>(0.75f * 255.0f), 1);
  GuiFrame(110, 110);  // 1.5 s
  EXPECT_EQ(hint->GetState(), Hint::kShown);
  EXPECT_EQ(hint->color, 0xFFFFFFFFu);
  // Drawn once a frame, by the GUI: its two halves.
  engine.ClearRecords();
  screen->GetGui()->Render();
  EXPECT_EQ(engine.quads.size(), 2u);
  EXPECT_EQ(engine.quads[0].v[0].x, 200.0f);
  EXPECT_EQ(engine.quads[1].v[1].x, 260.0f);
  // Leaving fades it out.
  GuiFrame(500, 500);
  EXPECT_EQ(hint->GetState(), Hint::kFadingOut);
  for (int i = 0; i < 4; ++i) GuiFrame(500, 500);
  EXPECT_EQ(hint->GetState(), Hint::kHidden);
  EXPECT_FALSE(hint->bVisible);
}

TEST_F(HintTest, HidingTheOwnerDuringTheFadeInFadesOutFromTheCurrentAlpha) {
  GuiFrame(110, 110);
  for (int i = 0; i < 10; ++i) GuiFrame(110, 110);  // 0.25 s left of the fade-in
  ASSERT_EQ(hint->GetState(), Hint::kFadingIn);
  owner->SetHide(true);
  EXPECT_EQ(hint->GetState(), Hint::kFadingOut);
  EXPECT_NEAR(hint->GetTimer(), 0.25f, 1e-6f);
  hint->Update(kFrame);
  EXPECT_NEAR(Alpha(*hint), static_cast<int>(0.25f * 255.0f), 1);
}

// Hiding the owner of a hidden hint leaves the hint hidden: no fade-out
// from nothing, and the owner shown again shows its hint as ever.
TEST_F(HintTest, HidingTheOwnerOfAHiddenHintLeavesItReadyToShow) {
  owner->SetHide(true);
  EXPECT_EQ(hint->GetState(), Hint::kHidden);
  EXPECT_FALSE(hint->bVisible);
  owner->SetHide(false);
  EXPECT_TRUE(IsControlMovedAway(hint));
  GuiFrame(500, 500);
  EXPECT_EQ(hint->GetState(), Hint::kHidden);
  engine.ClearRecords();
  screen->GetGui()->Render();
  EXPECT_TRUE(engine.quads.empty());
  GuiFrame(110, 110);
  EXPECT_EQ(hint->GetState(), Hint::kWaiting);
  for (int i = 0; i < 12; ++i) GuiFrame(110, 110);
  EXPECT_EQ(hint->GetState(), Hint::kShown);
}

// Shown when its screen is left (the mouse still on the owner) and the
// screen entered again with the mouse far away: no tooltip is left over.
TEST_F(HintTest, AScreenLeftAndEnteredAgainHasNoTooltipLeftOver) {
  AGameWindow::AddScreen(std::make_shared<ControlScreen>(&engine, "screen_b"));
  for (int i = 0; i < 13; ++i) GuiFrame(110, 110);
  ASSERT_EQ(hint->GetState(), Hint::kShown);
  auto change = [&](const char* id) {
    AGameWindow::ChangeScreen(id, false, "");
    for (int i = 0; i < 40; ++i) Frame(kFrame);
    ASSERT_EQ(AGameWindow::GetCurrentScreen()->GetId(), id);
  };
  change("screen_b");
  engine.SetMousePos(500, 500);
  change("screen_a");
  EXPECT_EQ(hint->GetState(), Hint::kHidden);
  EXPECT_FALSE(hint->bVisible);
  EXPECT_TRUE(IsControlMovedAway(hint));
  engine.ClearRecords();
  screen->GetGui()->Render();
  EXPECT_TRUE(engine.quads.empty());
  // It shows again as ever.
  for (int i = 0; i < 13; ++i) GuiFrame(110, 110);
  EXPECT_EQ(hint->GetState(), Hint::kShown);
}

TEST_F(HintTest, AHintNeedsItsPicture) {
  EXPECT_THAT(BuildError("{ { id = 'tip', kind = 'hint' } }"),
              HasSubstr("can't load 'back_sprite' for hint with id: tip on screen: screenIdscreen_a"));
}

TEST_F(HintTest, HintExFadesOnItsEventsOutsideTheQueueAndQuietly) {
  Run(R"(
    events = ""
    function OnDialogEvent(name, sender) events = events .. name .. ";" end
    hge.add_event_listener("SHOW_DIALOG_EVENT", "OnDialogEvent")
    hge.add_event_listener("HIDE_DIALOG_EVENT", "OnDialogEvent"))");
  Build(R"({ { id = "note", kind = "hint_ex", back_sprite = "pic", rect = {10, 10, 100, 40},
               on_show_event = {"NOTE_SHOW"}, on_hide_event = {"NOTE_HIDE"} } })");
  auto* note = Find<HintEx>("note");
  ASSERT_NE(note, nullptr);
  EXPECT_EQ(note->GetKind(), "hint_ex");
  EXPECT_EQ(note->color, 0x00FFFFFFu);
  EXPECT_EQ(note->GetSpecialButton(), nullptr);
  EXPECT_EQ(dynamic_cast<Dialog::SpecialButton*>(note->prev), nullptr);
  DispatchProgramEvent(Event("NOTE_SHOW", "queue", 0));
  EXPECT_EQ(screen->GetDialogQueue()->Count(), 0u);
  EXPECT_EQ(note->GetState(), Dialog::kFadeToVisible);
  EXPECT_TRUE(note->bVisible);
  for (int i = 0; i < 8; ++i) note->Update(0.1f);
  EXPECT_EQ(note->GetState(), Dialog::kVisible);
  EXPECT_EQ(note->color, 0xFFFFFFFFu);
  DispatchProgramEvent(Event("NOTE_HIDE", "", 0));
  EXPECT_EQ(note->GetState(), Dialog::kFadeToInvisible);
  for (int i = 0; i < 8; ++i) note->Update(0.1f);
  EXPECT_EQ(note->GetState(), Dialog::kHidden);
  EXPECT_FALSE(note->bVisible);
  // "now" hides at once, also when hidden.
  DispatchProgramEvent(Event("NOTE_SHOW", "", 0));
  DispatchProgramEvent(Event("NOTE_HIDE", "now", 0));
  EXPECT_EQ(note->GetState(), Dialog::kHidden);
  EXPECT_EQ(Global("events"), "");
  EXPECT_THAT(CrushText([&] { note->OnEvent(Event("OTHER", "", 0)); }),
              HasSubstr("unknown event name 'OTHER'. in hint_ex: note on event."));
}

}  // namespace
