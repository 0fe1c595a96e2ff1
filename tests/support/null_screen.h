// A screen that does nothing: every step is done at once, it draws nothing
// and has no GUI, dialogs or effects. Test doubles derive from it and
// override what their test looks at.
#pragma once

#include <memory>
#include <string>
#include <utility>

#include "framework/iscreen.h"

// Each of the six transition steps returns true on its first call, so anything that repeats a step
// until it reports done moves on at once.
class NullScreen : public IScreen {
 public:
  // The id is kept as given, and GetId hands it back unchanged for as long as this screen lives.
  explicit NullScreen(std::string id) : m_id(std::move(id)) {}

  bool Load(float) override { return true; }
  bool UpdateFadeIn(float) override { return true; }
  bool AnimationEnter(float) override { return true; }
  bool AnimationLeave(float) override { return true; }
  bool UpdateFadeOut(float) override { return true; }
  bool FreeResources(float) override { return true; }
  // Unlike the transition steps above, Update answers false on every call.
  bool Update(float) override { return false; }
  void Render() override {}
  void RenderBackground() override {}
  void RenderLayer(const std::string&) override {}
  const std::string& GetId() const override { return m_id; }
  // The GUI, background and dialog queue are all null here, so a double whose test reaches them
  // must override these methods.
  hgeGUI* GetGui() override { return nullptr; }
  // Returns -1 for every name, so no control is ever found on this screen.
  int FindControlId(const std::string&) override { return -1; }
  void RestoreFoundState() override {}
  bool IsAnyDialogOnScreen(const std::string&) override { return false; }
  void OnDialogOpened() override {}
  void OnDialogClosed() override {}
  std::string DumpVisibleDialogs() override { return {}; }
  IBackGround* GetBackground() override { return nullptr; }
  IDialogQueue* GetDialogQueue() override { return nullptr; }
  void EmptyHook() override {}
  void CanUserClickAnyItem(IObject*, const std::string&, const std::string&) override {}
  void AddEffect(const std::shared_ptr<IScreenEffect>&) override {}
  void ResetComplexAnimations() override {}
  bool IsComplexAnimationPlaying() override { return false; }
  float GetScreenTime() override { return 0.0f; }
  bool NeedDarkOnFocusLost() override { return false; }
  void SetDark(bool) override {}
  bool IsDark() override { return false; }
  void RenderDarkOverlay() override {}

 private:
  std::string m_id;
};
