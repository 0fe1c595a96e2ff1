// The screen base on real screen tables.
#include <gmock/gmock.h>

#include <algorithm>

#include "controls/control_factory.h"
#include "framework/scene_works.h"
#include "framework/developer_mode.h"
#include "screen_controls.h"
#include "screen_fixture.h"

using ::testing::HasSubstr;

namespace {

using Steps = std::vector<std::string>;

// Fixture for screens built from the shared screen tables, adding a start helper and a frame
// counter over the recorded steps.
class AScreenTest : public ScreenTest {
 protected:
  // Making the screen current is not enough to drive it: the pushed update scene work is what lets
  // each Frame run the current screen and any pending change.
  void StartOn(const std::shared_ptr<TestScreen>& screen) {
    AGameWindow::SetCurrentScreen(screen);
    AGameWindow::PushSceneWork(std::make_shared<SceneWorkUpdate>());
  }
  // Frames until `screen`'s update first runs, at most `limit`; its frame number.
  int FramesUntilUpdateOf(const std::string& id, float dt, int limit,
                          std::vector<Steps>* perFrame = nullptr) {
    // Frames are counted from 1, so the result is the number of frames run including the one where
    // "<id> Update" first appears; perFrame also receives that last frame's steps.
    for (int frame = 1; frame <= limit; ++frame) {
      Frame(dt);
      Steps taken = TakeSteps();
      if (perFrame) perFrame->push_back(taken);
      for (const std::string& step : taken)
        if (step == id + " Update") return frame;
    }
    // -1 means the update never appeared within limit frames.
    return -1;
  }
};

// At 0.25 s a frame, each fade takes five frames, because a fade that reaches exactly 1.0 is not
// yet done (see the overlay test). The trace is: 1 Leave, 2-6 FadeOut, 7 Free, 8 Load, 9-13
// FadeIn, 14 Enter, 15 Update.
TEST_F(AScreenTest, AChangeTakesFourteenFramesAndTheNewScreenUpdatesOnTheFifteenth) {
  auto menu = Register("menu");
  Register("plain");
  StartOn(menu);
  AGameWindow::ChangeScreen("plain", false, "");
  // The script hears of the change at once, from ChangeScreen itself, before any frame has run.
  EXPECT_EQ(LuaCalls(), Steps{"change menu>plain"});

  std::vector<Steps> frames;
  EXPECT_EQ(FramesUntilUpdateOf("plain", 0.25f, 20, &frames), 15);
  const Steps fadeOut{"menu FadeOut"}, fadeIn{"plain FadeIn"};
  EXPECT_EQ(frames, (std::vector<Steps>{{"menu Leave"}, fadeOut, fadeOut, fadeOut, fadeOut,
                                        fadeOut, {"menu Free"}, {"plain Load"}, fadeIn, fadeIn,
                                        fadeIn, fadeIn, fadeIn, {"plain Enter"}, {"plain Update"}}));
}

TEST_F(AScreenTest, TheOverlayDarkensDuringTheFadeOutAndClearsAfterTheFadeIn) {
  auto menu = Register("menu");
  Register("plain");
  StartOn(menu);
  AGameWindow::ChangeScreen("plain", false, "");
  // The overlay is switched on by the leave frame, before any fade-out step has run.
  Frame(0.25f);  // leave
  EXPECT_TRUE(FadeOverlay::IsOn());
  Frame(0.25f);
  // Two fade-out steps of 0.25 give progress 0.5, so the overlay quad's alpha is 0x7F and the quad
  // spans the whole 1024 by 768 screen.
  Frame(0.25f);  // half way out
  engine.ClearRecords();
  menu->Render();
  ASSERT_EQ(engine.quads.size(), 1u);
  EXPECT_EQ(engine.quads[0].v[0].col, 0x7F000000u);
  EXPECT_FLOAT_EQ(engine.quads[0].v[2].x, 1024);
  EXPECT_FLOAT_EQ(engine.quads[0].v[2].y, 768);
  // Three more fade-out frames, then free, load and one fade-in frame of 0.25 leave three quarters
  // of the black, alpha 0xBF.
  for (int i = 0; i < 6; ++i) Frame(0.25f);  // out, free, load, a quarter in
  EXPECT_EQ(FadeOverlay::GetColor(), 0xBF000000u);
  for (int i = 0; i < 3; ++i) Frame(0.25f);
  EXPECT_TRUE(FadeOverlay::IsOn()) << "exactly 1.0 is not done";
  // The fifth fade-in step takes progress past 1.0, and only then does the overlay go off.
  Frame(0.25f);
  EXPECT_FALSE(FadeOverlay::IsOn());
  engine.ClearRecords();
  AGameWindow::GetCurrentScreen()->Render();
  // With the overlay off, the new screen draws no quad of its own here.
  EXPECT_TRUE(engine.quads.empty());
}

// A screen that leads on from its load (a black page a screen passes
// through) is never seen: the overlay stays black from the fade-out of the
// screen before to the fade-in of the one after, which take their full time.
TEST_F(AScreenTest, AScreenLeftFromItsLoadStaysUnderTheBlackOverlay) {
  // A screen that asks for the next change from inside its Load, so it is left as soon as it has
  // loaded.
  class LeadsOn : public TestScreen {
   public:
    using TestScreen::TestScreen;
    bool Load(float dt) override {
      const bool done = TestScreen::Load(dt);
      AGameWindow::ChangeScreen("plain", false, "");
      return done;
    }
  };
  auto menu = Register("menu");
  AGameWindow::AddScreen(std::make_shared<LeadsOn>(&engine, "sel", "", ScreenData("tables.lua"),
                                                   &steps));
  Register("plain");
  StartOn(menu);
  AGameWindow::ChangeScreen("sel", false, "");
  std::vector<Steps> frames;
  std::vector<std::uint32_t> overlay;
  // Overlay colour is sampled after each frame, with 0 standing for off; indices here are 0-based,
  // one less than frame numbers.
  for (int frame = 0; frame < 20; ++frame) {
    Frame(0.25f);
    frames.push_back(TakeSteps());
    overlay.push_back(FadeOverlay::IsOn() ? FadeOverlay::GetColor() : 0u);
  }
  const Steps menuOut{"menu FadeOut"}, plainIn{"plain FadeIn"};
  // sel gets no FadeIn, Enter or Update, and its fade-out lasts a single frame; plain's fade-in
  // still takes its five frames.
  EXPECT_EQ(frames, (std::vector<Steps>{{"menu Leave"}, menuOut, menuOut, menuOut, menuOut,
                                        menuOut, {"menu Free"}, {"sel Load"}, {"sel Leave"},
                                        {"sel FadeOut"}, {"sel Free"}, {"plain Load"}, plainIn,
                                        plainIn, plainIn, plainIn, plainIn, {"plain Enter"},
                                        {"plain Update"}, {"plain Update"}}));
  // Index 5, the last menu fade-out, through index 11, plain's Load, all stay fully black
  // (0xFF000000).
  for (int frame = 5; frame <= 11; ++frame)
    EXPECT_EQ(overlay[frame], 0xFF000000u) << "frame " << frame;
  // Plain's first fade-in frame gives the same three-quarter black as a normal change.
  EXPECT_EQ(overlay[12], 0xBF000000u);
  // Index 17 is plain's first Update, by which time the overlay is off.
  EXPECT_EQ(overlay[17], 0u);
}

// With a negative fade time and zero frame time, the change still completes: plain updates on
// frame 7 instead of 15. A gui blocked before the change stays blocked after it.
TEST_F(AScreenTest, TransitionsEndWithNoFadeTimeNoFrameTimeAndABlockedGui) {
  FadeOverlay::SetFadeTime(-1.0f);
  auto menu = Register("menu");
  Register("plain");
  menu->GetGui()->SetBlocked(true);
  StartOn(menu);
  AGameWindow::ChangeScreen("plain", false, "");
  EXPECT_EQ(FramesUntilUpdateOf("plain", 0.0f, 20), 7);
  EXPECT_TRUE(menu->GetGui()->IsBlocked());
}

TEST_F(AScreenTest, LoadingEntersTheGuiRunsDialogsOnAndCallsTheFadeInHandler) {
  ServiceLog cursors("cursor");
  GetProgramServices().screens.cursors = &cursors;
  TestScreen screen(&engine, "handlers");
  // The "handlers" table does not ask for the dark overlay on focus loss; "with_parts" does.
  EXPECT_FALSE(screen.NeedDarkOnFocusLost());
  auto* control = new ScreenControl("c", 1);
  auto* quick = new TestDialog("quick", 2, 3);
  auto* stuck = new TestDialog("stuck", 3, -1);
  for (hgeGUIObject* ctrl : std::vector<hgeGUIObject*>{control, quick, stuck}) {
    screen.GetGui()->AddCtrl(ctrl);
    // Only the two dialogs become embedded members. The plain control is reset and entered but is
    // not stepped as a dialog.
    if (ctrl != control) screen.GetEmbeddedMember().insert(ctrl);
  }
  // Load finishes in this single call even with dt 0.
  EXPECT_TRUE(screen.Load(0.0f));
  EXPECT_EQ(control->calls, (Steps{"reset", "enter"}));
  EXPECT_EQ(cursors.calls, Steps{"cursor Select default"});
  EXPECT_EQ(LuaCalls(), Steps{"fade in handler"});
  EXPECT_EQ(quick->stepTimes.size(), 3u);
  // Each dialog step is given four times a minimum step of 1/60 s, whatever dt Load got. A dialog
  // that finishes after three steps is not stepped again.
  EXPECT_FLOAT_EQ(quick->stepTimes[0], 4.0f / 60.0f) << "four times a minimum step";
  // A dialog that never finishes is stepped at most 100 times, so Load still returns.
  EXPECT_EQ(stuck->stepTimes.size(), 100u);
}

TEST_F(AScreenTest, FreeingReleasesOnceAndSavesOnlyOnALocation) {
  ServiceLog sound("sound"), particles("particles"), magic("magic");
  GetProgramServices().screens.sound = &sound;
  GetProgramServices().screens.particles = &particles;
  GetProgramServices().screens.magicParticles = &magic;
  TestScreen location(&engine, "handlers", "location");
  // The second FreeResources still returns true but releases nothing again: the handler, save and
  // sound calls below appear once.
  EXPECT_TRUE(location.FreeResources(0.1f));
  EXPECT_TRUE(location.FreeResources(0.1f));
  // Only the "location" screen kind adds the save call and FadeOutMusic.
  EXPECT_EQ(LuaCalls(), (Steps{"fade out handler", "save"}));
  EXPECT_EQ(sound.calls, (Steps{"sound FadeOutMusic", "sound FadeOutReplic 0.4",
                                "sound FadeOutAllLongEffects 0.4"}));
  EXPECT_EQ(particles.calls, Steps{"particles StopAll"});
  EXPECT_EQ(magic.calls, Steps{"magic StopAll"});

  sound.calls.clear();
  TestScreen menu(&engine, "handlers", "main_screen");
  // ClearLoadedFlag comes before the free. LuaCalls then throws away the calls made by the load,
  // so only the free's calls are compared.
  menu.Load(0.1f);
  menu.ClearLoadedFlag();
  LuaCalls();
  menu.FreeResources(0.1f);
  EXPECT_EQ(LuaCalls(), Steps{"fade out handler"});
  EXPECT_EQ(sound.calls,
            (Steps{"sound FadeOutReplic 0.4", "sound FadeOutAllLongEffects 0.4"}));
}

// Freeing with dt 0 steps control transforms in 1/60 s steps. The 0.5 s transform ends on its own
// after 0.5 × 60 = 30 steps and is not forced. The near-endless one is finished once and has no
// transforms left.
TEST_F(AScreenTest, PendingControlTransformsRunOutEvenWithoutFrameTime) {
  TestScreen screen(&engine, "plain");
  auto* ending = new ScreenControl("ending", 1);
  auto* endless = new ScreenControl("endless", 2);
  ending->transformTime = 0.5f;
  endless->transformTime = 1e9f;
  screen.GetGui()->AddCtrl(ending);
  screen.GetGui()->AddCtrl(endless);
  screen.RegisterControlId("ending", 1);
  screen.RegisterControlId("endless", 2);
  EXPECT_TRUE(screen.FreeResources(0.0f));
  EXPECT_EQ(ending->transformSteps, 30);
  EXPECT_EQ(ending->finished, 0);
  EXPECT_EQ(endless->finished, 1);
  EXPECT_FALSE(endless->HasTransforms());
}


// The screen table's parts reach the builders installed in ScreenServices, each with the matching
// table on top of the Lua stack.
TEST_F(AScreenTest, TheTableGivesBackgroundComplexAnimationsAndControlsToTheirBuilders) {
  Steps calls;
  ScreenServices& services = GetProgramServices().screens;
  services.makeBackground = [&](HGE* e, lua_State* L, const std::string& key,
                                const std::string& screenId) {
    // Each builder pops what it pushes, so the check that construction leaves the stack height
    // unchanged holds for the constructor alone.
    lua_getfield(L, -1, key.c_str());
    lua_getfield(L, -1, "sprite");
    calls.push_back("background " + screenId + " " + lua_tostring(L, -1) +
                    (e == &engine ? " engine" : ""));
    lua_pop(L, 2);
    return std::unique_ptr<IScreenBackground>();
  };
  services.makeComplexAnimation = [&](lua_State* L, IScreen* screen) {
    lua_getfield(L, -1, "id");
    calls.push_back("animation " + std::string(lua_tostring(L, -1)) + " " + screen->GetId());
    lua_pop(L, 1);
    return std::shared_ptr<IScreenComplexAnimation>();
  };
  services.loadControls = [&](lua_State* L, hgeGUI* gui, const std::string& screenId,
                              AScreen* screen) {
    // lua_objlen gives the length of the controls array on top; "with_parts" has one control.
    calls.push_back("controls " + std::to_string(lua_objlen(L, -1)) + " " + screenId +
                    (gui == screen->GetGui() ? " gui" : ""));
  };
  const int top = lua_gettop(L);
  TestScreen screen(&engine, "with_parts");
  EXPECT_EQ(lua_gettop(L), top);
  EXPECT_EQ(calls, (Steps{"background with_parts back engine", "animation first with_parts",
                          "animation second with_parts", "controls 1 with_parts gui"}));
  EXPECT_TRUE(screen.NeedDarkOnFocusLost());
  // A builder that returns an empty pointer leaves the screen with no background.
  EXPECT_EQ(screen.GetBackground(), nullptr);
}

TEST_F(AScreenTest, TheInstalledControlFactoryBuildsTheControls) {
  // With the real factory installed, its error text is passed up after "course: ".
  InstallControlFactory();
  // The table's one control has no id: the factory's own message comes back.
  EXPECT_THAT(CrushText([this] { TestScreen s(&engine, "with_parts"); }),
              HasSubstr("kind \"button\" course: "));
}

TEST_F(AScreenTest, ConstructionErrors) {
  GetProgramServices().screens.loadControls = [](lua_State*, hgeGUI*, const std::string&,
                                                 AScreen*) {
    // Stands in for any controls builder that fails with a crush_exception. The screen wraps its
    // file and line into the message checked below.
    throw crush_exception("src\\gui.cpp", 1, "unknown kind of control - 'button'");
  };
  const int top = lua_gettop(L);
  EXPECT_EQ(CrushText([this] { TestScreen s(&engine, "not_a_table"); }),
            "not_a_table - is not a valid screen table");
  EXPECT_EQ(CrushText([this] { TestScreen s(&engine, "missing"); }),
            "missing - is not a valid screen table");
  EXPECT_THAT(CrushText([this] { TestScreen s(&engine, "x", "", ScreenData("broken.lua")); }),
              HasSubstr("broken.lua"));
  // An empty file name is run like any other, and fails like a missing file.
  EXPECT_THAT(CrushText([this] { TestScreen s(&engine, "plain", "", ""); }),
              HasSubstr("cannot open"));
  const std::string file = ScreenData("tables.lua");
  EXPECT_THAT(CrushText([this] { TestScreen s(&engine, "with_parts"); }),
              HasSubstr("error loading screen \"" + file +
                        "\" course: src\\gui.cpp(1):unknown kind of control - 'button'"));
  // None of the failed constructions leaves anything on the Lua stack.
  EXPECT_EQ(lua_gettop(L), top);
}

TEST_F(AScreenTest, ControlIdsAreRegisteredOnce) {
  TestScreen screen(&engine, "plain");
  screen.RegisterControlId("ok", 3);
  // An id never registered gives -1.
  EXPECT_EQ(screen.FindControlId("ok"), 3);
  EXPECT_EQ(screen.FindControlId("other"), -1);
  // Registering a name a second time is an error, even with a different id.
  EXPECT_EQ(CrushText([&] { screen.RegisterControlId("ok", 4); }),
            "second id: ok in screen: plain");
}

// Clicks go straight to the current "plain" screen's Update, without scene works or transitions.
class ClickTest : public AScreenTest {
 protected:
  void SetUp() override {
    AScreenTest::SetUp();
    screen = Register("plain");
    AGameWindow::SetCurrentScreen(screen);
  }
  // Clicks at (x, 5): press, then release.
  void Click(float x) {
    engine.SetMousePos(x, 5);
    engine.PressKey(HGEK_LBUTTON);
    screen->Update(0.1f);
    engine.AdvanceFrame(0.1f);
    engine.ReleaseKey(HGEK_LBUTTON);
    screen->Update(0.1f);
    engine.AdvanceFrame(0.1f);
  }
  std::shared_ptr<TestScreen> screen;
};

TEST_F(ClickTest, AnUnhandledClickIsLoggedAndAControlOfNoGameClassIsAnError) {
  screen->GetGui()->AddCtrl(new ScreenControl("btn", 5, 0, 0, 10, 10));
  screen->GetGui()->AddCtrl(new ScreenControl("far", 2000, 20, 0, 30, 10));
  // The screen does not handle the click by default, so the warning names the control and the
  // screen.
  Click(5);
  EXPECT_EQ(screen->activated, std::vector<int>{5});
  EXPECT_TRUE(engine.LogContains(
      "WARNING: not handled click on control with id: btn, 5. on screen id: plain"));
  engine.ClearRecords();
  screen->handles = true;
  Click(5);
  EXPECT_TRUE(engine.log.empty());
  Click(25);
  // Control 2000 was hit at x 25 but not dispatched, because ids of 1024 and above are left out.
  EXPECT_EQ(screen->activated, (std::vector<int>{5, 5})) << "ids from 1024 are not dispatched";

  screen->handles = false;
  // A control of no game class is dispatched with a cast error instead of being handled.
  screen->GetGui()->AddCtrl(new BareControl(6));
  screen->GetGui()->MoveCtrl(6, 40, 0);
  EXPECT_EQ(CrushText([this] { Click(45); }), "ERROR: cast class exception. control id '6");
}

// A scheduled call of the screen's update that leaves the screen (another
// made current) or deletes it ends that update: the click released in the
// same frame reaches no handler, and the screen's own frame does not run.
TEST_F(ClickTest, AnUpdateEndsWhereAScheduledCallLeavesTheScreen) {
  for (const char* leave : {"hge.set_screen_by_id('menu')", "hge.delete_screen_by_id('plain')"}) {
    SCOPED_TRACE(leave);
    // Each pass starts from empty screen state with fresh "plain" and "menu" screens.
    AGameWindow::ClearScreenState();
    screen = Register("plain");
    Register("menu");
    AGameWindow::SetCurrentScreen(screen);
    screen->GetGui()->AddCtrl(new ScreenControl("btn", 5, 0, 0, 10, 10));
    // The scheduled call falls due during Click's second update, the one that sees the release.
    luaL_dostring(L, (std::string("function test_leave() ") + leave + " end\n"
                      "hge.schedule(150, 'test_leave')").c_str());
    Click(5);
    EXPECT_TRUE(screen->activated.empty());
    EXPECT_EQ(screen->onFrames, 1) << "the first update alone";
  }
}

// An effect that finishes on chosen calls.
class TestEffect : public IScreenEffect {
 public:
  TestEffect(bool onFrame, bool onZero) : m_onFrame(onFrame), m_onZero(onZero) {}
  // A zero dt selects the zero-step answer; any other dt selects the frame answer.
  bool Update(float dt) override {
    ++calls;
    return dt == 0.0f ? m_onZero : m_onFrame;
  }
  int calls = 0;

