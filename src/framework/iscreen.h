// The screen interface: what the frame loop, the scene works and the script
// interface drive a screen through.
#pragma once

#include <memory>
#include <string>

class hgeGUI;
class IBackGround;
class IDialogQueue;
class IObject;
class IScreenEffect;

class IScreen {
 public:
  virtual ~IScreen() = default;

  // Transition steps; each returns true when done.
  virtual bool Load(float dt) = 0;
  virtual bool UpdateFadeIn(float dt) = 0;
  virtual bool AnimationEnter(float dt) = 0;
  virtual bool AnimationLeave(float dt) = 0;
  virtual bool UpdateFadeOut(float dt) = 0;
  virtual bool FreeResources(float dt) = 0;
  // The per-frame work; the base screen never reports done.
  virtual bool Update(float dt) = 0;

  virtual void Render() = 0;
  virtual void RenderBackground() = 0;
  virtual void RenderLayer(const std::string& layer) = 0;

  virtual const std::string& GetId() const = 0;
  virtual hgeGUI* GetGui() = 0;
  // The numeric GUI id of a control's text id, or -1.
  virtual int FindControlId(const std::string& id) = 0;
  // Restores the found state from the save data.
  virtual void RestoreFoundState() = 0;

  virtual bool IsAnyDialogOnScreen(const std::string& id) = 0;
  virtual void OnDialogOpened() = 0;
  virtual void OnDialogClosed() = 0;
  virtual std::string DumpVisibleDialogs() = 0;

  virtual IBackGround* GetBackground() = 0;
  virtual IDialogQueue* GetDialogQueue() = 0;
  virtual void EmptyHook() = 0;
  // Items tell the current screen what happened to them (a kind such as
  // "door_item", or a command such as "check_if_user_can_click_any_item").
  virtual void CanUserClickAnyItem(IObject* sender, const std::string& kind,
                                   const std::string& command) = 0;
  virtual void AddEffect(const std::shared_ptr<IScreenEffect>& effect) = 0;
  virtual void ResetComplexAnimations() = 0;
  virtual bool IsComplexAnimationPlaying() = 0;
  virtual float GetScreenTime() = 0;

  virtual bool NeedDarkOnFocusLost() = 0;
  virtual void SetDark(bool dark) = 0;
  virtual bool IsDark() = 0;
  virtual void RenderDarkOverlay() = 0;
};

// A timed effect a screen updates each frame until it reports finished.
class IScreenEffect {
 public:
  virtual ~IScreenEffect() = default;
  virtual bool Update(float dt) = 0;
};
