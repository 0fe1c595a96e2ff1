/*
 * Holds controls both in a doubly linked list and in the order vector; the vector is walked by
 * index, so controls added or deleted from their own callbacks cannot break a walk under way. Each
 * Update reads the mouse and updates controls that are not idle, then waits while an Enter or
 * Leave plays out. It then gives characters and navigation keys to the focused control and mouse
 * events to the locked control or the one under the mouse, returning the id of a control that
 * reports an action. Render records the drawing of controls that can keep it as quads and replays
 * it while the change count holds.
 */
#include "hgegui.h"

#include <algorithm>
#include <optional>

#include "hgesprite.h"

// Each class shares one engine pointer across its objects; each constructor takes a reference and
// each destructor gives one back.
HGE* hgeGUIObject::hge = nullptr;
HGE* hgeGUI::hge = nullptr;

// ---- hgeGUIObject ----

hgeGUIObject::hgeGUIObject() { hge = hgeCreate(HGE_VERSION); }

hgeGUIObject::~hgeGUIObject() {
  if (hge) hge->Release();
}

// By default an object is always done, handles no input, hit-tests by its rectangle and keeps no
// drawing, so it is drawn live every frame.
void hgeGUIObject::Update(float) {}
void hgeGUIObject::Enter() {}
void hgeGUIObject::Leave() {}
void hgeGUIObject::Reset() {}
bool hgeGUIObject::IsDone() { return true; }
void hgeGUIObject::Focus(bool) {}
void hgeGUIObject::MouseOver(bool) {}
bool hgeGUIObject::MouseMove(float, float) { return false; }
bool hgeGUIObject::MouseLButton(bool) { return false; }
bool hgeGUIObject::MouseRButton(bool) { return false; }
bool hgeGUIObject::MouseWheel(int) { return false; }
bool hgeGUIObject::KeyClick(int, int) { return false; }
void hgeGUIObject::CharInput(int) {}
void hgeGUIObject::SetColor(std::uint32_t col) { SetOwnColor(col); }
bool hgeGUIObject::HitTest(float x, float y) { return rect.TestPoint(x, y); }
bool hgeGUIObject::KeepDrawing(const HGE*, std::vector<hgeQuad>&) const { return false; }

void hgeGUIObject::MoveBounds(float dx, float dy) {
  m_rect.x1 += dx;
  m_rect.y1 += dy;
  m_rect.x2 += dx;
  m_rect.y2 += dy;
  MarkChanged();
}

// Keeps the GUI's busy count equal to the number of its controls that are not idle; an object
// outside a GUI only flips its flag.
void hgeGUIObject::SetIdle(bool idle) {
  if (idle == bIdle) return;
  bIdle = idle;
  if (gui) gui->busy += idle ? -1 : 1;
}

// ---- hgeGUI ----

hgeGUI::hgeGUI() { hge = hgeCreate(HGE_VERSION); }

hgeGUI::~hgeGUI() {
  // The GUI owns its controls and deletes each one still listed.
  hgeGUIObject* ctrl = ctrls;
  while (ctrl) {
    hgeGUIObject* next = ctrl->next;
    delete ctrl;
    ctrl = next;
  }
  if (hge) hge->Release();
}

// Controls added later are tested first for the mouse and drawn last. The change count drops the
// cached hover result and the kept drawing; a null control is ignored.
void hgeGUI::AddCtrl(hgeGUIObject* ctrl) {
  if (!ctrl) return;
  ctrl->gui = this;
  ctrl->next = nullptr;
  hgeGUIObject* last = LastCtrl();
  ctrl->prev = last;
  if (last)
    last->next = ctrl;
  else
    ctrls = ctrl;
  ctrlLast = ctrl;
  order.push_back(ctrl);
  if (!ctrl->IsIdle()) ++busy;
  ++changes;
}

