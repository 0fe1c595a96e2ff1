// GUI controls and services for the screen-base tests.
#pragma once

#include <string>
#include <vector>

#include "framework/dialog_queue.h"
#include "hgegui.h"
#include "core/object.h"
#include "core/screen_services.h"

// A control of the game's kind: named, with transforms that end after
// `transformTime` seconds of updates (never when negative).
class ScreenControl : public hgeGUIObject, public Object, public IScreenControl {
 public:
  // Object takes the text id, while id and the bounds belong to hgeGUIObject; with the default
  // coordinates the bounds are an empty rectangle at the origin.
  ScreenControl(const std::string& textId, int guiId, float x1 = 0, float y1 = 0, float x2 = 0,
                float y2 = 0)
      : Object(textId) {
    id = guiId;
    SetBounds(hgeRect(x1, y1, x2, y2));
  }
  void Render() override {}
  // Returns true on release and false on press; under HGE's GUI rules this makes the control count
  // as activated when the button is let go.
  bool MouseLButton(bool down) override { return !down; }
  // Each call is logged by name in calls, so tests can check the order in which Reset and Enter
  // arrive.
  void Reset() override { calls.push_back("reset"); }
  void Enter() override { calls.push_back("enter"); }

  // With transformTime 0.5 and updates of 0.25 this is true at 0 and 0.25 and false once elapsed
  // reaches 0.5. With the default 0 it is false from the start, and with a negative value it is
  // never true.
  bool HasTransforms() override { return transformTime >= 0 && elapsed < transformTime; }
  void UpdateTransforms(float dt) override {
    // Only the time and the number of steps are counted, so tests can read how many updates the
    // caller ran and how long they lasted.
    elapsed += dt;
    ++transformSteps;
  }
  // Setting the end to the time already spent makes HasTransforms false at once, even for a
  // negative transformTime.
  void FinishTransforms() override { transformTime = elapsed; ++finished; }

  std::vector<std::string> calls;
  // Seconds of updates the transforms last: 0 means none, and a negative value means the control
  // never reports any.
  float transformTime = 0.0f;
  float elapsed = 0.0f;
  int transformSteps = 0;
  int finished = 0;
};

// A plain engine-helper control, not one of the game's.
class BareControl : public hgeGUIObject {
 public:
  explicit BareControl(int guiId) {
    id = guiId;
    SetBounds(hgeRect(0, 0, 10, 10));
  }
  void Render() override {}
  bool MouseLButton(bool down) override { return !down; }
};

// A dialog that stays in state 2 for `stepsInTwo` updates.
class TestDialog : public hgeGUIObject, public Object, public IQueueControl {
 public:
  // Starts hidden; a stepsInTwo of 0 or less keeps state at 2 for good.
  TestDialog(const std::string& textId, int guiId, int stepsInTwo)
      : Object(textId), m_stepsInTwo(stepsInTwo) {
    id = guiId;
    SetVisibleFlag(false);
  }
  void Render() override {}
  void Update(float dt) override {
    stepTimes.push_back(dt);
    // Every dt is recorded. The countdown runs only while it is positive, so stepsInTwo 2 gives
    // state 2 after the first update and 1 after the second.
    if (m_stepsInTwo > 0 && --m_stepsInTwo == 0) state = 1;
  }
  int GetPriority() override { return 0; }
  void SetShown(bool shown) override { SetVisibleFlag(shown); }
  const std::string& GetId() const override { return Object::GetId(); }
  int GetDialogState() const override { return state; }

  // Public, so a test can also set the dialog state directly.
  int state = 2;
  std::vector<float> stepTimes;

 private:
  int m_stepsInTwo;
};

// Records what a screen asks of the sound, particle and cursor services.
class ServiceLog : public IScreenSound, public IScreenParticles, public IScreenCursors {
 public:
  explicit ServiceLog(const std::string& name) : m_name(name) {}
  void UpdateMusic(float) override { Note("UpdateMusic"); }
  void UpdateAmbient(float) override { Note("UpdateAmbient"); }
  void UpdateLongEffects() override { Note("UpdateLongEffects"); }
  void FadeOutMusic() override { Note("FadeOutMusic"); }
  // Keeps the first three characters of std::to_string's six-decimal text: 0.5 becomes 0.5, and
  // 1.25 becomes 1.2.
  void FadeOutReplic(float t) override { Note("FadeOutReplic " + std::to_string(t).substr(0, 3)); }
  void FadeOutAllLongEffects(float t) override {
    Note("FadeOutAllLongEffects " + std::to_string(t).substr(0, 3));
  }
  void Update(float) override { Note("Update"); }
  void Render() override { Note("Render"); }
  void StopAll() override { Note("StopAll"); }
  void Select(const std::string& name) override { Note("Select " + name); }

  std::vector<std::string> calls;

 private:
  // Every entry starts with the log's name, so a log named music records StopAll as "music
  // StopAll".
  void Note(const std::string& what) { calls.push_back(m_name + " " + what); }
  std::string m_name;
};
