// The GUI container: an ordered list of controls (first drawn first, last on
// top) that turns the engine's mouse and keyboard state into calls on the
// control under the mouse, the control holding the mouse and the control with
// the keyboard focus.
#pragma once

#include <hge.h>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "hgerect.h"

class hgeGUI;
class hgeSprite;

// Keyboard navigation bits of hgeGUI::SetNavMode.
enum : int {
  HGEGUI_NONAVKEYS = 0,
  HGEGUI_LEFTRIGHT = 1,
  HGEGUI_UPDOWN = 2,
  HGEGUI_CYCLED = 4,
};

class hgeGUIObject {
 public:
  hgeGUIObject();
  hgeGUIObject(const hgeGUIObject&) = delete;
  hgeGUIObject& operator=(const hgeGUIObject&) = delete;
  virtual ~hgeGUIObject();

  virtual void Render() = 0;
  virtual void Update(float dt);
  virtual void Enter();
  virtual void Leave();
  virtual void Reset();
  virtual bool IsDone();
  virtual void Focus(bool focused);
  virtual void MouseOver(bool over);
  // A true result from these five means the control acted.
  virtual bool MouseMove(float x, float y);  // relative to rect's top-left
  virtual bool MouseLButton(bool down);
  virtual bool MouseRButton(bool down);
  virtual bool MouseWheel(int notches);
  virtual bool KeyClick(int key, int chr);
  // One UTF-16 code unit of typed text (control keys 8, 9, 13, 27 included).
  virtual void CharInput(int value);
  // Kinds pass the colour on; the base stores it (SetOwnColor).
  virtual void SetColor(std::uint32_t col);
  virtual bool HitTest(float x, float y);
  // True when HitTest answers by rect alone, so that its answer changes only
  // with what MarkChanged reports: the GUI may then reuse the last mouse
  // walk. A kind that overrides HitTest says false, or true only when its
  // own test reads nothing else.
  virtual bool HitsByRect() const { return false; }
  // Called by the GUI right after Render: a kind whose drawing stays the same
  // until it calls MarkChanged appends the quads that Render drew through
  // `engine` and returns true; the GUI then draws those for it. False (the
  // default): the control is called to render every frame.
  virtual bool KeepDrawing(const HGE* engine, std::vector<hgeQuad>& quads) const;

  // Set by a control while its Update has nothing to do: the GUI's update
  // walk passes it by, and skips the walk while every control is idle.
  bool IsIdle() const { return bIdle; }
  void SetIdle(bool idle);

  // Anything the GUI's kept drawing or its mouse walk read from this control
  // changed: every write of the fields below passes through here.
  void MarkChanged();
  void SetBounds(const hgeRect& bounds) {
    m_rect = bounds;
    MarkChanged();
  }
  void MoveBounds(float dx, float dy);
  // These mark only a change: kinds set them every frame, mostly to the
  // value they have.
  void SetOwnColor(std::uint32_t col) {
    if (col == m_color) return;
    m_color = col;
    MarkChanged();
  }
  void SetVisibleFlag(bool visible) {
    if (visible == m_visible) return;
    m_visible = visible;
    MarkChanged();
  }
  void SetEnabledFlag(bool enabled) {
    if (enabled == m_enabled) return;
    m_enabled = enabled;
    MarkChanged();
  }

  int id = 0;
  bool bStatic = false;

 private:
  hgeRect m_rect;
  std::uint32_t m_color = 0xFFFFFFFF;
  bool m_visible = true;
  bool m_enabled = true;
  // Through SetIdle only: the GUI counts the controls that are not idle.
  bool bIdle = false;

 public:
  // Read freely; written through the setters above.
  const bool& bVisible = m_visible;
  const bool& bEnabled = m_enabled;
  const hgeRect& rect = m_rect;
  const std::uint32_t& color = m_color;
  // The links before the owner: the GUI's walks then read one cache line of
  // each control.
  hgeGUIObject* next = nullptr;
  hgeGUIObject* prev = nullptr;
  hgeGUI* gui = nullptr;

 protected:
  static HGE* hge;
};

class hgeGUI {
  friend class hgeGUIObject;

 public:
  hgeGUI();
  hgeGUI(const hgeGUI&) = delete;
  hgeGUI& operator=(const hgeGUI&) = delete;
  // Deletes every control: the GUI owns them.
  ~hgeGUI();

  void AddCtrl(hgeGUIObject* ctrl);
  void DelCtrl(int id);
  hgeGUIObject* GetCtrl(int id) const;
  // Uses the rectangles, not HitTest; from the top control down.
  hgeGUIObject* FindCtrlAt(float x, float y, bool onlyVisible) const;
  // The bottom control; walk upwards through next.
  hgeGUIObject* GetFirstCtrl() const { return ctrls; }

  void MoveCtrl(int id, float x, float y);
  void ShowCtrl(int id, bool visible);
  void EnableCtrl(int id, bool enabled);

  void SetNavMode(int mode) { navmode = mode; }
  void SetCursor(hgeSprite* spr) { sprCursor = spr; }
  void SetColor(std::uint32_t col);
  void SetFocus(int id);
  int GetFocus() const;
  void Move(float dx, float dy);

  void Enter();
  void Leave();
  void Reset();