void hgeGUI::DelCtrl(int id) {
  hgeGUIObject* ctrl = GetCtrl(id);
  if (!ctrl) return;
  if (ctrl->prev)
    ctrl->prev->next = ctrl->next;
  else
    ctrls = ctrl->next;
  if (ctrl->next)
    ctrl->next->prev = ctrl->prev;
  else
    ctrlLast = ctrl->prev;
  // Every pointer that could reach the control is cleared before it is deleted, so no later update
  // calls it.
  if (ctrlLock == ctrl) ctrlLock = nullptr;
  if (ctrlFocus == ctrl) ctrlFocus = nullptr;
  if (ctrlOver == ctrl) ctrlOver = nullptr;
  for (hgeGUIObject*& pressed : pressedBy)
    if (pressed == ctrl) pressed = nullptr;
  if (!ctrl->IsIdle()) --busy;
  ctrl->gui = nullptr;  // no longer counted, whatever it does while deleted
  ++changes;
  const auto slot = std::find(order.begin(), order.end(), ctrl);
  if (slot != order.end()) {
    // Inside a walk the slot is emptied instead of erased, so the walk's indexes stay valid;
    // DropEmptied compacts the order afterwards.
    if (walks) {
      *slot = nullptr;
      emptied = true;
    } else {
      order.erase(slot);
    }
  }
  delete ctrl;
}

void hgeGUI::DropEmptied() {
  order.erase(std::remove(order.begin(), order.end(), nullptr), order.end());
  emptied = false;
}

hgeGUIObject* hgeGUI::GetCtrl(int id) const {
  for (hgeGUIObject* ctrl = ctrls; ctrl; ctrl = ctrl->next)
    if (ctrl->id == id) return ctrl;
  return nullptr;
}

hgeGUIObject* hgeGUI::FindCtrlAt(float x, float y, bool onlyVisible) const {
  // Tests the newest control first, by rectangle alone, without the controls' HitTest or enabled
  // state.
  for (hgeGUIObject* ctrl = LastCtrl(); ctrl; ctrl = ctrl->prev)
    if (ctrl->rect.TestPoint(x, y) && (!onlyVisible || ctrl->bVisible)) return ctrl;
  return nullptr;
}

void hgeGUI::MoveCtrl(int id, float x, float y) {
  hgeGUIObject* ctrl = GetCtrl(id);
  if (!ctrl) return;
  // Keeps the size: (10,10)-(60,30) moved to (100,0) becomes (100,0)-(150,20).
  hgeRect moved = ctrl->rect;
  moved.x2 = x + (moved.x2 - moved.x1);
  moved.y2 = y + (moved.y2 - moved.y1);
  moved.x1 = x;
  moved.y1 = y;
  ctrl->SetBounds(moved);
}

void hgeGUI::ShowCtrl(int id, bool visible) {
  if (hgeGUIObject* ctrl = GetCtrl(id)) ctrl->SetVisibleFlag(visible);
}

void hgeGUI::EnableCtrl(int id, bool enabled) {
  if (hgeGUIObject* ctrl = GetCtrl(id)) ctrl->SetEnabledFlag(enabled);
}

void hgeGUI::SetColor(std::uint32_t col) {
  for (hgeGUIObject* ctrl = ctrls; ctrl;) {
    // The next control is read before the call, so the current one may leave the list during it.
    hgeGUIObject* next = ctrl->next;
    ctrl->SetColor(col);
    ctrl = next;
  }
}

void hgeGUI::Move(float dx, float dy) {
  for (hgeGUIObject* ctrl = ctrls; ctrl; ctrl = ctrl->next) ctrl->MoveBounds(dx, dy);
}

bool hgeGUI::Focusable(const hgeGUIObject* ctrl) {
  return !ctrl->bStatic && ctrl->bVisible && ctrl->bEnabled;
}

void hgeGUI::SetFocus(int id) {
  hgeGUIObject* ctrl = GetCtrl(id);
  if (ctrl == ctrlFocus) return;
  // An unknown id clears the focus; a focus is always set here, since a null control with a null
  // focus already returned.
  if (!ctrl) {
    hgeGUIObject* old = ctrlFocus;
    ctrlFocus = nullptr;
    old->Focus(false);
    return;
  }
  // An unfocusable control leaves the focus as it is; otherwise the focus changes before the
  // callbacks, so they see the new one.
  if (!Focusable(ctrl)) return;
  hgeGUIObject* old = ctrlFocus;
  ctrlFocus = ctrl;
  if (old) old->Focus(false);
  ctrl->Focus(true);
}

int hgeGUI::GetFocus() const { return ctrlFocus ? ctrlFocus->id : 0; }

void hgeGUI::Enter() {
  for (hgeGUIObject* ctrl = ctrls; ctrl;) {
    hgeGUIObject* next = ctrl->next;
    ctrl->Enter();
    ctrl = next;
  }
  // Update then waits for every control to be done before it handles input again.
  nEnterLeave = 2;
}

