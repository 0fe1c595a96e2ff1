// Pop-up help. A Hint is the tooltip of one control: it appears a second
// after the mouse comes over its owner and fades in and out in half a
// second. A HintEx is a light dialog that fades on its show and hide events,
// without queue, sounds, handlers or darkening.
#pragma once

#include <memory>
#include <string>

#include "controls/acontrol.h"
#include "controls/dialog.h"
#include "controls/ihint.h"

class hgeSprite;
struct ControlFactoryEntry;

class Hint : public AControl, public IHint {
 public:
  enum State { kHidden = 0, kFadingIn = 1, kFadingOut = 2, kShown = 3, kWaiting = 4 };

  Hint();
  ~Hint() override;

  // Drawn once, by the GUI, as the dialog back is: a half and its mirror.
  void Render() override;
  // The delay and the fades advance here, once per frame.
  void Update(float dt) override;
  // Hidden at once.
  void Reset() override;
  void LoadFromLuaTableSpecial(lua_State* L, const std::string& screenId) override;
  // Its owner decides when it shows: hiding the owner hides it through
  // StartHide, so its own hide does nothing.
  void SetHide(bool hide) override;

  void StartShow() override;
  void StartHide() override;

  int GetState() const { return m_state; }
  float GetTimer() const { return m_timer; }

 private:
  int m_state = kHidden;
  float m_timer = 0.0f;
  std::unique_ptr<hgeSprite> m_back;
  std::string m_onShowSnd;
  std::string m_onHideSnd;
  float m_delay = 0.0f;
};

class HintEx : public Dialog {
 public:
  HintEx(const std::string& id, int guiId, float x, float y, float w, float h);

  void Update(float dt) override;
  void ShowSpecialButton(bool shown) override;
  void OnEvent(const Event& event) override;
  void SetShown(bool shown) override;
};

// "hint": becomes its parent's hint and is hidden after registration.
ControlFactoryEntry HintControlKind();
// "hint_ex": hidden after loading, transparent after registration.
ControlFactoryEntry HintExControlKind();