 private:
  bool m_onFrame, m_onZero;
};

// An effect counts as finished only by returning true to the zero step. The zero step is made for
// every effect only when some effect returned true to the frame step. The second update: never
// 1+2, done and late 2 each. Done and late are then dropped, so the third update calls only never.
TEST_F(ClickTest, FinishedEffectsAreThoseThatAnswerTrueToAZeroStep) {
  auto never = std::make_shared<TestEffect>(false, false);
  auto done = std::make_shared<TestEffect>(true, true);
  auto late = std::make_shared<TestEffect>(false, true);
  screen->AddEffect(never);
  screen->Update(0.1f);
  EXPECT_EQ(never->calls, 1) << "no zero step while nothing finished";
  screen->AddEffect(done);
  screen->AddEffect(late);
  screen->Update(0.1f);
  EXPECT_EQ(never->calls, 3);
  EXPECT_EQ(done->calls, 2);
  EXPECT_EQ(late->calls, 2);
  screen->Update(0.1f);
  EXPECT_EQ(never->calls, 4);
  EXPECT_EQ(done->calls, 2);
  EXPECT_EQ(late->calls, 2);
}

class BusListener : public IEventListener {
 public:
  void OnEvent(const Event& event) override { names.push_back(event.GetName()); }
  std::vector<std::string> names;
};

TEST_F(ClickTest, TheFrameCountsScreenTimeWhileTheClockRunsAndReportsMouseMoves) {
  ServiceLog services("s");
  GetProgramServices().screens.sound = &services;
  GetProgramServices().screens.particles = &services;
  BusListener listener;
  player->AddListener("MOUSE_MOVE_EVENT", &listener);
  screen->Update(0.5f);
  // No event is raised while the mouse has not moved.
  EXPECT_TRUE(listener.names.empty());
  engine.SetMousePos(3, 4);
  screen->Update(0.5f);
  screen->Update(0.5f);
  // Two updates after one move raise one event: only a change of position counts.
  EXPECT_EQ(listener.names.size(), 1u);
  GameClock::SetPaused(true);
  screen->Update(0.5f);
  // Of four updates of 0.5 s, the one with the clock paused adds no screen time (3 × 0.5 = 1.5),
  // yet the screen's frame still runs each time.
  EXPECT_FLOAT_EQ(screen->GetScreenTime(), 1.5f);
  EXPECT_EQ(screen->onFrames, 4);
  EXPECT_EQ(Steps(services.calls.begin(), services.calls.begin() + 4),
            (Steps{"s UpdateMusic", "s UpdateAmbient", "s UpdateLongEffects", "s Update"}));
  player->RemoveListener("MOUSE_MOVE_EVENT", &listener);
}

TEST_F(ClickTest, DialogBookkeeping) {
  auto* a = new TestDialog("a", 1, 0);
  auto* b = new TestDialog("b", 2, 0);
  for (hgeGUIObject* d : std::vector<hgeGUIObject*>{a, b}) {
    screen->GetGui()->AddCtrl(d);
    screen->GetEmbeddedMember().insert(d);
  }
  BusListener listener;
  player->AddListener("ALL_DIALOGS_CLOSED_ON_SCREEN", &listener);

  screen->OnDialogOpened();
  // Opening with no dialog visible resets the count, so the close after it raises no event.
  EXPECT_FALSE(screen->IsAnyDialogOnScreen("")) << "none visible: the count resets";
  screen->OnDialogClosed();
  EXPECT_TRUE(listener.names.empty());

  a->SetVisibleFlag(true);
  screen->OnDialogOpened();
  // The id passed is left out of the search: only a is visible, so asking with "a" is false.
  EXPECT_FALSE(screen->IsAnyDialogOnScreen("a"));
  EXPECT_TRUE(screen->IsAnyDialogOnScreen(""));
  b->SetVisibleFlag(true);
  // With both visible, b, added after a, is the top.
  EXPECT_EQ(screen->GetTopVisibleDialog(), b);
  EXPECT_EQ(screen->DumpVisibleDialogs(), "a\nb\n");

  screen->OnDialogClosed();
  // The event depends on the open/close count, not on visibility: a and b are still flagged
  // visible, yet the event is raised and no dialog counts as on screen.
  EXPECT_EQ(listener.names.size(), 1u);
  EXPECT_FALSE(screen->IsAnyDialogOnScreen("x"));

  TestScreen other(&engine, "menu");
  other.OnDialogOpened();
  other.OnDialogClosed();
  EXPECT_EQ(listener.names.size(), 1u) << "only the current screen raises it";
  player->RemoveListener("ALL_DIALOGS_CLOSED_ON_SCREEN", &listener);
}

TEST_F(ClickTest, DarkAndDeveloperOverlays) {
  engine.ClearRecords();
  screen->RenderDarkOverlay();
  ASSERT_EQ(engine.quads.size(), 1u);
  // The dark overlay is a single full-screen quad of colour 0xB4000000.
  EXPECT_EQ(engine.quads[0].v[0].col, 0xB4000000u);
  EXPECT_FLOAT_EQ(engine.quads[0].v[1].x, 1024);

  screen->GetGui()->AddCtrl(new ScreenControl("btn", 5, 10, 20, 30, 40));
  engine.SetMousePos(15, 25);
  // Developer mode outlines the control under the mouse.
  SetDeveloperMode(true);
  engine.ClearRecords();
  screen->Render();
  SetDeveloperMode(false);
  // A frame round the control, not a filled rectangle.
  EXPECT_TRUE(engine.quads.empty());
  ASSERT_EQ(engine.lines.size(), 4u);
  // The extremes start outside any coordinate and are narrowed by every line's ends.
  float left = 1e9f, top = 1e9f, right = -1e9f, bottom = -1e9f;
  for (const FakeEngine::Line& line : engine.lines) {
    EXPECT_EQ(line.color, 0xAF000000u);
    EXPECT_TRUE(line.x1 == line.x2 || line.y1 == line.y2);
    left = std::min({left, line.x1, line.x2});
    right = std::max({right, line.x1, line.x2});
    top = std::min({top, line.y1, line.y2});
    bottom = std::max({bottom, line.y1, line.y2});
  }
  EXPECT_EQ(left, 10);
  EXPECT_EQ(top, 20);
  EXPECT_EQ(right, 30);
  EXPECT_EQ(bottom, 40);
}

}  // namespace