void hgeGUI::Leave() {
  ForgetMouse();
  for (hgeGUIObject* ctrl = ctrls; ctrl;) {
    hgeGUIObject* next = ctrl->next;
    ctrl->Leave();
    ctrl = next;
  }
  // Once every control is done, Update returns -1 until Enter runs.
  nEnterLeave = 1;
}

void hgeGUI::Reset() {
  ForgetMouse();
  for (hgeGUIObject* ctrl = ctrls; ctrl;) {
    hgeGUIObject* next = ctrl->next;
    ctrl->Reset();
    ctrl = next;
  }
}

void hgeGUI::ForgetMouse() {
  ctrlLock = ctrlFocus = nullptr;
  releaseLock = false;
  pressedBy[0] = pressedBy[1] = nullptr;
  // The control under the mouse learns that the mouse left: nothing else
  // would tell it (its tooltip would stay up).
  hgeGUIObject* over = ctrlOver;
  ctrlOver = nullptr;
  if (over) over->MouseOver(false);
}

void hgeGUI::MoveFocus(bool backwards) {
  // With no focus, the walk starts one step before the first candidate: forwards from the last
  // control it wraps to the first, and backwards from the first it wraps to the last. With a focus
  // and no HGEGUI_CYCLED, it stops at the end of the list; coming back to the focus changes
  // nothing.
  hgeGUIObject* const start = ctrlFocus ? ctrlFocus : (backwards ? ctrls : LastCtrl());
  if (!start) return;
  const bool wrap = (navmode & HGEGUI_CYCLED) || !ctrlFocus;
  hgeGUIObject* ctrl = start;
  for (;;) {
    ctrl = backwards ? ctrl->prev : ctrl->next;
    if (!ctrl && wrap) ctrl = backwards ? LastCtrl() : ctrls;
    if (!ctrl || ctrl == ctrlFocus) break;
    if (Focusable(ctrl)) break;
    // Without a focus nothing else ends the walk: stop after one full round.
    if (ctrl == start) {
      ctrl = nullptr;
      break;
    }
  }
  if (ctrl && ctrl != ctrlFocus) {
    hgeGUIObject* old = ctrlFocus;
    ctrlFocus = ctrl;
    if (old) old->Focus(false);
    ctrl->Focus(true);
  }
}

bool hgeGUI::ProcessCtrl(hgeGUIObject* ctrl) {
  bool result = false;
  // A press locks the control, records it as the one pressed and focuses it; a release goes only
  // to the control that got the press.
  if (bLPressed) {
    ctrlLock = ctrl;
    pressedBy[0] = ctrl;
    SetFocus(ctrl->id);
    result = ctrl->MouseLButton(true);
  }
  if (bRPressed) {
    ctrlLock = ctrl;
    pressedBy[1] = ctrl;
    SetFocus(ctrl->id);
    // Once a handler reports an action, the later handlers of this update are not called: an
    // action on the left press skips MouseRButton.
    result = result || ctrl->MouseRButton(true);
  }
  if (bLReleased && pressedBy[0] == ctrl) result = result || ctrl->MouseLButton(false);
  if (bRReleased && pressedBy[1] == ctrl) result = result || ctrl->MouseRButton(false);
  if (nWheel) result = result || ctrl->MouseWheel(nWheel);
  // A move is reported only when nothing else acted and the mouse moved, relative to the control's
  // top-left corner.
  if (!result && (mx != prevMx || my != prevMy))
    result = ctrl->MouseMove(mx - ctrl->rect.x1, my - ctrl->rect.y1);
  return result;
}

namespace {

// The request to let go lives for one update: left set, it would drop a lock
// taken by some later press. An update that ends before the lock step lets
// go unprocessed.
struct LockRelease {
  hgeGUIObject*& lock;
  bool pending;
  ~LockRelease() {
    if (pending) lock = nullptr;
  }
};

// A release ends its press, whether or not its update gets as far as giving
// it to a control.
struct PressEnd {
  hgeGUIObject*& pressed;
  bool released;
  ~PressEnd() {
    if (released) pressed = nullptr;
  }
};

}  // namespace

