// The GUI container: an ordered list of controls (first drawn first, last on
// top) that turns the engine's mouse and keyboard state into calls on the
// control under the mouse, the control holding the mouse and the control with
// the keyboard focus.
#pragma once

#include <hge.h>

#include <cstddef>
#include <cstdint>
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
  virtual void SetColor(std::uint32_t col);
  virtual bool HitTest(float x, float y);

  // Set by a control while its Update has nothing to do: the GUI's update
  // walk passes it by, and skips the walk while every control is idle.
  bool IsIdle() const { return bIdle; }
  void SetIdle(bool idle);

  int id = 0;
  bool bStatic = false;
  bool bVisible = true;
  bool bEnabled = true;
  hgeRect rect;
  std::uint32_t color = 0xFFFFFFFF;

 private:
  // Through SetIdle only: the GUI counts the controls that are not idle.
  bool bIdle = false;

 public:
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
  // Lets go of the control holding the mouse on the next update.
  void ReleaseLock() { releaseLock = true; }

  // The id of a control that acted, 0 when none, -1 once a leave has finished.
  int Update(float dt);
  void Render();

 private:
  void MoveFocus(bool backwards);
  bool ProcessCtrl(hgeGUIObject* ctrl);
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

  static HGE* hge;
};
