// An object of a location that answers a click with a sound and an event and
// is then saved as found; while the mouse is over it a looping effect plays
// on it.
#pragma once

#include <lua.hpp>
#include <string>

#include "hge_engine_ref.h"
#include "items/item.h"
#include "particles/magic/magic_particles.h"

class CasualItem : public ItemEntity {
 public:
  enum : int { kShown = 0, kClicked = 4, kFound = 5 };

  // Class-wide settings ("casual_common_data").
  struct CommonData {
    std::string onOverEffect;
    std::string clickEffect;
    std::string clickEventName;
    // Seconds; read for the scripts' sake, not used.
    float appearTime = 1.0f;
    float disappearTime = 1.0f;
    float visibleTime = 1.0f;
    float hideTime = 1.0f;
  };

  CasualItem();

  // Reads "casual_common_data" on top of the stack (kept).
  static void LoadCommonData(lua_State* L);
  static const CommonData& GetCommonData();
  static void ResetCommonData();

  // The entity keys; creates the over-effect at the picture's centre.
  void LoadFromLuaTable(lua_State* L, const std::string& screenId);
  bool IsMouseOver() const { return m_mouseOver; }
  const MagicParticles& GetOverEffect() const { return m_overEffect; }

  bool Update(float dt) override;
  void Render() override;
  bool OnClick(float x, float y, int key) override;

 private:
  bool m_mouseOver = true;
  MagicParticles m_overEffect;
  hgeEngineRef m_engine;
};
