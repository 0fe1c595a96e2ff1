// One animated mouse cursor: replayed on a left click (replay time -1) or
// after the mouse has rested for the replay time.
#pragma once

#include <memory>
#include <string>

#include "hge_engine_ref.h"
#include "hgevector.h"
#include "core/object.h"

class hgeAnimation;
struct lua_State;

namespace Helpers {

class Cursor : public Object {
 public:
  // The cursor keeps a share of the animation, whatever screen or resource
  // set let go of it; null throws crush_exception "anim is NULL.".
  Cursor(const std::string& name, std::shared_ptr<hgeAnimation> animation, float time);
  ~Cursor() override;

  void Update(float dt);
  void Render();

  hgeAnimation* GetAnimation() const { return m_animation.get(); }
  float GetTime() const { return m_time; }

 private:
  hgeEngineRef m_hge;
  std::shared_ptr<hgeAnimation> m_animation;
  float m_time;
  float m_restTime = 0.0f;
  hgeVector m_lastMouse;
  bool m_clickArmed = false;
};

}  // namespace Helpers

// Builds the "default" cursor from the table that the global Lua function
// "LoadSystemCursor" of "assets/data/scripts/system/sys_cursor.lua" returns.
std::shared_ptr<Helpers::Cursor> LoadDefaultCursor(lua_State* L);
