// Screens for the pipeline tests: StubScreen logs every step and takes as
// many frames for each as the test sets.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "hgegui.h"
#include "support/null_screen.h"

class StubScreen : public NullScreen {
 public:
  explicit StubScreen(std::string id, std::vector<std::string>* log = nullptr)
      : NullScreen(std::move(id)), m_log(log) {}
  // Lets a test see when the screen is actually destroyed, through a flag it points destroyed at.
  ~StubScreen() override {
    if (destroyed) *destroyed = true;
  }

  bool Load(float) override { return Step("Load"); }
  bool UpdateFadeIn(float) override { return Step("FadeIn"); }
  bool AnimationEnter(float) override { return Step("Enter"); }
  bool AnimationLeave(float) override { return Step("Leave"); }
  bool UpdateFadeOut(float) override { return Step("FadeOut"); }
  bool FreeResources(float) override { return Step("Free"); }
  // Update is logged and counted like the other steps but always returns false, so the update step
  // never ends on its own.
  bool Update(float) override {
    Step("Update");
    return false;
  }
  hgeGUI* GetGui() override { return &m_gui; }
  void RestoreFoundState() override { Note("Restore"); }
  bool IsAnyDialogOnScreen(const std::string&) override { return dialogOnScreen; }
  bool NeedDarkOnFocusLost() override { return true; }

  // Frames each step takes (default 1).
  std::map<std::string, int> frames;
  // Runs inside a step, before it reports.
  std::map<std::string, std::function<void()>> during;
  bool dialogOnScreen = false;
  bool* destroyed = nullptr;

 private:
  void Note(const std::string& step) {
    // Without a log pointer nothing is recorded.
    if (m_log) m_log->push_back(GetId() + " " + step);
  }
  // The during hook runs on every call, before the count. Calls are counted per step name: with
  // frames["Load"] = 3 the first two Load calls return false, the third returns true, and later
  // calls stay true.
  bool Step(const std::string& step) {
    Note(step);
    auto hook = during.find(step);
    if (hook != during.end()) hook->second();
    auto it = frames.find(step);
    const int length = it == frames.end() ? 1 : it->second;
    return ++m_calls[step] >= length;
  }

  std::vector<std::string>* m_log;
  hgeGUI m_gui;
  std::map<std::string, int> m_calls;
};
