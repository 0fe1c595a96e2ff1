// A target that shows itself on a location for a while and can be shot: it
// waits hidden, fades in, stays, leaves and starts over. Under the mouse it
// draws its outline and trades the cursor for an aiming gun; a click while it
// shows is a kill, a click while it leaves a miss. The location runs the
// timing (times, runs, one bandit out at a time); the shooting mini-game uses
// the class without effects or events and draws its own gun.
#pragma once

#include <lua.hpp>
#include <memory>
#include <string>

#include "hge_engine_ref.h"
#include "hgeanim.h"
#include "hgesprite.h"
#include "hgevector.h"
#include "kept_quad.h"
#include "items/item.h"

class Bandit final : public ItemEntity {
 public:
  enum : int { kIdle = 0, kWaiting = 1, kFadingIn = 2, kVisible = 3, kLeaving = 4, kShot = 5 };

  // Class-wide settings ("bandit_common_data"); times in milliseconds.
  struct CommonData {
    // Copies shared by every bandit: only one is out at a time.
    std::shared_ptr<hgeAnimation> gunLoadAnim;
    std::shared_ptr<hgeAnimation> gunShootAnim;
    std::string particleSystem;
    std::string killEvent;
    std::string hintParticle;
    float hintOffset = 0.0f;
    std::string loadEffect;
    std::string clickEffect;
    std::string appearEffect;
    hgeVector fieldOffset{0.0f, 0.0f};
    std::string missEffect;
    // {min, max}.
    hgeVector waitTime{3000.0f, 5000.0f};
    float appearTime = 500.0f;
    hgeVector visibleTime{1500.0f, 2500.0f};
  };

  // The hint point of a kill sits this far inside the screen's edges.
  static constexpr float kHintLeftEdge = 120.0f;
  static constexpr float kHintRightEdge = 950.0f;
  static constexpr float kHintShift = 60.0f;

  // With the settings in force.
  Bandit(bool withEffects, bool withEvents);
  ~Bandit() override;

  // Reads the table on top of the stack (kept) and puts it in force; both
  // gun animations are required.
  static void LoadCommonData(lua_State* L);
  static std::shared_ptr<const CommonData> GetCommonData();
  // Puts in force the program start values with this appear sound (the
  // shooting mini-game's, which has no bandit table of its own).
  static void PutAppearEffectInForce(const std::string& effect);
  // Puts the program start values in force.
  static void ResetCommonData();

  // The class-wide settings the bandit was built with.
  const CommonData& Common() const { return *m_common; }
  // The point a kill's hint marker goes to: raised by the hint offset and
  // kept off the screen's side edges.
  hgeVector ClampHintPoint(float x, float y) const;

  // The entity keys, then the highlight (required), its offset and the
  // citizen flag.
  void LoadFromLuaTable(lua_State* L, const std::string& screenId);

  // 0 rests the bandit (and gives a taken cursor back), 1 makes it
  // transparent, 3 opaque.
  void SetState(int state);

  void SetWaitTime(float seconds) { m_waitTime = seconds; }
  void SetAppearTime(float seconds) { m_appearTime = seconds; }
  void SetVisibleTime(float seconds) { m_visibleTime = seconds; }
  float GetWaitTime() const { return m_waitTime; }
  float GetAppearTime() const { return m_appearTime; }
  float GetVisibleTime() const { return m_visibleTime; }
  float GetLeaveTime() const { return m_leaveTime; }
  float GetTimer() const { return m_timer; }
  // A shown bandit does not leave until it is shot.
  void SetShown(bool shown) { m_stayVisible = shown; }
  bool IsShown() const { return m_stayVisible; }
  bool IsCitizen() const { return m_isCitizen; }
  void SetCitizen(bool citizen) { m_isCitizen = citizen; }
  bool HasCursor() const { return m_cursorTaken; }
  bool IsMouseInside() const { return m_mouseInside; }
  hgeSprite* GetHighlight() const { return m_highlight.get(); }
  const hgeVector& GetHighlightPos() const { return m_highlightPos; }

  bool Update(float dt) override;
  void Render() override;
  // The highlight's pixels, turned and scaled like the bandit.
  bool HitTest(float x, float y) override;
  // A kill in states 2 and 3 (true); a miss in state 4 (false, yet shot).
  bool OnClick(float x, float y, int key) override;
  // On the highlight with the horizontal scale only, and only once fully
  // faded in.
  bool HitTestPixel(float x, float y);

 private:
  void RunShot(float dt);
  void Hover(float dt);
  void GiveCursorBack(bool resync);
  void TakeCursor();
  void SetColors(float alpha);
  hgeVector HighlightPoint() const;
  hgeVector MousePosition() const;
  bool IsMouseOver() const;

  std::shared_ptr<const CommonData> m_common;
  bool m_stayVisible = false;
  bool m_isCitizen = false;
  float m_timer = 0.0f;
  hgeVector m_highlightPos{0.0f, 0.0f};
  std::shared_ptr<hgeSprite> m_highlight;
  bool m_withEffects;
  bool m_withEvents;
  bool m_cursorTaken = false;
  float m_waitTime = 0.0f;
  float m_appearTime = 0.0f;
  float m_visibleTime = 0.0f;
  float m_leaveTime = 0.5f;
  bool m_mouseInside = false;
  // Asked for the mouse every frame.
  hgeEngineRef m_engine;
  KeptQuad m_keptHighlight;
};
