/*
 * Plays and draws one animated cursor. Update replays the animation after a click when the replay
 * time is -1, and otherwise after the mouse has rested that long. Render draws it at the mouse.
 */
#include "managers/cursor.h"

#include "core/debug.h"
#include "hgeanim.h"
#include "managers/cursor_manager_file.h"

namespace Helpers {

Cursor::Cursor(const std::string& name, std::shared_ptr<hgeAnimation> animation, float time)
    : Object(name), m_animation(std::move(animation)), m_time(time) {
  if (!m_animation) throw crush_exception(kCursorManagerFile, __LINE__, "anim is NULL.");
  // In click mode the animation waits for the first click instead of playing at once.
  if (m_time != -1.0f) m_animation->Play();
  m_hge->Input_GetMousePos(&m_lastMouse.x, &m_lastMouse.y);
}

Cursor::~Cursor() = default;

void Cursor::Update(float dt) {
  if (m_time == -1.0f) {
    const bool pressed = m_hge->Input_KeyDown(1);
    const bool released = m_hge->Input_KeyUp(1);
    // Release is checked before press, so a release replays the animation only after a press seen
    // in an earlier update.
    if (released && m_clickArmed) {
      m_animation->SetFrame(0);
      m_animation->Play();
      m_clickArmed = false;
    }
    if (pressed) m_clickArmed = true;
  } else {
    hgeVector mouse;
    m_hge->Input_GetMousePos(&mouse.x, &mouse.y);
    if (mouse.x == m_lastMouse.x && mouse.y == m_lastMouse.y) {
      m_restTime += dt;
      // With time 2 and dt 0.5, the fourth still update replays the animation.
      if (m_restTime >= m_time) {
        m_animation->Play();
        m_restTime = 0.0f;
      }
    } else {
      m_restTime = 0.0f;
      m_lastMouse = mouse;
    }
  }
  m_animation->Update(dt);
}

void Cursor::Render() {
  if (!m_hge->Input_IsMouseOver()) return;
  float x = 0.0f, y = 0.0f;
  m_hge->Input_GetMousePos(&x, &y);
  m_animation->Render(x, y);
}

}  // namespace Helpers