int hgeGUI::Update(float dt) {
  // The guards are built before any return, so their destructors run on every path.
  LockRelease release{ctrlLock, releaseLock};
  releaseLock = false;
  ReadMouse();
  PressEnd endLeft{pressedBy[0], bLReleased}, endRight{pressedBy[1], bRReleased};

  // Busy controls update even while the GUI is blocked or waits on an Enter or Leave.
  if (busy > 0) UpdateBusyCtrls(dt);

  if (blocked) return 0;

  if (nEnterLeave) {
    if (!AllCtrlsDone()) return 0;
    if (nEnterLeave == 1) return -1;
    nEnterLeave = 0;
  }
  if (!hge) return 0;

  GiveCharacters();
  if (const std::optional<int> id = HandleKey()) return *id;

  const bool bLDown = hge->Input_GetKeyState(HGEK_LBUTTON);
  const bool bRDown = hge->Input_GetKeyState(HGEK_RBUTTON);

  const bool dropLock = release.pending;
  release.pending = false;
  // The lock holds while either button is down. Both buttons up, or a pending release, let go with
  // one last ProcessCtrl, so the control still sees the release.
  if (ctrlLock) return UpdateLockedCtrl((!bLDown && !bRDown) || dropLock);
  return UpdateCtrlUnderMouse();
}

void hgeGUI::ReadMouse() {
  prevMx = mx;
  prevMy = my;
  if (hge) {
    hge->Input_GetMousePos(&mx, &my);
    bLPressed = hge->Input_KeyDown(HGEK_LBUTTON);
    bLReleased = hge->Input_KeyUp(HGEK_LBUTTON);
    bRPressed = hge->Input_KeyDown(HGEK_RBUTTON);
    bRReleased = hge->Input_KeyUp(HGEK_RBUTTON);
    nWheel = hge->Input_GetMouseWheel();
  }
}

void hgeGUI::UpdateBusyCtrls(float dt) {
  // Size and slots read anew after each call: an update may add or
  // delete controls.
  const Walk walk(this);
  for (std::size_t i = 0; i < order.size(); ++i) {
    hgeGUIObject* ctrl = order[i];
    if (ctrl && ctrl->bVisible && !ctrl->IsIdle()) ctrl->Update(dt);
  }
}

bool hgeGUI::AllCtrlsDone() const {
  for (hgeGUIObject* ctrl = ctrls; ctrl; ctrl = ctrl->next)
    if (!ctrl->IsDone()) return false;
  return true;
}

void hgeGUI::GiveCharacters() {
  // Every character of the frame, in order, whatever key came last: text
  // from an input method or a composed letter comes without a key of its
  // own, and a slow frame holds several keys.
  if (ctrlFocus) {
    for (const hgeInputEvent& record : hge->Input_GetPendingEvents()) {
      // A CharInput that clears the focus stops the rest; if it moves the focus, the rest go to
      // the new control.
      if (!ctrlFocus) break;
      if (record.type == INPUT_CHAR) ctrlFocus->CharInput(record.key);
    }
  }
}

std::optional<int> hgeGUI::HandleKey() {
  const int key = hge->Input_GetKey();
  if (((navmode & HGEGUI_LEFTRIGHT) && key == HGEK_LEFT) ||
      ((navmode & HGEGUI_UPDOWN) && key == HGEK_UP)) {
    // Navigation with no controls ends the update with 0 and skips the mouse.
    if (!ctrls) return 0;
    MoveFocus(true);
  } else if (((navmode & HGEGUI_LEFTRIGHT) && key == HGEK_RIGHT) ||
             ((navmode & HGEGUI_UPDOWN) && key == HGEK_DOWN)) {
    if (!ctrls) return 0;
    MoveFocus(false);
  } else if (ctrlFocus && key && key != HGEK_LBUTTON && key != HGEK_RBUTTON) {
    // A key that the focused control acts on ends the update with that control's id; mouse buttons
    // are left to the mouse handling.
    if (ctrlFocus->KeyClick(key, hge->Input_GetChar())) return ctrlFocus->id;
  }
  return std::nullopt;
}

int hgeGUI::UpdateLockedCtrl(bool letGo) {
  hgeGUIObject* ctrl = ctrlLock;
  // While the button is held, the locked control gets events only while the mouse is over it;
  // letting go processes it wherever the mouse is.
  if (letGo) {
    ctrlLock = nullptr;
    return ProcessCtrl(ctrl) ? ctrl->id : 0;
  }
  if (!ctrl->HitTest(mx, my)) return 0;
  return ProcessCtrl(ctrl) ? ctrl->id : 0;
}

