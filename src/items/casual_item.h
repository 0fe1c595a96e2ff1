// An object of a location that answers a click with a sound and an event and
// is then saved as found; while the mouse is over it a looping effect plays
// on it.
#pragma once

#include <lua.hpp>
#include <memory>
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

  // With the settings in force.
  CasualItem();

  // Reads "casual_common_data" on top of the stack (kept) and puts it in
  // force.
  static void LoadCommonData(lua_State* L);
  static std::shared_ptr<const CommonData> GetCommonData();
  // Puts the program start values in force.
  static void ResetCommonData();

  // The class-wide settings the item was built with.
  const CommonData& Common() const { return *m_common; }

  // The entity keys; creates the over-effect at the picture's centre.
  void LoadFromLuaTable(lua_State* L, const std::string& screenId);
  bool IsMouseOver() const { return m_mouseOver; }
  const MagicParticles& GetOverEffect() const { return m_overEffect; }

  bool Update(float dt) override;
  void Render() override;
  bool OnClick(float x, float y, int key) override;

 private:
  std::shared_ptr<const CommonData> m_common;
  bool m_mouseOver = true;
  MagicParticles m_overEffect;
  hgeEngineRef m_engine;
};
