#include "hgegui.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "hgesprite.h"
#include "support/fake_engine.h"

namespace {

using Log = std::vector<std::string>;

// A control that writes every call it gets into a shared log.
class Probe : public hgeGUIObject {
 public:
  Probe(Log* log, int ctrlId, float x1, float y1, float x2, float y2) : m_log(log) {
    id = ctrlId;
    SetBounds(hgeRect(x1, y1, x2, y2));
  }

  void Render() override { Note("render"); }
  void Update(float) override { ++updates; }
  bool IsDone() override { return done; }
  void Enter() override { Note("enter"); }
  void Leave() override { Note("leave"); }
  void Reset() override { Note("reset"); }
  void Focus(bool focused) override { Note(focused ? "focus" : "unfocus"); }
  void MouseOver(bool over) override { Note(over ? "over" : "out"); }
  bool MouseMove(float x, float y) override {
    Note("move " + std::to_string(int(x)) + "," + std::to_string(int(y)));
    return actOnMove;
  }
  bool MouseLButton(bool down) override {
    Note(down ? "ldown" : "lup");
    return actOnClick && !down;
  }
  bool MouseRButton(bool down) override {
    Note(down ? "rdown" : "rup");
    return false;
  }
  bool MouseWheel(int notches) override {
    Note("wheel " + std::to_string(notches));
    return false;
  }
  bool KeyClick(int key, int chr) override {
    Note("key " + std::to_string(key) + "," + std::to_string(chr));
    return actOnKey;
  }
  void CharInput(int value) override { Note("char " + std::to_string(value)); }

  int updates = 0;
  bool done = true;
  bool actOnClick = false;
  bool actOnMove = false;
  bool actOnKey = false;

 private:
  void Note(const std::string& what) { m_log->push_back(std::to_string(id) + " " + what); }
  Log* m_log;
};

class GuiTest : public FakeEngineTest {
 protected:
  Probe* Add(int ctrlId, float x1, float y1, float x2, float y2) {
    Probe* probe = new Probe(&log, ctrlId, x1, y1, x2, y2);
    gui.AddCtrl(probe);
    return probe;
  }
  // Control 1 on the left, control 2 on the right, 100 pixels apart.
  void AddSideBySide() {
    Add(1, 0, 0, 100, 100);
    Add(2, 200, 0, 300, 100);
  }
  // One frame: the GUI reads this frame's input, then the input ends.
  int Frame() {
    const int result = gui.Update(0.1f);
    engine.AdvanceFrame(0.1f);
    return result;
  }
  Log Take() {
    Log taken;
    taken.swap(log);
    return taken;
  }

