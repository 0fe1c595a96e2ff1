// The screen registry, the screen stacks and the scene works, driven through
// stub screens.
#include <gtest/gtest.h>

#include <functional>

#include "framework/scene_works.h"
#include "managers/schedule_event_manager.h"
#include "screen_doubles.h"
#include "support/crush_text.h"
#include "screen_fixture.h"

namespace {

using Steps = std::vector<std::string>;

class PipelineTest : public ScreenTest {
 protected:
  std::shared_ptr<StubScreen> Stub(const std::string& id) {
    auto screen = std::make_shared<StubScreen>(id, &log);
    AGameWindow::AddScreen(screen);
    return screen;
  }
  void StartOn(const std::string& id) {
    AGameWindow::SetScreenById(id);
    AGameWindow::PushSceneWork(std::make_shared<SceneWorkUpdate>());
  }
  Steps Run(int frames) {
    for (int i = 0; i < frames; ++i) Frame(0.25f);
    Steps taken;
    taken.swap(log);
    return taken;
  }

  Steps log;
};

TEST_F(PipelineTest, AChangeRunsSixWorksInOrderAfterTheCallback) {
  auto a = Stub("a");
  Stub("b");
  a->frames["FadeOut"] = 3;
  StartOn("a");
  AGameWindow::ChangeScreen("b", false, "");
  EXPECT_EQ(LuaCalls(), Steps{"change a>b"});
  EXPECT_TRUE(log.empty());
  EXPECT_EQ(Run(10), (Steps{"a Leave", "a FadeOut", "a FadeOut", "a FadeOut", "a Free", "b Load",
                            "b FadeIn", "b Enter", "b Update", "b Update"}));
  EXPECT_EQ(AGameWindow::GetCurrentScreen()->GetId(), "b");
  EXPECT_EQ(engine.System_GetState(HGE_CACHEHINT), 25);
}

TEST_F(PipelineTest, ALoadThatTakesFramesStaysCurrentUntilDone) {
  Stub("a");
  auto b = Stub("b");
  b->frames["Load"] = 2;
  StartOn("a");
  AGameWindow::ChangeScreen("b", false, "");
  Run(3);
  EXPECT_NE(engine.System_GetState(HGE_CACHEHINT), 25);
  EXPECT_EQ(Run(2), (Steps{"b Load", "b Load"}));
  EXPECT_EQ(engine.System_GetState(HGE_CACHEHINT), 25);
}

// The screen is faded out when its load ends: what it loaded goes to the
// device then, and its first frames draw without an upload of their own.
TEST_F(PipelineTest, TexturesGoToTheDeviceWhenTheLoadEnds) {
  Stub("a");
  auto b = Stub("b");
  b->frames["Load"] = 2;
  StartOn("a");
  AGameWindow::ChangeScreen("b", false, "");
  EXPECT_EQ(Run(4), (Steps{"a Leave", "a FadeOut", "a Free", "b Load"}));
  EXPECT_EQ(engine.textureUploads, 0);
  EXPECT_EQ(Run(1), Steps{"b Load"});
  EXPECT_EQ(engine.textureUploads, 1);
  Run(3);
  EXPECT_EQ(engine.textureUploads, 1);
}

// Changes run one at a time: one asked for while another runs waits until
// that one has entered its screen, so the latest asked for is where the game
// ends, and the hook hears each change as it starts, only those that happen.
TEST_F(PipelineTest, TwoChangesAskedAtOnceEndOnTheLater) {
  const struct {
    const char* first;
    const char* second;
  } cases[] = {{"b", "c"}, {"c", "b"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.first) + " then " + c.second);
    AGameWindow::ClearScreenState();
    Stub("a");
    Stub("b");
    Stub("c");
    StartOn("a");
    AGameWindow::ChangeScreen(c.first, false, "");
    AGameWindow::ChangeScreen(c.second, false, "");
    EXPECT_EQ(LuaCalls(), Steps{std::string("change a>") + c.first});
    const std::string first = c.first;
    const std::string second = c.second;
    EXPECT_EQ(Run(6), (Steps{"a Leave", "a FadeOut", "a Free", first + " Load",
                             first + " FadeIn", first + " Enter"}));
    EXPECT_EQ(LuaCalls(), Steps{"change " + first + ">" + second});
    EXPECT_EQ(Run(7), (Steps{first + " Leave", first + " FadeOut", first + " Free",
                             second + " Load", second + " FadeIn", second + " Enter",
                             second + " Update"}));
    EXPECT_EQ(AGameWindow::GetCurrentScreen()->GetId(), second);
    EXPECT_EQ(LuaCalls(), Steps{});
  }
}