int hgeGUI::UpdateCtrlUnderMouse() {
  hgeGUIObject* const over = FindCtrlUnderMouse();
  if (!over) {
    if (ctrlOver) {
      hgeGUIObject* old = ctrlOver;
      ctrlOver = nullptr;
      old->MouseOver(false);
    }
    return 0;
  }
  if (over != ctrlOver) {
    hgeGUIObject* old = ctrlOver;
    ctrlOver = over;
    if (old) old->MouseOver(false);
    over->MouseOver(true);
  }
  return ProcessCtrl(over) ? over->id : 0;
}

hgeGUIObject* hgeGUI::FindCtrlUnderMouse() {
  // Compared as floats: a point equal to the last one (-0 to 0 too) tests
  // the same in every rectangle.
  if (overKnown && overAt == changes && mx == overX && my == overY) return overFound;
  hgeGUIObject* over = nullptr;
  bool byRect = true;
  const std::uint32_t at = changes;
  {
    const Walk walk(this);
    // Walks from the top of the drawing order down; disabled controls are passed over, so the
    // mouse can reach the controls beneath them.
    for (std::size_t i = order.size(); i-- > 0;) {
      hgeGUIObject* ctrl = order[i];
      if (!ctrl || !ctrl->bEnabled) continue;
      byRect = byRect && ctrl->HitsByRect();
      if (ctrl->HitTest(mx, my)) {
        over = ctrl;
        break;
      }
    }
  }
  // The cache holds only when every control visited hit-tests by its rectangle and nothing changed
  // during the walk; otherwise the next update walks again.
  overKnown = byRect && changes == at;
  overFound = over;
  overAt = at;
  overX = mx;
  overY = my;
  return over;
}

void hgeGUI::Render() {
  {
    const Walk walk(this);
    // A render from within a control's Render only visits: the outer walk
    // still reads the kept drawing.
    std::size_t i = 0;
    // i is where the live loop continues: the size of the order when the pass finished, else the
    // slot after the control during which something changed.
    if (walks == 1) i = drawingKept && drawnAt == changes ? Replay() : Record();
    for (; i < order.size(); ++i) {
      hgeGUIObject* ctrl = order[i];
      if (ctrl && ctrl->bVisible) ctrl->Render();
    }
  }
  if (hge && sprCursor && hge->Input_IsMouseOver()) sprCursor->Render(mx, my);
}

std::size_t hgeGUI::Record() {
  keptQuads.clear();
  liveDraws.clear();
  drawingKept = false;
  const std::uint32_t at = changes;
  for (std::size_t i = 0; i < order.size(); ++i) {
    hgeGUIObject* ctrl = order[i];
    if (!ctrl || !ctrl->bVisible) continue;
    ctrl->Render();
    // A change during a control's Render abandons the recording, which stays unkept, and the rest
    // is drawn live.
    if (changes != at) return i + 1;
    // A control that keeps no drawing is noted with the number of kept quads before it. For
    // example, A keeping 3 quads, B live and C keeping 2 give the note (3, B), so replay draws
    // quads 0 to 2, renders B, then draws quads 3 and 4.
    if (!ctrl->KeepDrawing(hge, keptQuads)) liveDraws.push_back({keptQuads.size(), i});
  }
  drawingKept = true;
  drawnAt = at;
  return order.size();
}

std::size_t hgeGUI::Replay() {
  HGE* const engine = hge;
  // By pointer: nothing a live control or the engine does while drawn
  // touches the kept quads (only an outermost walk records), and a size read
  // anew after every call would cost as much as the loop.
  const hgeQuad* quad = keptQuads.data();
  for (const LiveDraw& live : liveDraws) {
    const hgeQuad* const upTo = keptQuads.data() + live.quadsBefore;
    if (engine)
      for (; quad != upTo; ++quad) engine->Gfx_RenderQuad(quad);
    quad = upTo;
    order[live.slot]->Render();
    // A change during a live control ends the replay and the rest is drawn live; the next frame
    // records again, since drawnAt no longer matches.
    if (changes != drawnAt) return live.slot + 1;
  }
  const hgeQuad* const end = keptQuads.data() + keptQuads.size();
  if (engine)
    for (; quad != end; ++quad) engine->Gfx_RenderQuad(quad);
  return order.size();
}
