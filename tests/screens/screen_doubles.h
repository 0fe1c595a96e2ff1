// Screens for the pipeline tests: StubScreen implements IScreen with every
// step logged and its length in frames set by the test.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "hgegui.h"
#include "framework/iscreen.h"

class StubScreen : public IScreen {
 public:
  explicit StubScreen(std::string id, std::vector<std::string>* log = nullptr)
      : m_id(std::move(id)), m_log(log) {}
  ~StubScreen() override {
    if (destroyed) *destroyed = true;
  }

  bool Load(float) override { return Step("Load"); }
  bool UpdateFadeIn(float) override { return Step("FadeIn"); }
  bool AnimationEnter(float) override { return Step("Enter"); }
  bool AnimationLeave(float) override { return Step("Leave"); }
  bool UpdateFadeOut(float) override { return Step("FadeOut"); }
  bool FreeResources(float) override { return Step("Free"); }
  bool Update(float) override {
    Step("Update");
    return false;
  }
  void Render() override {}
  void RenderBackground() override {}
  void RenderLayer(const std::string&) override {}
  const std::string& GetId() const override { return m_id; }
  hgeGUI* GetGui() override { return &m_gui; }
  int FindControlId(const std::string&) override { return -1; }
  void RestoreFoundState() override { Note("Restore"); }
  bool IsAnyDialogOnScreen(const std::string&) override { return dialogOnScreen; }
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
  bool NeedDarkOnFocusLost() override { return true; }
  void SetDark(bool) override {}
  bool IsDark() override { return false; }
  void RenderDarkOverlay() override {}

  // Frames each step takes (default 1).
  std::map<std::string, int> frames;
  // Runs inside a step, before it reports.
  std::map<std::string, std::function<void()>> during;
  bool dialogOnScreen = false;
  bool* destroyed = nullptr;

 private:
  void Note(const std::string& step) {
    if (m_log) m_log->push_back(m_id + " " + step);
  }
  bool Step(const std::string& step) {
    Note(step);
    auto hook = during.find(step);
    if (hook != during.end()) hook->second();
    auto it = frames.find(step);
    const int length = it == frames.end() ? 1 : it->second;
    return ++m_calls[step] >= length;
  }

  std::string m_id;
  std::vector<std::string>* m_log;
  hgeGUI m_gui;
  std::map<std::string, int> m_calls;
};
