// Bandits on the stub location: the 64 x 32 picture (left half opaque, hot
// spot (8, 4)) is both the bandit and its highlight, so at (300, 200) the
// point (310, 210) is on it and (340, 210) is not. The gun animations are
// the fixture's two-frame animation, set not to loop so that a shot ends.
#include <gtest/gtest.h>

#include "framework/developer_mode.h"
#include "items/bandit.h"
#include "items/panel_fixture.h"
#include "support/crush_text.h"

namespace {

// Tests drive a Bandit through its timed states (waiting, fading in, visible, leaving, shot, idle)
// and check its hit tests, clicks, sounds, kill events, cursor hiding and drawing. LoadCommon
// fills the class-wide common data. Make builds one bandit with fixed wait, appear and visible
// times, so each state change lands on a known clock value, and ShowUp takes that bandit to
// kVisible. Tests that run a bandit call LoadCommon before Make. The destructor clears the common
// data and developer mode, because both are global and would otherwise carry into the next test.
class BanditTest : public PanelTest {
 protected:
  BanditTest() {
    animation->SetMode(HGEANIM_FWD | HGEANIM_NOLOOP);
    // The recording listener hears only the two events a kill sends, so events.events stays empty
    // after a miss or a quiet kill.
    for (const char* name : {"BANDIT_KILLED", "LOCATION_HINT_FULL"})
      player->AddListener(name, &events);
  }
  ~BanditTest() override {
    Bandit::ResetCommonData();
    SetDeveloperMode(false);
  }

  // The extra text is spliced in before the closing brace, so it must begin with a comma. Later
  // tests rely on the effect names set here: 'aim' while aiming, 'bang' on a kill, 'hey' on
  // appearing and 'miss' on a missed shot. The table is popped after loading, which leaves the Lua
  // stack as it was.
  void LoadCommon(const std::string& extra = "") {
    PushTable(
        "{ gun_load_anim = 'anim', gun_shoot_anim = 'anim', particle_system = 'spark', "
        "fire_event_on_bandit_kill = 'BANDIT_KILLED', hint_particle = 'spark', "
        "load_effect = 'aim', click_effect = 'bang', appear_effect = 'hey', "
        "miss_effect = 'miss'" + extra + " }");
    Bandit::LoadCommonData(L);
    lua_pop(L, 1);
  }

  // The two flags reach the constructor as given; Make(false, false) gives the quiet kill tested
  // below. The setters run after loading and override the common data's time ranges: 1 s waiting,
  // 0.5 s fading in and 1 s visible.
  std::shared_ptr<Bandit> Make(bool effects = true, bool events = true) {
    auto bandit = std::make_shared<Bandit>(effects, events);
    PushTable("{ id = 'b1', sprite = 'pic', position = {300, 200}, highlight = 'pic' }");
    bandit->LoadFromLuaTable(L, "loc_a");
    lua_pop(L, 1);
    bandit->SetWaitTime(1.0f);
    bandit->SetAppearTime(0.5f);
    bandit->SetVisibleTime(1.0f);
    return bandit;
  }

  // Runs the bandit to state 3 (fully shown) with the mouse away.
  void ShowUp(Bandit& bandit) {
    // With the mouse at the origin, the bandit does not start aiming or hide the cursor while it
    // comes up.
    engine.SetMousePos(0.0f, 0.0f);
    bandit.SetState(Bandit::kWaiting);
    // 1 s ends the wait, and the next 0.5 s ends the fade-in.
    bandit.Update(1.0f);
    bandit.Update(0.5f);
    ASSERT_EQ(bandit.GetItemState(), Bandit::kVisible);
  }