TEST_F(PipelineTest, AChangeAskedDuringTheFadeOutOfAnotherWaitsForItsEnd) {
  auto a = Stub("a");
  Stub("b");
  Stub("c");
  a->frames["FadeOut"] = 2;
  a->during["FadeOut"] = [] { AGameWindow::ChangeScreen("c", true, ""); };
  StartOn("a");
  AGameWindow::ChangeScreen("b", true, "");
  LuaCalls();
  EXPECT_EQ(Run(3), (Steps{"a Leave", "a FadeOut", "a FadeOut"}));
  EXPECT_EQ(LuaCalls(), Steps{});
  a->during.clear();
  EXPECT_EQ(Run(4), (Steps{"a Free", "b Load", "b FadeIn", "b Enter"}));
  EXPECT_EQ(LuaCalls(), Steps{"change b>c"});
  EXPECT_EQ(Run(7), (Steps{"b Leave", "b FadeOut", "b Free", "c Load", "c FadeIn", "c Enter",
                           "c Update"}));
  EXPECT_EQ(AGameWindow::GetCurrentScreen()->GetId(), "c");
  // Each change remembered the screen it left.
  EXPECT_EQ(AGameWindow::PopPrevScreenId(), "b");
  EXPECT_EQ(AGameWindow::PopPrevScreenId(), "a");
  EXPECT_EQ(LuaCalls(), Steps{});
}

// A screen that leads on as it is entered (a change asked for from its load,
// its script's on_fade_in, which may take frames) has not been seen: it is
// left once loaded, without fading in or entering. A change asked for by the
// screen once its fade-in has begun waits for it to be entered.
TEST_F(PipelineTest, AChangeAskedByTheScreenBeingLoadedLeavesItUnseen) {
  for (const int loadFrames : {1, 2}) {
    SCOPED_TRACE(loadFrames);
    AGameWindow::ClearScreenState();
    Stub("a");
    auto b = Stub("b");
    Stub("c");
    b->frames["Load"] = loadFrames;
    b->during["Load"] = [] { AGameWindow::ChangeScreen("c", false, ""); };
    StartOn("a");
    AGameWindow::ChangeScreen("b", false, "");
    LuaCalls();
    Steps loads(loadFrames, "b Load");
    Steps expected{"a Leave", "a FadeOut", "a Free"};
    expected.insert(expected.end(), loads.begin(), loads.end());
    for (const char* step : {"b Leave", "b FadeOut", "b Free", "c Load", "c FadeIn", "c Enter",
                             "c Update"})
      expected.push_back(step);
    EXPECT_EQ(Run(static_cast<int>(expected.size())), expected);
    EXPECT_EQ(LuaCalls(), Steps{"change b>c"});
    EXPECT_EQ(AGameWindow::GetCurrentScreen()->GetId(), "c");
  }

  AGameWindow::ClearScreenState();
  Stub("a");
  auto b = Stub("b");
  Stub("c");
  b->during["FadeIn"] = [] { AGameWindow::ChangeScreen("c", false, ""); };
  StartOn("a");
  AGameWindow::ChangeScreen("b", false, "");
  EXPECT_EQ(Run(6), (Steps{"a Leave", "a FadeOut", "a Free", "b Load", "b FadeIn", "b Enter"}));
  b->during.clear();
  EXPECT_EQ(Run(4), (Steps{"b Leave", "b FadeOut", "b Free", "c Load"}));
}

// Of the changes asked for during a running one only the latest waits; one
// back to where the running change goes leaves nothing waiting.
TEST_F(PipelineTest, OnlyTheLatestRequestWaits) {
  Stub("a");
  Stub("b");
  Stub("c");
  Stub("d");
  StartOn("a");
  AGameWindow::ChangeScreen("b", false, "");
  AGameWindow::ChangeScreen("c", false, "");
  AGameWindow::ChangeScreen("d", false, "");
  Run(6);
  EXPECT_EQ(LuaCalls(), (Steps{"change a>b", "change b>d"}));
  Run(7);
  EXPECT_EQ(AGameWindow::GetCurrentScreen()->GetId(), "d");

  AGameWindow::ChangeScreen("a", false, "");
  AGameWindow::ChangeScreen("c", false, "");
  AGameWindow::ChangeScreen("a", false, "");
  EXPECT_EQ(Run(8), (Steps{"d Leave", "d FadeOut", "d Free", "a Load", "a FadeIn", "a Enter",
                           "a Update", "a Update"}));
  EXPECT_EQ(LuaCalls(), Steps{"change d>a"});
}