  Log log;
  hgeGUI gui;
};

TEST_F(GuiTest, TheTopEnabledControlUnderTheMouseGetsItHiddenOrNot) {
  Probe* below = Add(1, 0, 0, 100, 100);
  Probe* above = Add(2, 50, 50, 150, 150);
  engine.SetMousePos(60, 60);
  Frame();
  EXPECT_EQ(Take(), (Log{"2 over", "2 move 10,10"}));

  above->SetEnabledFlag(false);
  engine.SetMousePos(61, 60);
  Frame();
  EXPECT_EQ(Take(), (Log{"2 out", "1 over", "1 move 61,60"}));

  above->SetEnabledFlag(true);
  above->SetVisibleFlag(false);
  engine.SetMousePos(62, 60);
  Frame();
  EXPECT_EQ(Take(), (Log{"1 out", "2 over", "2 move 12,10"}));
  EXPECT_EQ(below->updates, 3);
  EXPECT_EQ(above->updates, 2) << "hidden controls are not updated";

  engine.SetMousePos(500, 500);
  Frame();
  EXPECT_EQ(Take(), (Log{"2 out"}));
}

TEST_F(GuiTest, AStillMouseMovesNothing) {
  Add(1, 0, 0, 100, 100);
  engine.SetMousePos(10, 10);
  Frame();
  Take();
  Frame();
  Frame();
  EXPECT_TRUE(Take().empty());
}

TEST_F(GuiTest, AnActingControlReportsItsId) {
  Probe* button = Add(7, 0, 0, 100, 100);
  button->actOnClick = true;
  engine.SetMousePos(10, 10);
  engine.PressKey(HGEK_LBUTTON);
  EXPECT_EQ(Frame(), 0);
  EXPECT_EQ(gui.GetFocus(), 7);
  engine.ReleaseKey(HGEK_LBUTTON);
  EXPECT_EQ(Frame(), 7);
  EXPECT_EQ(Take(), (Log{"7 over", "7 focus", "7 ldown", "7 move 10,10", "7 lup"}));
}

TEST_F(GuiTest, TheControlHoldingTheMouseIgnoresItWhileItIsOutsideAndGetsTheRelease) {
  AddSideBySide();
  engine.SetMousePos(10, 10);
  engine.PressKey(HGEK_LBUTTON);
  Frame();
  Take();
  engine.SetMousePos(250, 10);  // over the other control, button held
  Frame();
  engine.SetMousePos(260, 10);
  Frame();
  EXPECT_TRUE(Take().empty());
  engine.SetMousePos(20, 10);  // back over the holder
  Frame();
  EXPECT_EQ(Take(), (Log{"1 move 20,10"}));
  engine.SetMousePos(250, 20);
  engine.ReleaseKey(HGEK_LBUTTON);
  Frame();
  EXPECT_EQ(Take(), (Log{"1 lup", "1 move 250,20"}));
  Frame();  // no lock any more: the control under the mouse is found
  EXPECT_EQ(Take(), (Log{"1 out", "2 over"}));
}

TEST_F(GuiTest, ReleaseLockLetsGoWhileTheButtonIsHeld) {
  AddSideBySide();
  engine.SetMousePos(10, 10);
  engine.PressKey(HGEK_LBUTTON);
  Frame();
  gui.ReleaseLock();
  engine.SetMousePos(250, 10);
  Frame();
  Take();
  engine.SetMousePos(251, 10);
  Frame();
  EXPECT_EQ(Take(), (Log{"1 out", "2 over", "2 move 51,10"}));
}

// A dialog opened by a release asks to let go when nothing is held: the
// request is spent on the next update, and a later press keeps its lock
// while the mouse slides onto another control and lets go there.
TEST_F(GuiTest, ReleaseLockLastsOneUpdateOnly) {
  AddSideBySide();
  engine.SetMousePos(10, 10);
  Frame();
  gui.ReleaseLock();
  Frame();
  Take();
  engine.PressKey(HGEK_LBUTTON);
  Frame();
  engine.SetMousePos(250, 10);
  Frame();
  engine.SetMousePos(251, 10);
  Frame();
  engine.ReleaseKey(HGEK_LBUTTON);
  Frame();
  EXPECT_EQ(Take(), (Log{"1 focus", "1 ldown", "1 lup"}));
  Frame();
  EXPECT_EQ(Take(), (Log{"1 out", "2 over"}));
}

// A click is a press and its release on one control: a release reaches only
// the control that took its press. A press cancelled by a dialog opening
// (ReleaseLock), one that landed on no control, or one the GUI did not take
// (blocked) has no control, and its release clicks nothing, wherever the
// mouse slid meanwhile. Control 2 acts on a release; each case ends with the
// left button released over it.
TEST_F(GuiTest, AReleaseReachesOnlyTheControlThatTookItsPress) {
  const struct {
    const char* name;
    float pressX;  // where the left button goes down
    bool cancel;   // a dialog opens while it is held
    bool blocked;  // the GUI is blocked when it goes down
    int result;    // of the update with the release
    Log log;       // what the controls got from the press on
  } cases[] = {
      {"PressAndReleaseOnIt", 250, false, false, 2,
       {"2 over", "2 focus", "2 ldown", "2 move 50,10", "2 lup"}},
      {"PressedElsewhereTheHolderGetsIt", 10, false, false, 0,
       {"1 over", "1 focus", "1 ldown", "1 move 10,10", "1 lup"}},
      {"PressCancelledOnAnother", 10, true, false, 0,
       {"1 over", "1 focus", "1 ldown", "1 move 10,10", "1 move 250,10", "1 out", "2 over"}},
      {"PressCancelledOnIt", 250, true, false, 0,
       {"2 over", "2 focus", "2 ldown", "2 move 50,10"}},
      {"PressOnNoControl", 150, false, false, 0, {"2 over", "2 move 50,10"}},
      {"PressWhileBlocked", 250, false, true, 0, {"2 over"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    log.clear();
    hgeGUI g;
    g.AddCtrl(new Probe(&log, 1, 0, 0, 100, 100));
    Probe* target = new Probe(&log, 2, 200, 0, 300, 100);
    target->actOnClick = true;
    g.AddCtrl(target);
    const auto frame = [&] {
      const int result = g.Update(0.1f);
      engine.AdvanceFrame(0.1f);
      return result;
    };
    engine.SetMousePos(c.pressX, 10);
    engine.PressKey(HGEK_LBUTTON);
    g.SetBlocked(c.blocked);
    frame();
    g.SetBlocked(false);
    if (c.cancel) g.ReleaseLock();
    engine.SetMousePos(250, 10);
    frame();
    engine.ReleaseKey(HGEK_LBUTTON);
    EXPECT_EQ(frame(), c.result);
    EXPECT_EQ(log, c.log);
  }
}

// A request made while the GUI is blocked or leaving still lets go once.
TEST_F(GuiTest, ReleaseLockOnAnUpdateThatTakesNoInputLetsGoUnprocessed) {
  AddSideBySide();
  engine.SetMousePos(10, 10);
  engine.PressKey(HGEK_LBUTTON);
  Frame();
  Take();
  gui.ReleaseLock();
  gui.SetBlocked(true);
  Frame();
  gui.SetBlocked(false);
  engine.SetMousePos(250, 10);
  Frame();
  EXPECT_EQ(Take(), (Log{"1 out", "2 over", "2 move 50,10"}));
}

// Leaving or resetting tells the control under the mouse that the mouse
// left (a tooltip would stay up otherwise), before the controls' own step;
// a pending release request goes too.
TEST_F(GuiTest, LeaveAndResetTellTheControlUnderTheMouseThatItLeft) {
  AddSideBySide();
  engine.SetMousePos(10, 10);
  Frame();
  Take();
  gui.Leave();
  EXPECT_EQ(Take(), (Log{"1 out", "1 leave", "2 leave"}));
  gui.Reset();
  EXPECT_EQ(Take(), (Log{"1 reset", "2 reset"}));  // told once

  gui.Enter();
  Frame();
  Take();
  engine.SetMousePos(250, 10);
  Frame();
  gui.ReleaseLock();
  EXPECT_EQ(Take(), (Log{"1 out", "2 over", "2 move 50,10"}));
  gui.Reset();
  EXPECT_EQ(Take(), (Log{"2 out", "1 reset", "2 reset"}));
  engine.PressKey(HGEK_LBUTTON);
  Frame();
  engine.SetMousePos(20, 10);
  Frame();
  EXPECT_EQ(Take(), (Log{"2 over", "2 focus", "2 ldown"})) << "the lock holds";
}

TEST_F(GuiTest, WheelAndRightButtonGoToTheControlUnderTheMouse) {
  Add(1, 0, 0, 100, 100);
  engine.SetMousePos(10, 10);
  Frame();
  Take();
  engine.SetWheel(-2);
  engine.PressKey(HGEK_RBUTTON);
  Frame();
  EXPECT_EQ(Take(), (Log{"1 focus", "1 rdown", "1 wheel -2"}));
}

struct NavCase {
  const char* name;
  int navmode;
  int focusBefore;  // 0: none
  int key;
  int focusAfter;
};

class GuiNavigation : public GuiTest, public ::testing::WithParamInterface<NavCase> {};

TEST_P(GuiNavigation, ArrowsMoveTheFocusOverFocusableControls) {
  const NavCase& c = GetParam();
  Add(1, 0, 0, 10, 10)->bStatic = true;
  Add(2, 0, 20, 10, 30);
  Add(3, 0, 40, 10, 50)->SetEnabledFlag(false);
  Add(4, 0, 60, 10, 70);
  Add(5, 0, 80, 10, 90)->SetVisibleFlag(false);
  gui.SetNavMode(c.navmode);
  if (c.focusBefore) gui.SetFocus(c.focusBefore);
  engine.SetMousePos(500, 500);
  engine.PressKey(c.key);
  Frame();
  EXPECT_EQ(gui.GetFocus(), c.focusAfter);
}

INSTANTIATE_TEST_SUITE_P(
    Modes, GuiNavigation,
    ::testing::Values(NavCase{"DownWithoutFocusTakesTheFirst", HGEGUI_UPDOWN, 0, HGEK_DOWN, 2},
                      NavCase{"UpWithoutFocusTakesTheLast", HGEGUI_UPDOWN, 0, HGEK_UP, 4},
                      NavCase{"DownSkipsDisabled", HGEGUI_UPDOWN, 2, HGEK_DOWN, 4},
                      NavCase{"DownAtTheLastStays", HGEGUI_UPDOWN, 4, HGEK_DOWN, 4},
                      NavCase{"DownAtTheLastWrapsWhenCycled", HGEGUI_UPDOWN | HGEGUI_CYCLED, 4,
                              HGEK_DOWN, 2},
                      NavCase{"UpAtTheFirstWrapsWhenCycled", HGEGUI_UPDOWN | HGEGUI_CYCLED, 2,
                              HGEK_UP, 4},
                      NavCase{"RightNeedsLeftRightMode", HGEGUI_UPDOWN, 2, HGEK_RIGHT, 2},
                      NavCase{"RightInLeftRightMode", HGEGUI_LEFTRIGHT, 2, HGEK_RIGHT, 4},
                      NavCase{"LeftInLeftRightMode", HGEGUI_LEFTRIGHT, 4, HGEK_LEFT, 2},
                      NavCase{"NoModeNoMove", HGEGUI_NONAVKEYS, 2, HGEK_DOWN, 2}),
    [](const ::testing::TestParamInfo<NavCase>& info) { return std::string(info.param.name); });

TEST_F(GuiTest, NavigationWithoutAnyFocusableControlEnds) {
  Add(1, 0, 0, 10, 10)->bStatic = true;
  Add(2, 0, 20, 10, 30)->SetEnabledFlag(false);
  gui.SetNavMode(HGEGUI_UPDOWN | HGEGUI_CYCLED);
  engine.PressKey(HGEK_DOWN);
  Frame();
  engine.PressKey(HGEK_UP);
  Frame();
  EXPECT_EQ(gui.GetFocus(), 0);
}

TEST_F(GuiTest, TypedCharactersGoToTheFocusedControlBeforeItsKeyClick) {
  Probe* input = Add(1, 0, 0, 100, 20);
  Add(2, 0, 40, 100, 60);
  input->actOnKey = true;
  engine.SetMousePos(500, 500);
  Frame();
  engine.PressKey(HGEK_A);
  engine.QueueChar('a');
  engine.QueueChar(0x0436);  // a Cyrillic letter as one UTF-16 unit
  engine.QueueChar(HGEK_BACKSPACE);
  engine.SetChar('a');
  EXPECT_EQ(Frame(), 0) << "no focus: nothing typed";
  EXPECT_TRUE(Take().empty());

  gui.SetFocus(1);
  Take();
  engine.PressKey(HGEK_B);
  engine.QueueChar('b');
  engine.QueueChar(0x0436);
  engine.QueueChar(HGEK_BACKSPACE);
  engine.SetChar('b');
  EXPECT_EQ(Frame(), 1);
  EXPECT_EQ(Take(), (Log{"1 char 98", "1 char 1078", "1 char 8", "1 key 66,98"}));
}

// Text from an input method has no key of its own; a slow frame may end with
// a click or an arrow key: every character still reaches the focus, in
// order, before the focus moves.
TEST_F(GuiTest, EveryCharacterOfAFrameReachesTheFocusWhateverKeyCameLast) {
  Add(1, 0, 0, 100, 20);
  Add(2, 0, 40, 100, 60);
  gui.SetNavMode(HGEGUI_UPDOWN);
  engine.SetMousePos(500, 500);
  gui.SetFocus(1);
  Frame();
  Take();

  engine.QueueChar(0x00EB);  // composed, no key
  engine.QueueChar(0xD83D);  // one character beyond 16 bits: two units
  engine.QueueChar(0xDE00);
  EXPECT_EQ(Frame(), 0);
  EXPECT_EQ(Take(), (Log{"1 char 235", "1 char 55357", "1 char 56832"}));

  engine.QueueChar('x');
  engine.PressKey(HGEK_LBUTTON);  // the click comes after the typing
  Frame();
  engine.ReleaseKey(HGEK_LBUTTON);
  Frame();
  EXPECT_EQ(Take(), (Log{"1 char 120"}));

  engine.QueueChar('y');
  engine.QueueChar('z');
  engine.PressKey(HGEK_DOWN);
  Frame();
  EXPECT_EQ(Take(), (Log{"1 char 121", "1 char 122", "1 unfocus", "2 focus"}));
}

// A screen coming in gives its GUI the frame's typed characters alone: they
// reach the focused control; the mouse, the keys and the controls' updates
// wait for the GUI's own update, and a blocked GUI takes none.
TEST_F(GuiTest, TypedCharactersAloneGoToTheFocusWhileTheScreenComesIn) {
  Probe* input = Add(1, 0, 0, 100, 20);
  input->actOnKey = true;
  engine.SetMousePos(10, 10);
  gui.SetFocus(1);
  Take();
  engine.PressKey(HGEK_A);
  engine.QueueChar('a');
  engine.SetChar('a');
  engine.PressKey(HGEK_LBUTTON);
  gui.GiveTypedCharacters();
  EXPECT_EQ(Take(), (Log{"1 char 97"}));
  EXPECT_EQ(input->updates, 0);
  engine.AdvanceFrame(0.1f);

  gui.SetBlocked(true);
  engine.QueueChar('b');
  gui.GiveTypedCharacters();
  EXPECT_TRUE(Take().empty());
}

// Characters typed earlier (while a change had no screen to take them) come
// first, in their order, then the frame's own; a blocked GUI takes neither.
TEST_F(GuiTest, CharactersTypedEarlierComeBeforeTheFramesOwn) {
  Add(1, 0, 0, 100, 20);
  gui.SetFocus(1);
  Take();
  engine.QueueChar('c');
  gui.GiveTypedCharacters({'a', 'b'});
  EXPECT_EQ(Take(), (Log{"1 char 97", "1 char 98", "1 char 99"}));
  engine.AdvanceFrame(0.1f);

  gui.SetBlocked(true);
  engine.QueueChar('e');
  gui.GiveTypedCharacters({'d'});
  EXPECT_TRUE(Take().empty());
}

TEST_F(GuiTest, ABlockedGuiTakesNoInputButAnimates) {
  Probe* button = Add(1, 0, 0, 100, 100);
  button->actOnClick = true;
  gui.SetBlocked(true);
  engine.SetMousePos(10, 10);
  engine.PressKey(HGEK_LBUTTON);
  Frame();
  engine.ReleaseKey(HGEK_LBUTTON);
  EXPECT_EQ(Frame(), 0);
  EXPECT_TRUE(Take().empty());
  EXPECT_EQ(button->updates, 2);
  EXPECT_TRUE(gui.IsBlocked());
}

TEST_F(GuiTest, LeaveEndsWhenEveryControlIsDoneAndThenReportsItOnEveryUpdate) {
  Probe* a = Add(1, 0, 0, 100, 100);
  Probe* b = Add(2, 200, 0, 300, 100);
  gui.Leave();
  a->done = false;
  b->done = false;
  EXPECT_EQ(Frame(), 0);
  a->done = true;
  EXPECT_EQ(Frame(), 0);
  b->done = true;
  EXPECT_EQ(Frame(), -1);
  EXPECT_EQ(Frame(), -1);
  EXPECT_EQ(Take(), (Log{"1 leave", "2 leave"}));
}

TEST_F(GuiTest, EnterTakesInputOnlyOnceEveryControlIsDone) {
  Probe* a = Add(1, 0, 0, 100, 100);
  gui.Enter();
  a->done = false;
  engine.SetMousePos(10, 10);
  EXPECT_EQ(Frame(), 0);
  EXPECT_EQ(Take(), (Log{"1 enter"}));
  a->done = true;
  engine.SetMousePos(11, 10);
  Frame();
  EXPECT_EQ(Take(), (Log{"1 over", "1 move 11,10"}));
}

// A control whose update adds another control to its GUI.
class Spawner : public Probe {
 public:
  using Probe::Probe;
  void Update(float dt) override {
    Probe::Update(dt);
    if (spawn-- > 0) gui->AddCtrl(new Probe(log, 100 + spawn, 0, 0, 1, 1));
  }
  int spawn = 3;
  Log* log = nullptr;
};

TEST_F(GuiTest, ControlsAddedDuringTheWalkAreSafe) {
  Spawner* spawner = new Spawner(&log, 1, 0, 0, 10, 10);
  spawner->log = &log;
  gui.AddCtrl(spawner);
  for (int i = 0; i < 4; ++i) Frame();
  EXPECT_NE(gui.GetCtrl(100), nullptr);
  EXPECT_NE(gui.GetCtrl(102), nullptr);
}

// A control that deletes controls of its GUI, itself included, from its
// update or its render.
class Deleter : public Probe {
 public:
  using Probe::Probe;
  void Update(float dt) override {
    Probe::Update(dt);
    DeleteAll(onUpdate);
  }
  void Render() override {
    Probe::Render();
    DeleteAll(onRender);
  }
  std::vector<int> onUpdate, onRender;

 private:
  void DeleteAll(std::vector<int>& ids) {
    const std::vector<int> taken = std::move(ids);
    ids.clear();
    hgeGUI* owner = gui;  // gone once this control deletes itself
    for (int ctrlId : taken) owner->DelCtrl(ctrlId);
  }
};

TEST_F(GuiTest, ControlsDeletedDuringTheWalkAreSafeAndSkipped) {
  Add(1, 0, 0, 10, 10);
  Deleter* deleter = new Deleter(&log, 2, 0, 0, 10, 10);
  gui.AddCtrl(deleter);
  Add(3, 0, 0, 10, 10);
  Probe* last = Add(4, 0, 0, 10, 10);
  Add(5, 0, 0, 10, 10);

  deleter->onUpdate = {3, 1};  // the next control and one already walked
  Frame();
  EXPECT_EQ(gui.GetCtrl(1), nullptr);
  EXPECT_EQ(gui.GetCtrl(3), nullptr);
  EXPECT_EQ(last->updates, 1);
  Take();  // the mouse's calls

  deleter->onRender = {2, 5};  // itself and a later one, while drawn
  gui.Render();
  EXPECT_EQ(Take(), (Log{"2 render", "4 render"}));
  EXPECT_EQ(gui.GetCtrl(2), nullptr);
  gui.Render();
  EXPECT_EQ(Take(), (Log{"4 render"}));
  Add(6, 0, 0, 10, 10);
  gui.Render();
  EXPECT_EQ(Take(), (Log{"4 render", "6 render"}));
}

// Idles while destroyed, as a control clearing its lists might.
class IdleOnDelete : public Probe {
 public:
  using Probe::Probe;
  ~IdleOnDelete() override { SetIdle(true); }
};

TEST_F(GuiTest, IdleControlsAreLeftOutOfTheUpdateUntilTheyHaveWork) {
  Probe* a = Add(1, 0, 0, 1, 1);
  Probe* b = Add(2, 0, 0, 1, 1);
  a->SetIdle(true);
  b->SetIdle(true);
  Frame();
  EXPECT_EQ(a->updates + b->updates, 0);
  b->SetIdle(false);
  Frame();
  EXPECT_EQ(a->updates, 0);
  EXPECT_EQ(b->updates, 1);

  // Idle before it joins, then busy; a busy control deleted that idles
  // while destroyed must not take the others' count with it.
  Probe* c = new Probe(&log, 3, 0, 0, 1, 1);
  c->SetIdle(true);
  gui.AddCtrl(c);
  gui.AddCtrl(new IdleOnDelete(&log, 4, 0, 0, 1, 1));
  b->SetIdle(true);
  gui.DelCtrl(4);
  c->SetIdle(false);
  Frame();
  EXPECT_EQ(c->updates, 1);
  c->SetIdle(true);
  a->SetIdle(false);
  Frame();
  EXPECT_EQ(a->updates, 1);
  EXPECT_EQ(c->updates, 1);
}

TEST_F(GuiTest, LookupsByIdAndPosition) {
  Add(1, 0, 0, 100, 100);
  Probe* top = Add(2, 50, 50, 150, 150);
  top->SetVisibleFlag(false);
  EXPECT_EQ(gui.FindCtrlAt(60, 60, false), top);
  EXPECT_EQ(gui.FindCtrlAt(60, 60, true), gui.GetCtrl(1));
  EXPECT_EQ(gui.FindCtrlAt(150, 60, false), nullptr) << "right edge is outside";
  gui.MoveCtrl(1, 10, 20);
  EXPECT_FLOAT_EQ(gui.GetCtrl(1)->rect.x2, 110);
  EXPECT_FLOAT_EQ(gui.GetCtrl(1)->rect.y2, 120);
  gui.MoveCtrl(99, 0, 0);  // unknown ids do nothing
  gui.ShowCtrl(99, false);
  gui.EnableCtrl(99, false);
  gui.SetFocus(1);
  gui.DelCtrl(1);
  EXPECT_EQ(gui.GetCtrl(1), nullptr);
  EXPECT_EQ(gui.GetFocus(), 0);
}

TEST_F(GuiTest, RenderDrawsVisibleControlsBottomFirst) {
  Add(1, 0, 0, 1, 1);
  Add(2, 0, 0, 1, 1)->SetVisibleFlag(false);
  Add(3, 0, 0, 1, 1);
  gui.Render();
  EXPECT_EQ(Take(), (Log{"1 render", "3 render"}));
}

TEST_F(GuiTest, TheCursorSpriteIsDrawnAtTheMouseWhileItIsOverTheWindow) {
  hgeSprite cursor(0, 0, 0, 8, 8);
  gui.SetCursor(&cursor);
  engine.SetMousePos(30, 40);
  Frame();
  engine.ClearRecords();
  gui.Render();
  ASSERT_EQ(engine.quads.size(), 1u);
  EXPECT_FLOAT_EQ(engine.quads[0].v[0].x, 30);
  EXPECT_FLOAT_EQ(engine.quads[0].v[0].y, 40);
  engine.SetMouseOver(false);
  gui.Render();
  EXPECT_EQ(engine.quads.size(), 1u);
}

}  // namespace
