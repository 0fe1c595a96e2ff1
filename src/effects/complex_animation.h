// A screen-level time line driven by script callbacks. It holds named
// animations, each a list of stages that call a global Lua function once
// their start time has come; when an animation's last stage has fired, its
// successor is selected. Program events named as an animation's select event
// select it too. The script says which animation to begin with
// ("GetScreenAnimation") and is told of every selection ("SetScreenAnimation").
//
// States: idle (nothing selected or the time line ended), selected (waits for
// Reset, which the screen runs on the script's request), running.
#pragma once

#include <lua.hpp>

#include <string>
#include <vector>

#include "core/event.h"
#include "core/script_callback.h"
#include "core/screen_services.h"

class AScreen;
class IScreen;

class ComplexAnimation : public IEventListener, public IScreenComplexAnimation {
 public:
  enum State : int { kRunning = 0, kSelected = 1, kIdle = 2 };

  ComplexAnimation();
  ComplexAnimation(const ComplexAnimation&) = delete;
  ComplexAnimation& operator=(const ComplexAnimation&) = delete;
  // Leaves the program-wide event bus.
  ~ComplexAnimation() override;

  // Reads the table on top of the stack (stack kept, also on errors),
  // registers for the select events and selects the script's choice.
  void LoadFromLuaTable(lua_State* L, IScreen* screen);

  // "no_next_animation_id" ends the time line; "" selects the first
  // animation; otherwise the first animation of that name or select event.
  void Select(const std::string& name);
  void Reset() override;
  // At most one stage fires per call.
  void Update(float dt) override;
  bool IsPlaying() override { return m_state == kRunning; }
  void OnEvent(const Event& event) override;
  // Not once its screen is deleted.
  bool IsListening() const override;

  int GetState() const { return m_state; }
  const std::string& GetId() const { return m_id; }
  // The current animation's name, "" when none was started.
  std::string GetCurrentAnimationName() const;

 private:
  struct Stage {
    float startTime = 0.0f;
    ScriptCallback callback;
    bool fired = false;
  };
  struct Animation {
    std::string name;
    std::string selectEvent;
    std::string nextAnimation;
    std::vector<Stage> stages;
  };

  void Load(lua_State* L);
  void Start(int index);
  void TellScript(const std::string& animationName);
  void Unregister();

  float m_time = 0.0f;
  int m_animationIndex = 0;
  int m_stageIndex = 0;
  std::string m_id;
  std::vector<Animation> m_animations;
  int m_state = kIdle;
  std::string m_screenId;
  const AScreen* m_screen = nullptr;  // its owner, when an AScreen
  bool m_started = false;
  // Grows with every selection and reset, so that a stage callback that
  // changed the time line is noticed.
  unsigned m_generation = 0;
};

// Plugs ComplexAnimation in as the screens' maker of complex animations.
void InstallComplexAnimations();