  void SetBlocked(bool value) { blocked = value; }
  bool IsBlocked() const { return blocked; }
  // Lets go of the control holding the mouse on the next update, and cancels
  // the presses held now: their releases reach no control (a dialog that
  // opens under a held press is not clicked by its release).
  void ReleaseLock() {
    releaseLock = true;
    pressedBy[0] = pressedBy[1] = nullptr;
  }

  // The id of a control that acted, 0 when none, -1 once a leave has finished.
  int Update(float dt);
  // The frame's typed characters to the focused control, after those typed
  // `earlier`, and no other input (none while blocked): for a screen still
  // coming in, whose GUI is not updated yet, so that what the player types
  // as it shows is kept.
  void GiveTypedCharacters(const std::vector<int>& earlier = {}) {
    if (!hge || blocked) return;
    for (int chr : earlier) {
      if (!ctrlFocus) break;
      ctrlFocus->CharInput(chr);
    }
    GiveCharacters();
  }
  void Render();

 private:
  void MoveFocus(bool backwards);
  // Leave and Reset: no lock, focus or control under the mouse from now on.
  void ForgetMouse();
  bool ProcessCtrl(hgeGUIObject* ctrl);
  // Update's steps, in their order. ReadMouse takes the frame's mouse state.
  void ReadMouse();
  // Updates the visible controls that are not idle.
  void UpdateBusyCtrls(float dt);
  // No control is still entering or leaving.
  bool AllCtrlsDone() const;
  // The frame's characters to the focused control.
  void GiveCharacters();
  // The frame's key: a navigation key moves the focus, another goes to the
  // focused control. Update's answer when the key ends it, else none.
  std::optional<int> HandleKey();
  // The mouse to the control that holds it; letGo ends the hold.
  int UpdateLockedCtrl(bool letGo);
  // The mouse to the control under it, which learns that it is.
  int UpdateCtrlUnderMouse();
  hgeGUIObject* LastCtrl() const { return ctrlLast; }
  static bool Focusable(const hgeGUIObject* ctrl);
  // Marks a per-frame walk over `order`; a slot emptied meanwhile is
  // dropped when the last walk ends, also by an exception.
  class Walk {
   public:
    explicit Walk(hgeGUI* gui) : gui_(gui) { ++gui_->walks; }
    Walk(const Walk&) = delete;
    Walk& operator=(const Walk&) = delete;
    ~Walk() {
      if (--gui_->walks == 0 && gui_->emptied) gui_->DropEmptied();
    }

   private:
    hgeGUI* gui_;
  };
  void DropEmptied();
  // The render walk: Record visits every control and keeps what it drew;
  // Replay draws that again while no control changed. Each returns the slot
  // from which the rest must be visited as ever (the end when none): a
  // control's Render that changes anything ends them there.
  std::size_t Record();
  std::size_t Replay();
  hgeGUIObject* FindCtrlUnderMouse();

  hgeGUIObject* ctrls = nullptr;
  // The top control: the mouse walk starts there every update.
  hgeGUIObject* ctrlLast = nullptr;
  // The controls bottom first, as linked: the per-frame walks read them
  // from here rather than from each control's link, so that no control's
  // fields wait for the previous control's. A control deleted during a walk
  // leaves its slot empty until the walk ends; controls added are appended
  // and walked in the same pass, as through the links.
  std::vector<hgeGUIObject*> order;
  int walks = 0;
  bool emptied = false;
  // Controls in the GUI that are not idle.
  int busy = 0;
  // Counts the changes MarkChanged reports, and adding and deleting controls.
  std::uint32_t changes = 0;
  // The drawing kept by the last full walk, valid while `changes` is still
  // `drawnAt`: the quads the kept controls drew, in order, and where between
  // them each live control's Render comes.
  struct LiveDraw {
    std::size_t quadsBefore;
    std::size_t slot;  // in order
  };
  std::vector<hgeQuad> keptQuads;
  std::vector<LiveDraw> liveDraws;
  bool drawingKept = false;
  std::uint32_t drawnAt = 0;
  // The last mouse walk's answer, valid while the mouse and `changes` stay
  // as they were and every control it tested hits by rect.
  hgeGUIObject* overFound = nullptr;
  bool overKnown = false;
  std::uint32_t overAt = 0;
  float overX = 0.0f, overY = 0.0f;
  hgeGUIObject* ctrlLock = nullptr;
  hgeGUIObject* ctrlFocus = nullptr;
  hgeGUIObject* ctrlOver = nullptr;
  int navmode = HGEGUI_NONAVKEYS;
  int nEnterLeave = 0;
  hgeSprite* sprCursor = nullptr;
  float mx = 0.0f, my = 0.0f;
  float prevMx = 0.0f, prevMy = 0.0f;
  int nWheel = 0;
  bool bLPressed = false, bLReleased = false;
  bool bRPressed = false, bRReleased = false;
  bool blocked = false;
  bool releaseLock = false;
  // The control that took the held press of each button (left, right); null
  // when the press landed on none, was not taken (blocked, entering) or was
  // cancelled. A release reaches only that control: a click is a press and
  // its release on one control.
  hgeGUIObject* pressedBy[2] = {nullptr, nullptr};

  static HGE* hge;
};

inline void hgeGUIObject::MarkChanged() {
  if (gui) ++gui->changes;
}
