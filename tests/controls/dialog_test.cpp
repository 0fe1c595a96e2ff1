// Dialogs: their fades, the queue of the screen, the darkening button that
// swallows clicks outside and shakes the dialog, the events they raise, and
// the script functions that ask about them.
#include <gmock/gmock.h>

#include <cmath>

#include "controls/button.h"
#include "controls/control_fixture.h"
#include "controls/dialog.h"
#include "core/player.h"
#include "core/program_services.h"
#include "managers/audio_manager.h"
#include "managers/resource_manager.h"
#include "support/scratch_folder.h"

using ::testing::HasSubstr;

namespace {

class DialogTest : public ControlTest {
 protected:
  void SetUp() override {
    ControlTest::SetUp();
    engine.AddFile("dialogs.res", "Sound show { filename = show.wav }\n"
                                  "Sound shake { filename = shake.wav }\n");
    engine.AddFile("empty.res", "");
    ResourseManager::Initialize("dialogs.res", "empty.res");
    SetLuaResourceLookup(&lookup);  // the pictures stay the fixture's
    audio = std::make_unique<AudioManager>(folder.Path("ambient/"), folder.Path("env/"),
                                           folder.Write("effects.ini", "; none\n"));
    GetProgramServices().audio = audio.get();
    Run(R"(
      events = ""
      function OnDialogEvent(name, sender) events = events .. name .. ":" .. sender .. ";" end
      function OnDialogHook(id) events = events .. "hook:" .. id .. ";" end
      hge.add_event_listener("SHOW_DIALOG_EVENT", "OnDialogEvent")
      hge.add_event_listener("HIDE_DIALOG_EVENT", "OnDialogEvent")
      hge.add_event_listener("ALL_DIALOGS_CLOSED_ON_SCREEN", "OnDialogEvent"))");
  }
  void TearDown() override {
    ResourseManager::Shutdown();
    ControlTest::TearDown();
  }

  // A dialog at (100, 100), 200 x 100, shown by "SHOW_<id>", hidden by "HIDE_<id>".
  static std::string DialogTable(const std::string& id, const std::string& extra = "") {
    return "{ id = '" + id + "', kind = 'dialog', back_sprite = 'pic', rect = {100, 100, 200, 100}, "
           "on_show_event = {'SHOW_" + id + "'}, on_hide_event = {'HIDE_" + id + "'}, " + extra +
           " }";
  }
  Dialog& D(const std::string& id) {
    Dialog* dialog = Find<Dialog>(id);
    if (!dialog) throw std::runtime_error("no dialog " + id);
    return *dialog;
  }
  void Fire(const std::string& name, const std::string& sender = "") {
    DispatchProgramEvent(Event(name, sender, 0));
  }
  static int Alpha(const AControl& control) { return static_cast<int>(control.color >> 24); }
  static int Byte(float alpha) { return static_cast<int>(alpha * 255.0f); }
  std::string Events() {
    const std::string text = Global("events");
    Run("events = ''");
    return text;
  }
  int Played(const std::string& file) {
    int count = 0;
    for (const auto& call : engine.SoundCallsOf("Effect_PlayEx"))
      if (call.name.find(file) != std::string::npos) ++count;
    return count;
  }
  // One GUI frame with the mouse at (x, y); the activated control's id.
  int GuiFrame(float x, float y) {
    engine.SetMousePos(x, y);
    const int id = screen->GetGui()->Update(0.1f);
    engine.AdvanceFrame(0.1f);
    return id;
  }
  int Click(float x, float y) {
    GuiFrame(x, y);
    engine.PressKey(HGEK_LBUTTON);
    int id = GuiFrame(x, y);
    engine.ReleaseKey(HGEK_LBUTTON);
    if (const int released = GuiFrame(x, y)) id = released;
    return id;
  }
  // The error text of a Lua chunk that should fail.
  std::string LuaError(const std::string& code) {
    if (luaL_dostring(L, code.c_str()) == 0) return "<none>";
    const std::string text = lua_tostring(L, -1);
    lua_pop(L, 1);
    return text;
  }
  // Runs a dialog to the end of its fade.
  void Settle(Dialog& dialog) {
    for (int i = 0; i < 10; ++i) dialog.Update(0.1f);
  }

