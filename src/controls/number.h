// Number (kind "number"): an integer that counts towards each new value
// instead of jumping: at base_speed units a second, faster when that would
// take longer than max_time. Entering or leaving the screen shows the target
// at once.
#pragma once

#include <memory>
#include <string>

#include "controls/acontrol.h"

class Number : public AControlWithShadow {
 public:
  enum State { kStill = 0, kCounting = 1 };

  Number(const std::string& id, int guiId, float x, float y, float w, float h,
         std::shared_ptr<hgeFont> font = nullptr);

  void Render() override;
  void Update(float dt) override;
  void Enter() override;
  void Leave() override;
  void LoadFromLuaTableSpecial(lua_State* L, const std::string& screenId) override;
  void DumpSpecial(std::string& out) const override;
  // "ss>f"; the handler always runs (check_location decides only whether
  // its value is shown at once).
  void OnEvent(const Event& event) override;

  void SetValue(float value, bool immediately);
  // The value counted to.
  float GetValue() const { return m_target; }
  float GetShownValue() const { return m_shown; }
  State GetState() const { return m_state; }
  float GetSpeed() const { return m_speed; }
  float GetDuration() const { return m_duration; }
  // The shown value as drawn: truncated, within the range of long.
  std::string GetText() const;

 private:
  State m_state = kStill;
  float m_shown = 0.0f;
  float m_start = 0.0f;
  float m_target = 0.0f;
  float m_maxTime = 3.0f;
  float m_duration = 0.0f;
  float m_elapsed = 0.0f;
  float m_baseSpeed = 25.0f;
  float m_speed = 0.0f;
  std::shared_ptr<hgeFont> m_font;
  int m_alignVert = 8;
  int m_alignHorz = 1;
};
