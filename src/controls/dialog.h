// The modal dialog: a panel of controls that fades in and out on
// program-wide events named in its table, alone or through its screen's
// dialog queue (one queued dialog on screen at a time, by priority). Each
// dialog has a special button right below it in the GUI: an invisible
// full-screen button that darkens everything outside the dialog, swallows
// every click there and makes the dialog shake.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "controls/button.h"
#include "framework/dialog_queue.h"
#include "hgecolor.h"
#include "lua/lua_function.h"

class IScreen;
class hgeSprite;
struct ControlFactoryEntry;

class Dialog : public AControl, public IQueueControl {
 public:
  enum State { kHidden = 0, kFadeToVisible = 1, kFadeToInvisible = 2, kVisible = 3, kShaking = 4 };

  class SpecialButton;

  // Starts hidden and enabled; the back sprite is copied.
  Dialog(const std::string& id, int guiId, float x, float y, float w, float h,
         const hgeSprite* backSprite = nullptr);
  // Leaves its events and its own screen's queue.
  ~Dialog() override;

  void Render() override;
  void Update(float dt) override;
  // Remembers the owner screen and its queue, then loads as every control.
  void LoadFromLuaTable(lua_State* L, const std::string& screenId, AScreen* screen) override;
  void LoadFromLuaTableSpecial(lua_State* L, const std::string& screenId) override;
  void DumpSpecial(std::string& out) const override;
  // Also turns the dialog transparent and shows or hides its special button.
  void SetHide(bool hide) override;
  virtual void ShowSpecialButton(bool shown);

  void OnEvent(const Event& event) override;

  // ---- IQueueControl ----
  int GetPriority() override { return m_priority; }
  void SetShown(bool shown) override;
  const std::string& GetId() const override { return AControl::GetId(); }
  int GetDialogState() const override { return m_state; }

  int GetState() const { return m_state; }
  float GetTimer() const { return m_timer; }
  SpecialButton* GetSpecialButton() const { return m_button; }
  // The factory pairs a dialog with the button it put right below it.
  void SetSpecialButton(SpecialButton* button);
  std::uint32_t GetOutsideColor() const { return m_outsideColor.GetHWColor(); }
  // Visible or shaking: shakes for half a second (the special button's click).
  void StartShaking();

 protected:
  // Fade step of both fades: the colour ARGB(alpha, 1, 1, 1) on the dialog
  // and its children.
  void ApplyAlpha(float alpha);
  bool IsShowEvent(const std::string& name) const;
  bool IsHideEvent(const std::string& name) const;
  // The cursor step shared with the tooltip dialog.
  void UpdateMouseOver();
  // Queued but not the one on screen: neither updated nor drawn.
  bool IsWaitingInQueue();
  IDialogQueue* GetQueue() const { return m_queue; }

  int m_state = kHidden;
  float m_timer = 0.0f;

 private:
  void Show(const Event& event);
  void Hide(const Event& event);
  void SendShowNotification();
  void FinishFadeOut();
  // The open-dialog count of the owner screen: once per opening, once per
  // closing, whatever path the dialog closes by.
  void CountOpened();
  void CountClosed();
  void PlaySound(const std::string& name) const;

  std::unique_ptr<hgeSprite> m_back;
  std::string m_onShowSnd;
  std::string m_onHideSnd;
  std::string m_onShakingSnd;
  float m_shakeStart = 0.0f;
  int m_priority = 0;
  LuaHandler m_onFinishFadeout;
  LuaHandler m_onStartShow;
  LuaHandler m_onAppear;
  hgeColorRGB m_outsideColor;
  std::vector<std::string> m_showEvents;
  std::vector<std::string> m_hideEvents;
  bool m_showNotified = false;
  bool m_updateMouseOver = true;
  bool m_showSoundPlayed = false;
  bool m_counted = false;
  SpecialButton* m_button = nullptr;
  // Both belong to the screen whose GUI owns this dialog, which outlives it.
  IScreen* m_owner = nullptr;
  IDialogQueue* m_queue = nullptr;
};

class Dialog::SpecialButton : public Controls::Button {
 public:
  // Full screen, static, hidden and disabled, colourless until its dialog
  // gives it the outside colour.
  SpecialButton();
  ~SpecialButton() override;

  // The outside colour, its alpha scaled by the dialog's.
  void Render() override;
  // A release outside an open dialog shakes it; never an activation.
  bool MouseLButton(bool down) override;
  bool MouseRButton(bool down) override;
  // The id of its dialog.
  const std::string& GetId() const override;

  Dialog& GetDialog() const;

 private:
  friend class Dialog;
  Dialog* m_dialog = nullptr;
};

// The factory's step for "dialog": the special button goes into the GUI
// first, the dialog joins the screen's dialog set after registration.
ControlFactoryEntry DialogControlKind();