  // With the hot spot (8, 4), the picture spans x 292 to 356. The point x 310 is 18 px into it, in
  // the opaque left half.
  void MouseOn() { engine.SetMousePos(310.0f, 210.0f); }
  // The point x 340 is 48 px into the picture, in the transparent right half, so it misses the
  // bandit even though it lies inside the picture's rectangle.
  void MouseOff() { engine.SetMousePos(340.0f, 210.0f); }
};

// The gun_load_anim check comes first: a table with only the shoot gun fails on the load gun, and
// a table with only the load gun fails on the shoot gun.
TEST_F(BanditTest, CommonDataNeedsBothGunsAndTakesStartTimesWhereLeftOut) {
  PushTable("{ gun_shoot_anim = 'anim' }");
  EXPECT_EQ(CrushText([&] { Bandit::LoadCommonData(L); }),
            "Can't load 'gun_load_anim' for Bandits. Look at bandit_common_data.");
  lua_pop(L, 1);
  PushTable("{ gun_load_anim = 'anim' }");
  EXPECT_EQ(CrushText([&] { Bandit::LoadCommonData(L); }),
            "Can't load 'gun_shoot_anim' for Bandits. Look at bandit_common_data.");
  lua_pop(L, 1);

  // A time given as a pair is stored as given, so waitTime.y reads 200.
  LoadCommon(", wait_time = {100, 200}, appear_time = 50, visible_time = {60, 70}, "
             "hint_offset = 30");
  EXPECT_EQ(Bandit::GetCommonData()->waitTime.y, 200.0f);
  LoadCommon();
  // The times of the table read before are not this table's.
  const Bandit::CommonData& data = *Bandit::GetCommonData();
  EXPECT_EQ(data.waitTime.x, 3000.0f);
  EXPECT_EQ(data.waitTime.y, 5000.0f);
  EXPECT_EQ(data.appearTime, 500.0f);
  EXPECT_EQ(data.visibleTime.x, 1500.0f);
  EXPECT_EQ(data.visibleTime.y, 2500.0f);
  EXPECT_EQ(data.hintOffset, 0.0f);
  // The class keeps its own guns: the resource set's may go with its location.
  EXPECT_NE(data.gunLoadAnim.get(), animation.get());
}

// An entry with highlight_pos but no highlight key is rejected. The message names the bandit's id
// and its location.
TEST_F(BanditTest, EntryNeedsItsHighlight) {
  Bandit bandit(true, true);
  PushTable("{ id = 'b9', sprite = 'pic', highlight_pos = {1, 2} }");
  EXPECT_EQ(CrushText([&] { bandit.LoadFromLuaTable(L, "loc_a"); }),
            "Can't load highlight sprite for Bandit with id 'b9' on location :loc_a.");
  lua_pop(L, 1);

  // The same object loads a second, complete table after the failed one. The is_citizen flag and
  // highlight_pos are taken from this table.
  PushTable("{ id = 'c1', sprite = 'pic', highlight = 'pic', highlight_pos = {4, 5}, "
            "is_citizen = true }");
  bandit.LoadFromLuaTable(L, "loc_a");
  lua_pop(L, 1);
  EXPECT_TRUE(bandit.IsCitizen());
  EXPECT_EQ(bandit.GetHighlightPos().x, 4.0f);
  EXPECT_NE(bandit.GetHighlight(), sprite.get()) << "own copy";
}

TEST_F(BanditTest, RunsThroughItsStatesOnTheClock) {
  LoadCommon();
  auto bandit = Make();
  engine.SetMousePos(0.0f, 0.0f);
  // Discards the sounds recorded so far, so the check after the loop sees only this cycle's
  // sounds.
  Sounds();

  bandit->SetState(Bandit::kWaiting);
  // A waiting bandit starts fully transparent.
  EXPECT_EQ(bandit->GetColor() >> 24, 0u);
  struct Step {
    float dt;
    int state;
    std::uint32_t alpha;
  };
  // Trace with the Make times: the wait ends at 1.0 s; at 1.25 s the 0.5 s fade is half done
  // (alpha 0x80); the bandit is fully visible at 1.5 s; it leaves at 2.5 s and is idle at 3.0 s.
  // The highlight follows the bandit's alpha, and the alpha stays 0xFF while leaving.
  const Step steps[] = {
      {0.5f, Bandit::kWaiting, 0x00},   {0.5f, Bandit::kFadingIn, 0x00},
      {0.25f, Bandit::kFadingIn, 0x80}, {0.25f, Bandit::kVisible, 0xFF},
      {0.75f, Bandit::kVisible, 0xFF},  {0.25f, Bandit::kLeaving, 0xFF},
      {0.25f, Bandit::kLeaving, 0xFF},  {0.25f, Bandit::kIdle, 0xFF},
  };
  float clock = 0.0f;
  for (const Step& step : steps) {
    bandit->Update(step.dt);
    clock += step.dt;
    EXPECT_EQ(bandit->GetItemState(), step.state) << "at " << clock;
    EXPECT_EQ(bandit->GetColor() >> 24, step.alpha) << "at " << clock;
    EXPECT_EQ(bandit->GetHighlight()->GetColor() >> 24, step.alpha) << "at " << clock;
  }
  // Only the appear sound plays in a full cycle without the mouse.
  EXPECT_EQ(Sounds(), std::vector<std::string>{"hey"});
  // The timer is reset when the bandit goes idle.
  EXPECT_EQ(bandit->GetTimer(), 0.0f);
  bandit->Update(10.0f);
  EXPECT_EQ(bandit->GetItemState(), Bandit::kIdle) << "an idle bandit waits for the location";
}

// SetShown keeps the bandit visible long after its 1 s visible time. A kill still moves it on and
// clears the shown flag.
TEST_F(BanditTest, AShownBanditStaysUntilShot) {
  LoadCommon();
  auto bandit = Make();
  ShowUp(*bandit);
  bandit->SetShown(true);
  bandit->Update(30.0f);
  EXPECT_EQ(bandit->GetItemState(), Bandit::kVisible);

  MouseOn();
  EXPECT_TRUE(bandit->OnClick(310.0f, 210.0f, 1));
  EXPECT_EQ(bandit->GetItemState(), Bandit::kShot);
  EXPECT_FALSE(bandit->IsShown());
}

// After 1.25 s the bandit is halfway through fading in.
TEST_F(BanditTest, FadingInIsHitButNotByThePixelTest) {
  LoadCommon();
  auto bandit = Make();
  bandit->SetState(Bandit::kWaiting);
  bandit->Update(1.25f);
  bandit->Update(0.0f);
  ASSERT_EQ(bandit->GetItemState(), Bandit::kFadingIn);
  // HitTest accepts the opaque point while the bandit fades in, but HitTestPixel refuses it.
  // HitTest still refuses the transparent half, so it is not a rectangle test.
  EXPECT_TRUE(bandit->HitTest(310.0f, 210.0f));
  EXPECT_FALSE(bandit->HitTestPixel(310.0f, 210.0f));
  EXPECT_FALSE(bandit->HitTest(340.0f, 210.0f));

  bandit->Update(0.5f);
  ASSERT_EQ(bandit->GetItemState(), Bandit::kVisible);
  EXPECT_TRUE(bandit->HitTestPixel(310.0f, 210.0f));
  EXPECT_FALSE(bandit->HitTestPixel(340.0f, 210.0f));
}

// Hovering over the visible bandit starts the aiming gun in place of the cursor. The click then
// kills the bandit and starts the shoot animation.
TEST_F(BanditTest, KillSendsItsEventsAndEffectsThenEndsWithTheShot) {
  LoadCommon();
  auto bandit = Make();
  ShowUp(*bandit);
  Sounds();
  MouseOn();
  bandit->Update(0.01f);
  EXPECT_TRUE(cursors->IsHidden()) << "the aiming gun replaces the cursor";
  EXPECT_TRUE(bandit->HasCursor());
  EXPECT_EQ(Sounds(), std::vector<std::string>{"aim"});

  EXPECT_TRUE(bandit->OnClick(310.0f, 210.0f, 1));
  EXPECT_EQ(Sounds(), std::vector<std::string>{"bang"});
  // Each event carries an empty argument after its name, shown by the trailing space.
  EXPECT_EQ(events.events, (std::vector<std::string>{"BANDIT_KILLED ", "LOCATION_HINT_FULL "}));
  EXPECT_TRUE(Bandit::GetCommonData()->gunShootAnim->IsPlaying());

  // The shot plays out at the mouse (two frames at 10 fps), then the bandit rests.
  bandit->Update(0.0f);
  EXPECT_EQ(bandit->GetItemState(), Bandit::kShot);
  engine.quads.clear();
  bandit->Render();
  // While the shot plays, only the gun animation is drawn, and the bandit is not.
  EXPECT_EQ(PictureQuads().size(), 1u) << "only the shot animation";
  // Two frames at 10 fps need about 0.2 s. The animation does not loop, so it stops, and the
  // bandit goes idle within the four 0.1 s steps.
  for (int i = 0; i < 4 && bandit->GetItemState() == Bandit::kShot; ++i) bandit->Update(0.1f);
  EXPECT_EQ(bandit->GetItemState(), Bandit::kIdle);
  EXPECT_FALSE(cursors->IsHidden());
  EXPECT_FALSE(bandit->HasCursor());
}

// A leaving bandit still takes the click, but OnClick returns false. The bandit plays the miss
// sound and goes to kShot without sending any kill event.
TEST_F(BanditTest, AClickOnALeavingBanditIsAMiss) {
  LoadCommon();
  auto bandit = Make();
  ShowUp(*bandit);
  bandit->Update(1.0f);
  ASSERT_EQ(bandit->GetItemState(), Bandit::kLeaving);
  Sounds();
  MouseOn();
  EXPECT_FALSE(bandit->OnClick(310.0f, 210.0f, 1));
  EXPECT_EQ(bandit->GetItemState(), Bandit::kShot);
  EXPECT_EQ(Sounds(), std::vector<std::string>{"miss"});
  EXPECT_TRUE(events.events.empty());
}

// OnClick returns false and leaves the state unchanged for each of these cases: an idle bandit, a
// waiting bandit, a click on the transparent half, and a click while a panel item is held.
TEST_F(BanditTest, ClicksThatDoNotCount) {
  LoadCommon();
  auto bandit = Make();
  MouseOn();
  EXPECT_FALSE(bandit->OnClick(310.0f, 210.0f, 1)) << "idle";
  bandit->SetState(Bandit::kWaiting);
  EXPECT_FALSE(bandit->OnClick(310.0f, 210.0f, 1)) << "waiting";
  ShowUp(*bandit);
  MouseOff();
  EXPECT_FALSE(bandit->OnClick(340.0f, 210.0f, 1)) << "beside it";
  EXPECT_EQ(bandit->GetItemState(), Bandit::kVisible);

  // With an inventory item on the mouse the bandit is not a target.
  InitInteractive();
  LoadInteractive(Entries({"key"}));
  InteractiveItem::FindById("key")->SetState(InteractiveItem::kHeld);
  MouseOn();
  EXPECT_FALSE(bandit->OnClick(310.0f, 210.0f, 1));
  EXPECT_EQ(bandit->GetItemState(), Bandit::kVisible);
}

// A visible bandit with the mouse away draws one picture quad. Once leaving, it draws nothing but
// still passes HitTest, which is why a click on it counts as a miss.
TEST_F(BanditTest, ALeavingBanditIsNotDrawnButStillHit) {
  LoadCommon();
  auto bandit = Make();
  ShowUp(*bandit);
  engine.quads.clear();
  bandit->Render();
  EXPECT_EQ(PictureQuads().size(), 1u);

  bandit->Update(1.0f);
  ASSERT_EQ(bandit->GetItemState(), Bandit::kLeaving);
  engine.quads.clear();
  bandit->Render();
  EXPECT_TRUE(PictureQuads().empty());
  EXPECT_TRUE(bandit->HitTest(310.0f, 210.0f));
}

// Hovering draws three picture quads and plays the load animation.
TEST_F(BanditTest, HoverDrawsTheOutlineAndTheGunAndGivesTheCursorBackOnLeaving) {
  LoadCommon();
  auto bandit = Make();
  ShowUp(*bandit);
  MouseOn();
  bandit->Update(0.01f);
  engine.quads.clear();
  bandit->Render();
  EXPECT_EQ(PictureQuads().size(), 3u) << "highlight, bandit, aiming gun";
  EXPECT_TRUE(Bandit::GetCommonData()->gunLoadAnim->IsPlaying());

  // Something shows the cursor again: the bandit hides it on its next update.
  cursors->Hide(false, false);
  bandit->Update(0.01f);
  EXPECT_TRUE(cursors->IsHidden());

  // Leaving the bandit shows the cursor again, stops the load animation and rewinds it to frame 0.
  MouseOff();
  bandit->Update(0.01f);
  EXPECT_FALSE(cursors->IsHidden());
  EXPECT_FALSE(bandit->IsMouseInside());
  EXPECT_FALSE(Bandit::GetCommonData()->gunLoadAnim->IsPlaying());
  EXPECT_EQ(Bandit::GetCommonData()->gunLoadAnim->GetFrame(), 0);

  // A dialog on the screen takes the hover away.
  MouseOn();
  // With a dialog open, the update does not hide the cursor, and the bandit drawn afterwards has
  // no highlight.
  location->dialog = true;
  bandit->Update(0.01f);
  EXPECT_FALSE(cursors->IsHidden());
  engine.quads.clear();
  bandit->Render();
  EXPECT_EQ(PictureQuads().size(), 2u) << "no highlight under a dialog";
}

// With both flags off, a kill sends no events, plays no sound and starts no shoot animation. With
// nothing to play out, the next update goes straight to idle.
TEST_F(BanditTest, WithoutEffectsOrEventsAKillIsQuiet) {
  LoadCommon();
  auto bandit = Make(false, false);
  ShowUp(*bandit);
  Sounds();
  MouseOn();
  bandit->Update(0.01f);
  EXPECT_TRUE(bandit->OnClick(310.0f, 210.0f, 1));
  EXPECT_TRUE(events.events.empty());
  EXPECT_TRUE(Sounds().empty());
  EXPECT_FALSE(Bandit::GetCommonData()->gunShootAnim->IsPlaying());
  bandit->Update(0.01f);
  EXPECT_EQ(bandit->GetItemState(), Bandit::kIdle);
}

// The bandit here is never started, yet developer mode draws both the highlight outline and the
// bandit.
TEST_F(BanditTest, DeveloperModeDrawsOutlineAndBanditInAnyState) {
  LoadCommon();
  auto bandit = Make();
  SetDeveloperMode(true);
  engine.quads.clear();
  bandit->Render();
  EXPECT_EQ(PictureQuads().size(), 2u);
}

// With hint_offset 25 and y 300, every hint point gets y 275. Worked values: x up to 120 moves 60
// to the right (100 becomes 160); x from 950 up moves 60 to the left (950 becomes 890); 121 and
// 949 are unchanged.
TEST_F(BanditTest, HintPointKeepsOffTheSideEdges) {
  LoadCommon(", hint_offset = 25");
  const auto bandit = Make();
  struct Case {
    float x, expected;
  };
  for (const Case& c : {Case{100.0f, 160.0f}, Case{120.0f, 180.0f}, Case{121.0f, 121.0f},
                        Case{949.0f, 949.0f}, Case{950.0f, 890.0f}, Case{1000.0f, 940.0f}}) {
    const hgeVector at = bandit->ClampHintPoint(c.x, 300.0f);
    EXPECT_EQ(at.x, c.expected) << c.x;
    EXPECT_EQ(at.y, 275.0f);
  }
}

}  // namespace