  ScratchFolder folder;
  std::unique_ptr<AudioManager> audio;
  ScopedProgramServices installed;
};

TEST_F(DialogTest, TheFactoryPutsTheSpecialButtonRightBelowAndHidesBoth) {
  Build("{ " + DialogTable("d", "outside_color = '0x66102030'") + " }");
  Dialog& dialog = D("d");
  Dialog::SpecialButton* button = dialog.GetSpecialButton();
  ASSERT_NE(button, nullptr);
  EXPECT_EQ(dialog.prev, button);
  EXPECT_EQ(button->GetKind(), "spacial_btn");
  EXPECT_EQ(button->GetId(), "d");
  EXPECT_EQ(button->color, 0x66102030u);
  EXPECT_FALSE(dialog.bVisible);
  EXPECT_FALSE(button->bVisible);
  EXPECT_TRUE(IsControlMovedAway(&dialog));
  EXPECT_TRUE(IsControlMovedAway(button));
  EXPECT_TRUE(dialog.IsContainer());
  EXPECT_EQ(screen->GetEmbeddedMember().count(&dialog), 1u);
  EXPECT_EQ(dialog.GetState(), Dialog::kHidden);
}

TEST_F(DialogTest, LoadingErrors) {
  EXPECT_THAT(BuildError("{ { id = 'd', kind = 'dialog', on_hide_event = {'H'} } }"),
              HasSubstr("No 'on_show_event' field id dialog with id ='d'."));
  EXPECT_THAT(BuildError("{ { id = 'd', kind = 'dialog', on_show_event = {'S'} } }"),
              HasSubstr("No 'on_hide_event' field id dialog with id ='d'."));
  EXPECT_THAT(BuildError("{ { id = 'd', kind = 'dialog', on_show_event = {{}}, on_hide_event = {} } }"),
              HasSubstr("Dialog::LoadFromLuaTableSpecial"));
}

TEST_F(DialogTest, FadesOverHalfASecondAndAReversalKeepsTheTimer) {
  Build("{ " + DialogTable("d") + " }");
  Dialog& dialog = D("d");
  Fire("SHOW_d");
  EXPECT_EQ(dialog.GetState(), Dialog::kFadeToVisible);
  EXPECT_TRUE(dialog.bVisible);
  EXPECT_FALSE(IsControlMovedAway(&dialog));
  EXPECT_EQ(Alpha(dialog), 0);
  // The alpha of each step is taken before the timer runs down.
  dialog.Update(0.1f);
  EXPECT_EQ(Alpha(dialog), 0);
  dialog.Update(0.1f);
  EXPECT_NEAR(Alpha(dialog), Byte(0.2f), 1);
  dialog.Update(0.1f);
  EXPECT_NEAR(Alpha(dialog), Byte(0.4f), 1);
  // Cut at 0.2 s left: the fade-out goes on from there...
  Fire("HIDE_d");
  EXPECT_EQ(dialog.GetState(), Dialog::kFadeToInvisible);
  dialog.Update(0.1f);
  EXPECT_NEAR(Alpha(dialog), Byte(0.2f), 1);
  // ...and a show during it turns back from 0.1 s left.
  Fire("SHOW_d");
  EXPECT_EQ(dialog.GetState(), Dialog::kFadeToVisible);
  EXPECT_NEAR(Alpha(dialog), Byte(0.8f), 1);
  EXPECT_NEAR(dialog.GetTimer(), 0.1f, 1e-5f);
  Settle(dialog);
  EXPECT_EQ(dialog.GetState(), Dialog::kVisible);
  EXPECT_EQ(dialog.color, 0xFFFFFFFFu);
  // The children take the dialog's colour.
  Build("{ " + DialogTable("e", "controls = { { id = 'kid', kind = 'image', rect = {0, 0, 5, 5} } }") +
        " }");
  Fire("SHOW_e");
  D("e").Update(0.1f);
  D("e").Update(0.1f);
  EXPECT_EQ(Find("kid")->color, D("e").color);
  EXPECT_NEAR(Alpha(*Find("kid")), Byte(0.2f), 1);
}

TEST_F(DialogTest, TheShowSoundPlaysOncePerCompletedFadeIn) {
  Build("{ " + DialogTable("d", "on_show_snd = 'show'") + " }");
  Dialog& dialog = D("d");
  Fire("SHOW_d");
  EXPECT_EQ(Played("show.wav"), 0);  // the step of the event itself has no time
  dialog.Update(0.1f);
  dialog.Update(0.1f);
  EXPECT_EQ(Played("show.wav"), 1);
  // A fade-in cut short keeps its mark: the next fade-in is silent.
  Fire("HIDE_d");
  Settle(dialog);
  Fire("SHOW_d");
  Settle(dialog);
  EXPECT_EQ(Played("show.wav"), 1);
  EXPECT_EQ(dialog.GetState(), Dialog::kVisible);
  // Completed, the mark is cleared.
  Fire("HIDE_d");
  Settle(dialog);
  Fire("SHOW_d");
  Settle(dialog);
  EXPECT_EQ(Played("show.wav"), 2);
}

TEST_F(DialogTest, ShowAndHideEventsNameTheDialogAndItsHooksRun) {
  Build("{ " + DialogTable("d", "on_start_show = 'OnDialogHook', on_appear = 'OnDialogHook', "
                                "on_finish_fadeout = 'OnDialogHook'") +
        " }");
  Dialog& dialog = D("d");
  Fire("SHOW_d");
  EXPECT_EQ(Events(), "SHOW_DIALOG_EVENT:d;hook:d;");
  Settle(dialog);
  EXPECT_EQ(Events(), "hook:d;");
  Fire("HIDE_d");
  EXPECT_EQ(Events(), "HIDE_DIALOG_EVENT:d;");
  Settle(dialog);
  EXPECT_EQ(dialog.GetState(), Dialog::kHidden);
  EXPECT_FALSE(dialog.bVisible);
  EXPECT_EQ(Events(), "ALL_DIALOGS_CLOSED_ON_SCREEN:;hook:d;");
  // Ignored while hidden; an unknown event is an error.
  Fire("HIDE_d");
  EXPECT_EQ(Events(), "");
  EXPECT_THAT(CrushText([&] { dialog.OnEvent(Event("OTHER", "", 0)); }),
              HasSubstr("unknown event name 'OTHER'. in dialog on event."));
}

TEST_F(DialogTest, EventsOfAnotherScreenAreIgnored) {
  Build("{ " + DialogTable("d") + " }");
  auto other = std::make_shared<ControlScreen>(&engine, "screen_b");
  AGameWindow::AddScreen(other);
  AGameWindow::SetScreenById("screen_b");
  Fire("SHOW_d");
  EXPECT_EQ(D("d").GetState(), Dialog::kHidden);
}

TEST_F(DialogTest, TheNowPathHidesAtOnceAndStillReportsTheClose) {
  Build("{ " + DialogTable("d", "on_finish_fadeout = 'OnDialogHook'") + " }");
  Dialog& dialog = D("d");
  Fire("SHOW_d");
  Settle(dialog);
  Events();
  Fire("HIDE_d", "now");
  EXPECT_EQ(dialog.GetState(), Dialog::kHidden);
  EXPECT_FALSE(dialog.bVisible);
  EXPECT_TRUE(IsControlMovedAway(&dialog));
  EXPECT_FALSE(dialog.GetSpecialButton()->bVisible);
  // No finish hook on this path, but the screen hears that its last dialog closed.
  EXPECT_EQ(Events(), "HIDE_DIALOG_EVENT:d;ALL_DIALOGS_CLOSED_ON_SCREEN:;");
  // Already hidden, "now" hides it again.
  Fire("HIDE_d", "hide now");
  EXPECT_EQ(Events(), "HIDE_DIALOG_EVENT:d;");
}

TEST_F(DialogTest, ReopeningDuringAFadeOutCountsTheDialogOnce) {
  Build("{ " + DialogTable("d") + ", " + DialogTable("e") + " }");
  Fire("SHOW_d");
  Settle(D("d"));
  Fire("HIDE_d");
  D("d").Update(0.1f);
  Fire("SHOW_d");  // opened again before it closed
  Settle(D("d"));
  Fire("SHOW_e");
  Settle(D("e"));
  Events();
  Fire("HIDE_d");
  Settle(D("d"));
  EXPECT_EQ(Events(), "HIDE_DIALOG_EVENT:d;");
  Fire("HIDE_e");
  Settle(D("e"));
  EXPECT_EQ(Events(), "HIDE_DIALOG_EVENT:e;ALL_DIALOGS_CLOSED_ON_SCREEN:;");
}

TEST_F(DialogTest, TheQueueShowsOneDialogAtATimeByPriority) {
  Build("{ " + DialogTable("a") + ", " + DialogTable("b") + ", " +
        DialogTable("c", "priority = 5") + " }");
  Fire("SHOW_a", "queue");
  Fire("SHOW_b", "queue");
  Fire("SHOW_c", "queue");
  // The first is on screen; the higher priority waits before the earlier one.
  EXPECT_EQ(Events(), "SHOW_DIALOG_EVENT:a;");
  EXPECT_EQ(D("a").GetState(), Dialog::kFadeToVisible);
  IDialogQueue& queue = *screen->GetDialogQueue();
  ASSERT_EQ(queue.Count(), 3u);
  EXPECT_EQ(queue.At(0)->GetId(), "a");
  EXPECT_EQ(queue.At(1)->GetId(), "c");
  EXPECT_EQ(queue.At(2)->GetId(), "b");
  for (const char* id : {"b", "c"}) {
    EXPECT_EQ(D(id).GetState(), Dialog::kHidden) << id;
    EXPECT_FALSE(D(id).bVisible) << id;
    EXPECT_FALSE(D(id).GetSpecialButton()->bVisible) << id;
  }
  // Waiting dialogs are neither updated nor drawn.
  const float timer = D("b").GetTimer();
  D("b").Update(0.1f);
  EXPECT_EQ(D("b").GetTimer(), timer);
  D("b").SetVisibleFlag(true);
  engine.ClearRecords();
  D("b").Render();
  EXPECT_TRUE(engine.quads.empty());
  D("b").SetVisibleFlag(false);

  Settle(D("a"));
  Fire("HIDE_a");
  Settle(D("a"));
  EXPECT_EQ(Events(), "HIDE_DIALOG_EVENT:a;SHOW_DIALOG_EVENT:c;");
  EXPECT_EQ(D("c").GetState(), Dialog::kFadeToVisible);
  EXPECT_TRUE(D("c").GetSpecialButton()->bVisible);
  Settle(D("c"));
  EXPECT_EQ(D("c").GetState(), Dialog::kVisible);
  Fire("HIDE_c", "now");
  EXPECT_EQ(Events(), "HIDE_DIALOG_EVENT:c;SHOW_DIALOG_EVENT:b;");
  EXPECT_EQ(queue.Count(), 1u);
}

TEST_F(DialogTest, AHigherPriorityNeverDisplacesTheDialogOnScreen) {
  Build("{ " + DialogTable("a") + ", " + DialogTable("c", "priority = 5") + " }");
  Fire("SHOW_a", "queue");
  Fire("SHOW_c", "queue");
  EXPECT_EQ(screen->GetDialogQueue()->Front(false)->GetId(), "a");
  EXPECT_EQ(D("c").GetState(), Dialog::kHidden);
  EXPECT_EQ(D("a").GetState(), Dialog::kFadeToVisible);
}

TEST_F(DialogTest, AClickOutsideIsSwallowedAndShakesTheDialog) {
  Build("{ { id = 'under', kind = 'button', rect = {0, 0, 50, 50}, interact_on_up = true }, " +
        DialogTable("d", "on_shaiking_snd = 'shake'") + " }");
  const int under = Find("under")->id;
  EXPECT_EQ(Click(10, 10), under);  // no dialog: the button takes the click
  Dialog& dialog = D("d");
  Fire("SHOW_d");
  // During the fade a click does nothing.
  EXPECT_EQ(Click(10, 10), 0);
  EXPECT_EQ(dialog.GetState(), Dialog::kFadeToVisible);
  Settle(dialog);
  EXPECT_EQ(Click(10, 10), 0);
  EXPECT_EQ(dialog.GetState(), Dialog::kShaking);
  EXPECT_EQ(Played("shake.wav"), 1);
  Settle(dialog);
  EXPECT_EQ(dialog.GetState(), Dialog::kVisible);
  engine.SetTime(10.0f);
  dialog.GetSpecialButton()->MouseLButton(false);
  EXPECT_EQ(Played("shake.wav"), 2);
  // The offset at 0.05 s into the shake, on the dialog and its children.
  engine.SetTime(10.05f);
  dialog.Update(0.0f);
  const float w = 10.0f * 1.5707964f / 0.5f;
  EXPECT_NEAR(dialog.GetOffsetRect().x1, 3.0f * std::sin(w * 0.05f), 1e-3f);
  EXPECT_NEAR(dialog.GetOffsetRect().x1, 3.0f, 1e-3f);
  EXPECT_NEAR(dialog.GetOffsetRect().y1, std::cos(w * (0.05f + 1.57079f)), 1e-3f);
  EXPECT_EQ(dialog.GetOffsetRect().x2, dialog.GetOffsetRect().x1);
  // The right button shakes it too; after half a second it rests.
  dialog.GetSpecialButton()->MouseRButton(false);
  for (int i = 0; i < 6; ++i) dialog.Update(0.1f);
  EXPECT_EQ(dialog.GetState(), Dialog::kVisible);
  EXPECT_EQ(dialog.GetOffsetRect().x1, 0.0f);
  EXPECT_EQ(dialog.GetOffsetRect().y1, 0.0f);
}

// A shaking dialog is on screen at full alpha: a show leaves it so, and a
// hide fades it out over the whole half second from there.
TEST_F(DialogTest, EventsDuringTheShakeNeverMakeTheAlphaJump) {
  Build("{ " + DialogTable("d") + " }");
  Dialog& dialog = D("d");
  auto shake = [&] {
    Fire("SHOW_d");
    Settle(dialog);
    Events();
    dialog.GetSpecialButton()->MouseLButton(false);
    dialog.Update(0.2f);
    ASSERT_EQ(dialog.GetState(), Dialog::kShaking);
    ASSERT_EQ(Alpha(dialog), 255);
  };
  shake();
  Fire("HIDE_d");
  EXPECT_EQ(dialog.GetState(), Dialog::kFadeToInvisible);
  EXPECT_FLOAT_EQ(dialog.GetTimer(), 0.5f);
  EXPECT_EQ(dialog.GetOffsetRect().x1, 0.0f);
  dialog.Update(0.1f);
  EXPECT_NEAR(Alpha(dialog), Byte(0.8f), 1);
  Settle(dialog);
  ASSERT_EQ(dialog.GetState(), Dialog::kHidden);
  shake();
  Fire("SHOW_d");
  EXPECT_EQ(dialog.GetState(), Dialog::kShaking);
  EXPECT_EQ(Alpha(dialog), 255);
  EXPECT_EQ(Events(), "");
}

// The quit dialog's case, through the GUI's own update: a dialog opened by a
// button's release asks the GUI to let go of the mouse; the next press, on
// "no", keeps the mouse while it slides onto "yes", and its release there is
// no click.
TEST_F(DialogTest, APressAfterADialogOpenedByAReleaseKeepsItsButton) {
  Run(R"(
    released = ""
    function OnButton(id, down)
      if down then return end
      released = released .. id .. ";"
      if id == "open" then hge.fire_event("SHOW_d", "") end
    end)");
  const std::string button =
      "kind = 'button', interact_on_up = true, on_mouse_l_button = 'OnButton'";
  Build("{ { id = 'open', rect = {0, 0, 50, 50}, " + button + " }, " +
        DialogTable("d", "controls = { { id = 'yes', rect = {20, 50, 60, 30}, " + button +
                             " }, { id = 'no', rect = {120, 50, 60, 30}, " + button + " } }") +
        " }");
  Dialog& dialog = D("d");
  Click(10, 10);
  ASSERT_EQ(dialog.GetState(), Dialog::kFadeToVisible);
  for (int i = 0; i < 8; ++i) GuiFrame(250, 165);  // the fade-in, the mouse on "no"
  ASSERT_EQ(dialog.GetState(), Dialog::kVisible);
  engine.PressKey(HGEK_LBUTTON);
  GuiFrame(250, 165);
  GuiFrame(200, 165);
  GuiFrame(150, 165);  // on "yes", the button still down
  engine.ReleaseKey(HGEK_LBUTTON);
  GuiFrame(150, 165);
  GuiFrame(150, 165);
  EXPECT_EQ(Global("released"), "open;");
  EXPECT_EQ(dialog.GetState(), Dialog::kVisible);
  // A click of its own on "yes" is one.
  Click(150, 165);
  EXPECT_EQ(Global("released"), "open;yes;");
}

// A queued dialog that comes up while a press is held (here when the filter
// holding it back goes) cancels that press as one shown at once does: its
// release clicks nothing, not even the button it began on.
TEST_F(DialogTest, AQueuedDialogComingUpUnderAHeldPressCancelsIt) {
  Run(R"(
    released = ""
    function OnButton(id, down)
      if not down then released = released .. id .. ";" end
    end)");
  Build("{ { id = 'under', kind = 'button', rect = {0, 0, 50, 50}, interact_on_up = true, "
        "on_mouse_l_button = 'OnButton' }, " +
        DialogTable("d") + " }");
  IDialogQueue& queue = *screen->GetDialogQueue();
  queue.AddFilter("d");
  Fire("SHOW_d", "queue");
  ASSERT_TRUE(queue.ContainsFiltered(&D("d")));
  ASSERT_FALSE(D("d").bVisible);
  GuiFrame(10, 10);
  engine.PressKey(HGEK_LBUTTON);
  GuiFrame(10, 10);
  queue.RemoveFilter("d", true);
  ASSERT_TRUE(D("d").bVisible);
  engine.ReleaseKey(HGEK_LBUTTON);
  EXPECT_EQ(GuiFrame(10, 10), 0);
  GuiFrame(10, 10);
  EXPECT_EQ(Global("released"), "");
  // A click of its own, once the dialog is gone, is one.
  Fire("HIDE_d", "now");
  Click(10, 10);
  EXPECT_EQ(Global("released"), "under;");
}

TEST_F(DialogTest, TheDarkeningFadesWithTheDialog) {
  Build("{ " + DialogTable("d", "outside_color = '0x88000000'") + " }");
  Dialog& dialog = D("d");
  Fire("SHOW_d");
  dialog.Update(0.1f);
  dialog.Update(0.1f);
  dialog.Update(0.1f);
  dialog.Update(0.1f);  // dialog alpha 0.6
  engine.ClearRecords();
  dialog.GetSpecialButton()->Render();
  ASSERT_EQ(engine.quads.size(), 1u);
  const int alpha = static_cast<int>(engine.quads[0].v[0].col >> 24);
  EXPECT_NEAR(alpha, static_cast<int>(0x88 * Alpha(dialog) / 255.0f), 1);
  EXPECT_EQ(engine.quads[0].v[0].col & 0xFFFFFFu, 0u);
  EXPECT_EQ(engine.quads[0].v[2].x, 1024.0f);
  EXPECT_EQ(engine.quads[0].v[2].y, 768.0f);
}

TEST_F(DialogTest, TheBackIsTheLeftHalfAndItsMirror) {
  Build("{ " + DialogTable("d") + " }");
  Dialog& dialog = D("d");
  Fire("SHOW_d");
  Settle(dialog);
  ASSERT_TRUE(dialog.bVisible);
  ASSERT_EQ(dialog.GetState(), Dialog::kVisible);
  engine.ClearRecords();
  dialog.Render();
  ASSERT_EQ(engine.quads.size(), 2u);
  EXPECT_EQ(engine.quads[0].v[0].x, 100.0f);
  EXPECT_EQ(engine.quads[0].v[1].x, 200.0f);
  EXPECT_EQ(engine.quads[1].v[0].x, 200.0f);
  EXPECT_EQ(engine.quads[1].v[1].x, 300.0f);
  // Mirrored: the texture runs the other way.
  EXPECT_LT(engine.quads[0].v[0].tx, engine.quads[0].v[1].tx);
  EXPECT_GT(engine.quads[1].v[0].tx, engine.quads[1].v[1].tx);
}

TEST_F(DialogTest, ScriptFunctionsAskAboutTheDialogs) {
  Build("{ " + DialogTable("d") + ", " + DialogTable("e") +
        ", { id = 'pic', kind = 'image', rect = {0, 0, 5, 5} } }");
  Run("top0 = hge.get_top_dialog_on_screen(); any0 = hge.is_any_dialog_on_screen()\n"
      "hge.vibrate_dialog_on_screen()\n"
      "state0 = hge.dialog_get_state('d')");
  EXPECT_EQ(Global("top0"), "");
  EXPECT_EQ(Global("any0"), "false");
  EXPECT_EQ(Global("state0"), "hidden");
  Fire("SHOW_d");
  Fire("SHOW_e");
  Run("state1 = hge.dialog_get_state('d'); top1 = hge.get_top_dialog_on_screen()\n"
      "any1 = hge.is_any_dialog_on_screen()");
  EXPECT_EQ(Global("state1"), "fade_to_visible");
  EXPECT_EQ(Global("top1"), "e");
  EXPECT_EQ(Global("any1"), "true");
  Settle(D("d"));
  Settle(D("e"));
  Run("state2 = hge.dialog_get_state('e'); hge.vibrate_dialog_on_screen()\n"
      "state3 = hge.dialog_get_state('e'); state4 = hge.dialog_get_state('d')");
  EXPECT_EQ(Global("state2"), "visible");
  EXPECT_EQ(Global("state3"), "shaking");
  EXPECT_EQ(Global("state4"), "visible");
  Fire("HIDE_e");
  Run("state5 = hge.dialog_get_state('e'); anim = hge.is_complex_animation_playing()");
  EXPECT_EQ(Global("state5"), "fade_to_invisible");
  EXPECT_EQ(Global("anim"), "false");
  EXPECT_THAT(LuaError("hge.dialog_get_state('pic')"),
              HasSubstr("can't find control with id:'pic'."));
}

TEST_F(DialogTest, TheQueueStateListsTheQueuedDialogs) {
  Build("{ " + DialogTable("a") + ", " + DialogTable("b") + " }");
  Fire("SHOW_a", "queue");
  Fire("SHOW_b", "queue");
  Run("text = hge.dialog_queue_state()");
  EXPECT_EQ(Global("text"),
            "Dialog Queue State:\n0 id: a visible: 1 button: 1 but_enable: 1 pos: 100, 100"
            "\n1 id: b visible: 0 button: 0 but_enable: 0 pos: 10100, 100");
}

TEST_F(DialogTest, AScreenGoesWithQueuedAndFilteredDialogs) {
  auto other = std::make_shared<ControlScreen>(&engine, "screen_b");
  AGameWindow::AddScreen(other);
  AGameWindow::SetScreenById("screen_b");
  Build("{ " + DialogTable("a") + ", " + DialogTable("b") + ", " + DialogTable("c") + " }",
        other.get());
  other->GetDialogQueue()->AddFilter("c");
  Fire("SHOW_a", "queue");
  Fire("SHOW_b", "queue");
  Fire("SHOW_c", "queue");
  EXPECT_EQ(other->GetDialogQueue()->Count(), 3u);
  Events();
  AGameWindow::SetScreenById("screen_a");
  AGameWindow::DeleteScreenById("screen_b");
  other.reset();
  // No dialog was shown or hidden on the way out.
  EXPECT_EQ(Events(), "");
}

}  // namespace
