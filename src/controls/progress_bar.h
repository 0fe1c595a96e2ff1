// ProgressBar (kind "progress"): a value 0..1 drawn as a back picture, a
// middle picture cut to the filled part (left to right or bottom to top) and
// a front picture. A new target is approached at a fixed rate, with an
// optional repeating sound and particles; reaching a full bar from below
// calls got_max_call_back.
#pragma once

#include <memory>
#include <string>

#include "controls/acontrol.h"
#include "hgeparticle.h"
#include "hgesprite.h"

class ProgressBar : public AControl {
 public:
  enum State { kIdle = 0, kAnimating = 1 };
  enum FillType { kLeftToRight = 0, kBottomToTop = 1 };

  // x, y, w, h as for AControl; the sprites are copied (each may be null).
  ProgressBar(const std::string& id, int guiId, float x, float y, float w, float h,
              const hgeSprite* back = nullptr, const hgeSprite* middle = nullptr,
              const hgeSprite* front = nullptr);
  ~ProgressBar() override;

  void Render() override;
  // Runs only while the game clock runs.
  void Update(float dt) override;
  void LoadFromLuaTableSpecial(lua_State* L, const std::string& screenId) override;
  void DumpSpecial(std::string& out) const override;
  // "ss>f": animated towards the result on the owner screen, set at once
  // elsewhere.
  void OnEvent(const Event& event) override;

  // Clamped to 0..1; shown at once.
  void SetValue(float value);
  // Clamped to 0..1; the bar moves towards it. A target equal to the shown
  // value leaves the bar idle.
  void SetTargetValue(float value);
  float GetValue() const { return m_current; }
  float GetTargetValue() const { return m_target; }
  State GetState() const { return m_state; }
  int GetTimeToFill() const { return m_timeToFill; }

 private:
  // The middle of the fill edge.
  void EdgePoint(float* x, float* y) const;
  void RenderMiddle(const hgeRect& offset);

  State m_state = kIdle;
  float m_current = 0.0f;
  float m_target = 0.0f;
  std::unique_ptr<hgeSprite> m_back;
  std::unique_ptr<hgeSprite> m_middle;
  std::unique_ptr<hgeSprite> m_front;
  std::unique_ptr<hgeParticleSystem> m_edgeParticles;
  std::unique_ptr<hgeParticleSystem> m_changeParticles;
  std::string m_changeSound;
  float m_soundTimer = 0.0f;
  LuaHandler m_gotMax;
  int m_timeToFill = 1000;
  FillType m_fillType = kLeftToRight;
};