// A change asked during start-up (a first script's top level, before any
// screen or the base work) starts nothing then; it waits for the first
// change the running game asks for, as one asked during a change does: the
// latest of them, and none when the first change goes where it would.
TEST_F(PipelineTest, AChangeAskedAtStartUpWaitsForTheFirstChange) {
  const struct {
    const char* what;
    std::vector<const char*> held;  // asked at start-up, in order
    const char* first;              // the first change the running game asks for
    Steps changes;                  // every change hook call, in order
    const char* endsOn;
  } cases[] = {
      {"one held", {"c"}, "b", {"change a>b", "change b>c"}, "c"},
      {"the latest held", {"c", "d"}, "b", {"change a>b", "change b>d"}, "d"},
      {"held for where the first goes", {"b"}, "b", {"change a>b"}, "b"},
      {"held back to the first screen", {"a"}, "b", {"change a>b", "change b>a"}, "a"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    AGameWindow::ClearScreenState();
    log.clear();
    Stub("a");
    Stub("b");
    Stub("c");
    Stub("d");
    AGameWindow::BeginStartUp("a");
    for (const char* id : c.held) AGameWindow::ChangeScreen(id, true, "");
    EXPECT_EQ(AGameWindow::GetTopSceneWork(), nullptr);
    StartOn("a");
    AGameWindow::EndStartUp();
    EXPECT_EQ(LuaCalls(), Steps{});
    EXPECT_EQ(Run(3), (Steps{"a Update", "a Update", "a Update"}));
    AGameWindow::ChangeScreen(c.first, true, "");
    const Steps steps = Run(20);
    EXPECT_EQ(LuaCalls(), c.changes);
    ASSERT_TRUE(AGameWindow::GetCurrentScreen());
    EXPECT_EQ(AGameWindow::GetCurrentScreen()->GetId(), c.endsOn);
    ASSERT_FALSE(steps.empty());
    EXPECT_EQ(steps.back(), std::string(c.endsOn) + " Update");
    // The held change remembered the screen it left, as any change does.
    if (c.changes.size() > 1) {
      EXPECT_EQ(AGameWindow::PopPrevScreenId(), c.first);
    }
    EXPECT_EQ(AGameWindow::PopPrevScreenId(), "a");
  }
}

TEST_F(PipelineTest, WithoutACurrentScreenTheWorksEndAndTheCallbackGetsAnEmptyId) {
  Stub("b");
  AGameWindow::PushSceneWork(std::make_shared<SceneWorkUpdate>());
  AGameWindow::ChangeScreen("b", true, "");
  EXPECT_EQ(LuaCalls(), Steps{"change >b"});
  EXPECT_EQ(AGameWindow::GetPrevScreenId(), "");
  EXPECT_EQ(Run(7), (Steps{"b Load", "b FadeIn", "b Enter", "b Update"}));
}

TEST_F(PipelineTest, AScriptDeletingTheCurrentScreenDuringATransitionEndsIt) {
  auto a = Stub("a");
  Stub("b");
  a->during["Leave"] = [] { AGameWindow::DeleteScreenById("a"); };
  StartOn("a");
  AGameWindow::ChangeScreen("b", false, "");
  a.reset();
  EXPECT_EQ(Run(7), (Steps{"a Leave", "b Load", "b FadeIn", "b Enter", "b Update"}));
}

TEST_F(PipelineTest, AScreenDeletedByItsOwnHandlerLivesUntilTheFrameEnds) {
  bool destroyed = false;
  bool aliveInHandler = false;
  auto a = Stub("a");
  a->destroyed = &destroyed;
  a->during["Update"] = [&] {
    AGameWindow::DeleteScreenById("a");
    aliveInHandler = !destroyed;
  };
  StartOn("a");
  a.reset();
  Frame(0.25f);
  EXPECT_TRUE(aliveInHandler);
  EXPECT_TRUE(destroyed);
  EXPECT_EQ(AGameWindow::GetCurrentScreen(), nullptr);
  EXPECT_TRUE(AGameWindow::GetScreens().empty());
}

// A change whose screen is deleted before the change has entered it goes
// nowhere: dropped while it has not begun to leave its screen, which stays
// current untouched; else it goes back to that screen, which is loaded again
// (after the steps that leave it, where they are still to run), fades in and
// is entered. The hook heard the change as it began, and hears nothing of
// the way back; the change leaves nothing on the previous-screen stack.
TEST_F(PipelineTest, AChangeWhoseScreenIsDeletedEndsOnTheScreenItLeft) {
  const struct {
    const char* when;    // the step of the screen in which b is deleted
    const char* screen;  // whose step
    Steps steps;
    bool overlay;  // put back over a that comes back once b was made current
  } cases[] = {
      {"asked", "", {"a Update", "a Update"}, false},
      {"Leave", "a",
       {"a Leave", "a FadeOut", "a Free", "a Load", "a FadeIn", "a Enter", "a Update"}, false},
      {"FadeOut", "a",
       {"a Leave", "a FadeOut", "a Free", "a Load", "a FadeIn", "a Enter", "a Update"}, false},
      {"Free", "a",
       {"a Leave", "a FadeOut", "a Free", "a Load", "a FadeIn", "a Enter", "a Update"}, false},
      {"Load", "b",
       {"a Leave", "a FadeOut", "a Free", "b Load", "a Load", "a FadeIn", "a Enter", "a Update"},
       false},
      {"FadeIn", "b",
       {"a Leave", "a FadeOut", "a Free", "b Load", "b FadeIn", "a Load", "a FadeIn", "a Enter",
        "a Update"},
       true},
      {"Enter", "b",
       {"a Leave", "a FadeOut", "a Free", "b Load", "b FadeIn", "b Enter", "a Load", "a FadeIn",
        "a Enter", "a Update"},
       true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.when);
    AGameWindow::ClearScreenState();
    FadeOverlay::SetOn(false);
    log.clear();
    auto a = Stub("a");
    auto b = Stub("b");
    const auto deleteB = [] { AGameWindow::DeleteScreenById("b"); };
    if (std::string(c.screen) == "a") a->during[c.when] = deleteB;
    if (std::string(c.screen) == "b") b->during[c.when] = deleteB;
    // As a's own load runs again; its fade-in ends with the overlay off, as
    // a real screen's does.
    bool overlayAtLoad = false;
    a->during["Load"] = [&overlayAtLoad] { overlayAtLoad = FadeOverlay::IsOn(); };
    a->during["FadeIn"] = [] { FadeOverlay::SetOn(false); };
    StartOn("a");
    AGameWindow::ChangeScreen("b", true, "");
    if (!*c.screen) deleteB();
    b.reset();
    for (std::size_t i = 0; i < c.steps.size(); ++i) {
      Frame(0.25f);
      AGameWindow::CheckCurrentScreen();
    }
    EXPECT_EQ(Run(0), c.steps);
    ASSERT_TRUE(AGameWindow::GetCurrentScreen());
    EXPECT_EQ(AGameWindow::GetCurrentScreen(), a);
    EXPECT_EQ(LuaCalls(), Steps{"change a>b"});
    EXPECT_EQ(AGameWindow::GetPrevScreenId(), "");
    EXPECT_EQ(overlayAtLoad, c.overlay);
  }
}

// A change whose screen is deleted, and with it the screen it left: with a
// change asked meanwhile that one leads on; with none the frame ends on no
// screen, which the check reports, naming the screen it took.
TEST_F(PipelineTest, AChangeWithBothItsScreensDeletedLeadsOnOrEndsTheGame) {
  for (const bool asked : {false, true}) {
    SCOPED_TRACE(asked ? "another change asked" : "none asked");
    AGameWindow::ClearScreenState();
    log.clear();
    LuaCalls();
    auto a = Stub("a");
    auto b = Stub("b");
    Stub("c");
    if (asked) a->during["FadeOut"] = [] { AGameWindow::ChangeScreen("c", false, ""); };
    b->during["Load"] = [] {
      AGameWindow::DeleteScreenById("a");
      AGameWindow::DeleteScreenById("b");
    };
    StartOn("a");
    AGameWindow::ChangeScreen("b", false, "");
    a.reset();
    b.reset();
    EXPECT_EQ(Run(4), (Steps{"a Leave", "a FadeOut", "a Free", "b Load"}));
    EXPECT_EQ(LuaCalls(), asked ? (Steps{"change a>b", "change >c"}) : (Steps{"change a>b"}));
    if (!asked) {
      EXPECT_EQ(AGameWindow::GetCurrentScreen(), nullptr);
      EXPECT_EQ(CrushWhole([] { AGameWindow::CheckCurrentScreen(); }),
                "src\\agame_window.cpp(N):no current screen: b was deleted\n");
      continue;
    }
    // With no screen to leave, the new change's first steps have nothing to do.
    EXPECT_EQ(Run(6), (Steps{"c Load", "c FadeIn", "c Enter"}));
    EXPECT_NO_THROW(AGameWindow::CheckCurrentScreen());
  }
}

// A change whose screen is deleted and built anew under the same id (a hook
// that rebuilds it, an episode's screens loaded again), at any step before
// the change has entered it: the change goes on to the new screen, which is
// loaded, fades in and is entered (from black where the deleted one was
// already in), and the screen left stays on the previous-screen stack.
TEST_F(PipelineTest, AChangeWhoseScreenIsBuiltAnewGoesOnToTheNewOne) {
  const struct {
    const char* when;    // the step of the screen in which b is built anew
    const char* screen;  // whose step
    Steps steps;         // of a and the first b
  } cases[] = {
      {"asked", "", {"a Leave", "a FadeOut", "a Free"}},
      {"Leave", "a", {"a Leave", "a FadeOut", "a Free"}},
      {"FadeOut", "a", {"a Leave", "a FadeOut", "a Free"}},
      {"Free", "a", {"a Leave", "a FadeOut", "a Free"}},
      {"Load", "b", {"a Leave", "a FadeOut", "a Free", "b Load"}},
      {"FadeIn", "b", {"a Leave", "a FadeOut", "a Free", "b Load", "b FadeIn"}},
      {"Enter", "b", {"a Leave", "a FadeOut", "a Free", "b Load", "b FadeIn", "b Enter"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.when);
    AGameWindow::ClearScreenState();
    FadeOverlay::SetOn(false);
    log.clear();
    LuaCalls();
    auto a = Stub("a");
    auto b = Stub("b");
    Steps newSteps;
    auto again = std::make_shared<StubScreen>("b", &newSteps);
    again->during["FadeIn"] = [] { FadeOverlay::SetOn(false); };
    const auto buildAgain = [again] {
      AGameWindow::DeleteScreenById("b");
      AGameWindow::AddScreen(again);
    };
    if (std::string(c.screen) == "a") a->during[c.when] = buildAgain;
    if (std::string(c.screen) == "b") b->during[c.when] = buildAgain;
    StartOn("a");
    AGameWindow::ChangeScreen("b", true, "");
    if (!*c.screen) buildAgain();
    b.reset();
    for (std::size_t i = 0; i < c.steps.size() + 4; ++i) {
      Frame(0.25f);
      AGameWindow::CheckCurrentScreen();
    }
    EXPECT_EQ(Run(0), c.steps);
    EXPECT_EQ(newSteps, (Steps{"b Load", "b FadeIn", "b Enter", "b Update"}));
    EXPECT_EQ(AGameWindow::GetCurrentScreen(), again);
    EXPECT_EQ(LuaCalls(), Steps{"change a>b"});
    EXPECT_EQ(AGameWindow::GetPrevScreenId(), "a");
  }
}

// A page passed through (it asked for the next change as it loaded) is
// current under the black overlay when the next change starts from it. When
// that change's screen is deleted before the page begins to leave, the page
// fades in and is entered, rather than standing black for good; a change
// waiting by then leads on from it instead.
TEST_F(PipelineTest, AChangeThatGoesNowhereFromAPagePassedThroughFadesThePageIn) {
  for (const bool waiting : {false, true}) {
    SCOPED_TRACE(waiting ? "another change waiting" : "none waiting");
    AGameWindow::ClearScreenState();
    log.clear();
    LuaCalls();
    Stub("a");
    auto p = Stub("p");
    Stub("c");
    auto d = Stub("d");
    d->during["FadeIn"] = [] { FadeOverlay::SetOn(false); };
    p->during["Load"] = [] { AGameWindow::ChangeScreen("c", false, ""); };
    StartOn("a");
    AGameWindow::ChangeScreen("p", false, "");
    EXPECT_EQ(Run(4), (Steps{"a Leave", "a FadeOut", "a Free", "p Load"}));
    // The page is black, its change to c begun and not yet leaving it.
    FadeOverlay::SetOn(true);
    FadeOverlay::SetColor(0xFF000000);
    if (waiting) AGameWindow::ChangeScreen("d", false, "");
    AGameWindow::DeleteScreenById("c");
    p->during["FadeIn"] = [] { FadeOverlay::SetOn(false); };
    // The change dropped, the one waiting starts as the frame ends.
    Steps expected = waiting ? Steps{"p Update", "p Leave", "p FadeOut", "p Free", "d Load",
                                     "d FadeIn", "d Enter", "d Update"}
                             : Steps{"p FadeIn", "p Enter", "p Update", "p Update"};
    for (std::size_t i = 0; i < expected.size(); ++i) {
      Frame(0.25f);
      EXPECT_NO_THROW(AGameWindow::CheckCurrentScreen());
    }
    EXPECT_EQ(Run(0), expected);
    EXPECT_EQ(AGameWindow::GetCurrentScreen()->GetId(), waiting ? "d" : "p");
    EXPECT_EQ(LuaCalls(), waiting ? (Steps{"change a>p", "change p>c", "change p>d"})
                                  : (Steps{"change a>p", "change p>c"}));
    EXPECT_TRUE(engine.LogContains(waiting ? "screen change to c: the screen was deleted; the "
                                             "change is dropped"
                                           : "screen change to c: the screen was deleted; fading p in"));
  }
}

// A frame that ends on a screen under the black fade, with no change to fade
// it in, shows nothing: the game ends with the error, as with no screen.
TEST_F(PipelineTest, AFrameEndingOnAScreenUnderTheBlackFadeIsAnError) {
  Stub("a");
  StartOn("a");
  FadeOverlay::SetOn(true);
  FadeOverlay::SetColor(0x80000000);
  Frame(0.25f);
  EXPECT_NO_THROW(AGameWindow::CheckCurrentScreen()) << "half faded shows the screen";
  FadeOverlay::SetColor(0xFF000000);
  EXPECT_EQ(CrushWhole([] { AGameWindow::CheckCurrentScreen(); }),
            "src\\agame_window.cpp(N):no screen drawn: a stays under the black fade\n");
  FadeOverlay::SetOn(false);
}

// A call scheduled while no screen is current (the one a change leaves was
// deleted) waits for the screen the change goes to, and one scheduled while
// the game starts for the first screen start-up makes current; with neither
// nothing could ever fire it, and it is refused.
TEST_F(PipelineTest, ACallScheduledWithNoCurrentScreenBelongsToTheScreenComing) {
  Stub("a");
  Stub("b");
  StartOn("a");
  AGameWindow::ChangeScreen("b", false, "");
  AGameWindow::DeleteScreenById("a");
  luaL_dostring(L, "function test_fired() calls[#calls + 1] = 'fired' end\n"
                   "hge.schedule(0, 'test_fired')");
  ScheduleEventManager& schedule = *GetProgramServices().schedule;
  LuaCalls();
  Run(1);
  schedule.Update(0.1f);
  EXPECT_EQ(LuaCalls(), Steps{}) << "not while no screen is current";
  Run(3);
  ASSERT_EQ(AGameWindow::GetCurrentScreen()->GetId(), "b");
  schedule.Update(0.1f);
  EXPECT_EQ(LuaCalls(), Steps{"fired"});

  AGameWindow::DeleteScreenById("b");
  luaL_dostring(L, "ok, message = pcall(hge.schedule, 0, 'test_fired')");
  lua_getglobal(L, "message");
  EXPECT_EQ(WithoutLineNumbers(lua_tostring(L, -1)),
            "src\\lua_support(N):can't schedule with no current screen and no change to one: "
            "test_fired\n");
  lua_pop(L, 1);

  AGameWindow::ClearScreenState();
  LuaCalls();
  AGameWindow::BeginStartUp("c");
  luaL_dostring(L, "hge.schedule(0, 'test_fired')");
  Stub("c");
  AGameWindow::EndStartUp();
  schedule.Update(0.1f);
  EXPECT_EQ(LuaCalls(), Steps{}) << "not before its screen is current";
  StartOn("c");
  schedule.Update(0.1f);
  EXPECT_EQ(LuaCalls(), Steps{"fired"});
}

// Deleting the current screen leaves the game without one: fine while a
// change leads on to another, reported at the frame's end when none does.
TEST_F(PipelineTest, AFrameEndsOnACurrentScreenOrInAChangeToOne) {
  Stub("a");
  Stub("b");
  StartOn("a");
  AGameWindow::ChangeScreen("b", false, "");
  AGameWindow::DeleteScreenById("a");
  for (int i = 0; i < 4; ++i) {
    Frame(0.25f);
    EXPECT_NO_THROW(AGameWindow::CheckCurrentScreen());
  }
  EXPECT_EQ(AGameWindow::GetCurrentScreen()->GetId(), "b");
  Run(4);
  AGameWindow::DeleteScreenById("b");
  Frame(0.25f);
  EXPECT_EQ(CrushWhole([] { AGameWindow::CheckCurrentScreen(); }),
            "src\\agame_window.cpp(N):no current screen: b was deleted\n");
}

TEST_F(PipelineTest, RememberedScreensComeBackFromThePreviousStack) {
  Stub("a");
  Stub("b");
  StartOn("a");
  AGameWindow::ChangeScreen("b", true, "");
  EXPECT_EQ(AGameWindow::GetPrevScreenId(), "a");
  EXPECT_EQ(AGameWindow::PopPrevScreenId(), "a");
  EXPECT_EQ(AGameWindow::PopPrevScreenId(), "");
  AGameWindow::PushPrevScreenId("nowhere");
  EXPECT_EQ(AGameWindow::PopPrevScreen(), nullptr);
  AGameWindow::PushPrevScreenId("b");
  EXPECT_EQ(AGameWindow::PopPrevScreen()->GetId(), "b");
}

TEST_F(PipelineTest, TheRegistryKeepsOneEntryPerObjectAndFindsTheFirstOfAnId) {
  auto first = Stub("a");
  AGameWindow::AddScreen(first);
  auto second = Stub("a");
  EXPECT_EQ(AGameWindow::GetScreens().size(), 2u);
  EXPECT_EQ(AGameWindow::GetScreenById("a"), first);
  AGameWindow::SetScreenById("a");
  AGameWindow::DeleteScreenById("a");
  EXPECT_EQ(AGameWindow::GetCurrentScreen(), nullptr);
  EXPECT_EQ(AGameWindow::GetScreenById("a"), second);
  AGameWindow::DeleteScreenById("nowhere");
  EXPECT_EQ(AGameWindow::GetScreens().size(), 1u);
}

TEST_F(PipelineTest, TheWorkStackPopsFromTheTop) {
  EXPECT_EQ(AGameWindow::GetTopSceneWork(), nullptr);
  AGameWindow::PopSceneWork();
  auto bottom = std::make_shared<SceneWorkUpdate>();
  auto top = std::make_shared<SceneWorkFreeResources>();
  AGameWindow::PushSceneWork(bottom);
  AGameWindow::PushSceneWork(top);
  EXPECT_EQ(AGameWindow::GetTopSceneWork(), top);
  AGameWindow::PopSceneWork();
  EXPECT_EQ(AGameWindow::GetTopSceneWork(), bottom);
  EXPECT_TRUE(AGameWindow::RunSceneWork(0.1f));
  EXPECT_EQ(AGameWindow::GetTopSceneWork(), bottom) << "the update work is never done";
  AGameWindow::PopSceneWork();
  EXPECT_FALSE(AGameWindow::RunSceneWork(0.1f));
}

// Episode switching needs real screens: only AScreens have a type.
class EpisodeTest : public ScreenTest {};

TEST_F(EpisodeTest, AnUnknownTargetSwitchesToTheNextEpisode) {
  auto menu = Register("menu");
  Register("sel", "selector");
  Register("loc1", "location");
  Register("loc2", "location");
  AGameWindow::PushPrevScreenId("sel");
  AGameWindow::PushPrevScreenId("menu");
  AGameWindow::PushPrevScreenId("loc2");
  AGameWindow::SetScreenById("loc1");
  AGameWindow::PushSceneWork(std::make_shared<SceneWorkUpdate>());
  luaL_dostring(L, "next_episode = { {'sel2', 'selector'}, {'loc9', 'location'} }");
  FadeOverlay::SetFadeTime(0.0f);

  AGameWindow::ChangeScreen("loc9", false, "fade_sync");
  for (int i = 0; i < 3; ++i) Frame(0.5f);
  EXPECT_EQ(LuaCalls(), (Steps{"change loc1>loc9", "save"}));
  Frame(0.5f);  // the load work
  EXPECT_EQ(LuaCalls(), (Steps{"load loc9"}));

  Steps ids;
  for (const auto& screen : AGameWindow::GetScreens()) ids.push_back(screen->GetId());
  EXPECT_EQ(ids, (Steps{"menu", "sel2", "loc9"}));
  EXPECT_EQ(AGameWindow::PopPrevScreenId(), "menu");
  EXPECT_EQ(AGameWindow::PopPrevScreenId(), "");
  EXPECT_EQ(AGameWindow::GetCurrentScreen()->GetId(), "loc9");
  for (const auto& screen : AGameWindow::GetScreens())
    EXPECT_EQ(static_cast<TestScreen*>(screen.get())->restores, 1) << screen->GetId();
}

TEST_F(EpisodeTest, WithoutSyncNothingIsRestoredAndARegisteredTargetSwitchesNothing) {
  Register("loc1", "location");
  AGameWindow::SwitchToNextEpisodeScreens("loc1", "sync");
  EXPECT_TRUE(LuaCalls().empty());
  luaL_dostring(L, "next_episode = { {'loc2', 'location'} }");
  AGameWindow::SwitchToNextEpisodeScreens("loc2", "fade");
  EXPECT_EQ(LuaCalls(), Steps{"load loc2"});
  ASSERT_EQ(AGameWindow::GetScreens().size(), 1u);
  EXPECT_EQ(static_cast<TestScreen*>(AGameWindow::GetScreens()[0].get())->restores, 0);
}

// A change asked for the id of a screen the script deleted (none built
// under it since) is a change to a screen deleted, not to the next episode
// (whose load would drop this episode's screens, the one shown among them,
// and find nothing): it is dropped, and the log says so. Built anew by then,
// it is the new one's; deleted with its episode, the next episode's load
// runs as ever.
TEST_F(EpisodeTest, AChangeToTheIdOfAScreenDeletedIsNoChangeToTheNextEpisode) {
  const struct {
    const char* form;
    std::function<void()> before;  // the change is asked for after it
    Steps calls;                   // from the change's start on
    const char* current;           // at the end
  } cases[] = {
      {"deleted", [] { AGameWindow::DeleteScreenById("sel"); }, {"change loc1>sel"}, "loc1"},
      {"deleted and built anew",
       [this] {
         AGameWindow::DeleteScreenById("sel");
         Register("sel", "selector");
       },
       {"change loc1>sel", "save"}, "sel"},
      {"deleted with its episode", [] { AGameWindow::DeleteCurrentEpisodeScreens(); },
       {"change >sel", "load sel"}, "sel"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.form);
    AGameWindow::ClearScreenState();
    engine.log.clear();
    Register("menu");
    Register("sel", "selector");
    Register("loc1", "location");
    AGameWindow::SetScreenById("loc1");
    AGameWindow::PushSceneWork(std::make_shared<SceneWorkUpdate>());
    luaL_dostring(L, "next_episode = { {'sel', 'selector'} }");
    FadeOverlay::SetFadeTime(0.0f);
    c.before();
    LuaCalls();
    AGameWindow::ChangeScreen("sel", false, "");
    for (int i = 0; i < 8; ++i) {
      Frame(0.5f);
      AGameWindow::CheckCurrentScreen();
    }
    EXPECT_EQ(LuaCalls(), c.calls);
    ASSERT_TRUE(AGameWindow::GetCurrentScreen());
    EXPECT_EQ(AGameWindow::GetCurrentScreen()->GetId(), c.current);
    EXPECT_EQ(engine.LogContains("screen change to sel: the screen was deleted; the change is dropped"),
              std::string(c.form) == "deleted");
  }
}

// Content that asks each frame for the screen it deleted fills no log: the
// same line is told a few times in a row, once more as repeated, then no more.
TEST_F(EpisodeTest, AChangeToADeletedScreenAskedEveryFrameIsToldAFewTimes) {
  Register("loc1", "location");
  Register("sel", "selector");
  AGameWindow::SetScreenById("loc1");
  AGameWindow::PushSceneWork(std::make_shared<SceneWorkUpdate>());
  FadeOverlay::SetFadeTime(0.0f);
  AGameWindow::DeleteScreenById("sel");
  engine.log.clear();
  for (int i = 0; i < 50; ++i) {
    AGameWindow::ChangeScreen("sel", false, "");
    Frame(0.5f);
  }
  const std::string line = "screen change to sel: the screen was deleted; the change is dropped";
  std::vector<std::string> told;
  for (const std::string& entry : engine.log)
    if (entry.rfind("screen change to sel", 0) == 0) told.push_back(entry);
  EXPECT_EQ(told, (std::vector<std::string>{line, line, line,
                                            line + " (again and again: no more told in a row)"}));
  ASSERT_TRUE(AGameWindow::GetCurrentScreen());
  EXPECT_EQ(AGameWindow::GetCurrentScreen()->GetId(), "loc1");
}

TEST_F(EpisodeTest, ATargetTheNextEpisodeLacksToo) {
  Register("menu");
  AGameWindow::SetScreenById("menu");
  FadeOverlay::SetFadeTime(0.0f);
  AGameWindow::ChangeScreen("nowhere", false, "");
  for (int i = 0; i < 3; ++i) Frame(0.5f);
  EXPECT_EQ(CrushText([this] { Frame(0.5f); }),
            "can't find next location even in next episode: screen id = nowhere.");
}

}  // namespace

namespace {

// A background that notes when its screen's pictures are asked for ahead,
// with the number of script calls made by then.
class AheadBackground : public IScreenBackground {
 public:
  AheadBackground(std::vector<std::string>* notes, std::function<std::size_t()> calls)
      : m_notes(notes), m_calls(std::move(calls)) {}
  void Update(float) override {}
  void Render() override {}
  IBackGround* GetBackGround() override { return nullptr; }
  void LoadResources() override { m_notes->push_back("load"); }
  void LoadAhead() override { m_notes->push_back("ahead after " + std::to_string(m_calls())); }

 private:
  std::vector<std::string>* m_notes;
  std::function<std::size_t()> m_calls;
};

}  // namespace

// The target's pictures are asked for as the change starts, after the
// script's callback (which may switch the resources they come from); the
// fade-out frames hand textures to the device a share each; the load's end
// drops whatever was decoded ahead and not taken.
TEST_F(PipelineTest, AChangeAsksAheadAfterItsCallbackAndItsLoadDropsWhatWasNotTaken) {
  Steps notes;
  GetProgramServices().screens.makeBackground = [&](HGE*, lua_State*, const std::string&,
                                                    const std::string&) {
    return std::unique_ptr<IScreenBackground>(
        new AheadBackground(&notes, [&] { return LuaCalls().size(); }));
  };
  auto a = Stub("a");
  a->frames["FadeOut"] = 3;
  AGameWindow::AddScreen(
      std::make_shared<TestScreen>(&engine, "with_parts", "", ScreenData("tables.lua"), &log));
  GetProgramServices().screens.makeBackground = nullptr;
  StartOn("a");
  AGameWindow::ChangeScreen("with_parts", false, "");
  EXPECT_EQ(notes, Steps{"ahead after 1"});
  EXPECT_EQ(engine.aheadDrops, 0);
  EXPECT_EQ(Run(4), (Steps{"a Leave", "a FadeOut", "a FadeOut", "a FadeOut"}));
  EXPECT_EQ(engine.textureUploadSteps, 3);
  EXPECT_EQ(Run(2), (Steps{"a Free", "with_parts Load"}));
  EXPECT_EQ(notes, (Steps{"ahead after 1", "load"}));
  EXPECT_EQ(engine.aheadDrops, 1);
  EXPECT_EQ(engine.textureUploads, 1);
  Run(3);
  EXPECT_EQ(engine.textureUploadSteps, 3);
  EXPECT_EQ(engine.aheadDrops, 1);
}
