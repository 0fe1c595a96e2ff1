/*
 * A bar drawn from back, middle and front sprites. The middle is cut to a fill fraction between 0
 * and 1. SetValue jumps to a value. SetTargetValue leaves the bar animating, and Update then moves
 * the shown value towards the target at a rate set by time_to_fill. While it moves, Update plays
 * the change sound, moves the edge particles and, when a rise reaches 1, calls got_max_call_back.
 */
#include "controls/progress_bar.h"

#include <algorithm>
#include <cmath>
#include <sstream>

#include "core/program_services.h"
#include "framework/game_clock.h"
#include "lua/lua_table_readers.h"
#include "managers/audio_manager.h"

namespace {

// The bar keeps its own copy; a null sprite stays null.
std::unique_ptr<hgeSprite> CopyOfBarSprite(const hgeSprite* sprite) {
  return sprite ? std::make_unique<hgeSprite>(*sprite) : nullptr;
}

float Clamp01(float v) {
  // NaN reads as empty.
  if (!(v > 0.0f)) return 0.0f;
  return v > 1.0f ? 1.0f : v;
}

// A missing sprite draws nothing; the offset is added edge by edge.
void RenderStretched(hgeSprite* sprite, const hgeRect& r, const hgeRect& offset) {
  if (sprite)
    sprite->RenderStretch(r.x1 + offset.x1, r.y1 + offset.y1, r.x2 + offset.x2, r.y2 + offset.y2);
}

}  // namespace

ProgressBar::ProgressBar(const std::string& id, int guiId, float x, float y, float w, float h,
                         const hgeSprite* back, const hgeSprite* middle, const hgeSprite* front)
    : AControl(id, guiId, x, y, w, h, "progress"),
      m_back(CopyOfBarSprite(back)),
      m_middle(CopyOfBarSprite(middle)),
      m_front(CopyOfBarSprite(front)) {}

ProgressBar::~ProgressBar() = default;

void ProgressBar::LoadFromLuaTableSpecial(lua_State* L, const std::string& screenId) {
  AControl::LoadFromLuaTableSpecial(L, screenId);
  // A sprite the table names replaces the one given to the constructor; one it leaves out keeps
  // it.
  if (std::unique_ptr<hgeSprite> back = lua_copy_sprite(L, "back_sprite")) m_back = std::move(back);
  if (std::unique_ptr<hgeSprite> middle = lua_copy_sprite(L, "middle_sprite"))
    m_middle = std::move(middle);
  if (std::unique_ptr<hgeSprite> front = lua_copy_sprite(L, "front_sprite"))
    m_front = std::move(front);
  m_timeToFill = lua_get_int_field(L, "time_to_fill", 1000);
  m_gotMax.LoadFromLua(L, "got_max_call_back", false, TableOwner());
  m_changeSound = lua_get_string(L, "on_change_value_snd", "");
  // Any fill_type other than "left_to_right" fills bottom to top.
  m_fillType =
      lua_get_string(L, "fill_type", "left_to_right") == "left_to_right" ? kLeftToRight
                                                                          : kBottomToTop;
  // Each bar gets its own copy of the particle system.
  if (const std::shared_ptr<hgeParticleSystem> edge = lua_get_particle(L, "particles", nullptr))
    m_edgeParticles = std::make_unique<hgeParticleSystem>(*edge);
  if (const std::shared_ptr<hgeParticleSystem> change =
          lua_get_particle(L, "particles_anim", nullptr))
    m_changeParticles = std::make_unique<hgeParticleSystem>(*change);
  // The starting value shows at once, clamped, with no animation.
  SetValue(lua_get_number_field(L, "value", 0.0f));
}

void ProgressBar::DumpSpecial(std::string& out) const {
  std::ostringstream text;
  text << "time_to_fill = " << m_timeToFill << "\ngot_max_call_back = " << m_gotMax.ToString()
       << "\nvalue = " << m_target << "\nvalue current = " << m_current;
  out += text.str();
}

void ProgressBar::SetValue(float value) {
  // No particles, sound or callback: shown and target are equal and the bar is idle.
  m_current = m_target = Clamp01(value);
  m_state = kIdle;
}

// The fill edge along the width at the middle height, also for bottom-to-top bars; rect x 10 to
// 110 at 0.25 gives x 35.
void ProgressBar::EdgePoint(float* x, float* y) const {
  *x = rect.x1 + (rect.x2 - rect.x1) * m_current;
  *y = (rect.y1 + rect.y2) / 2.0f;
}

void ProgressBar::SetTargetValue(float value) {
  value = Clamp01(value);
  if (value == m_target) return;
  m_target = value;
  if (m_changeParticles) {
    float x = 0.0f, y = 0.0f;
    // The burst fires where the edge particles are, else at the computed edge truncated to whole
    // pixels.
    if (m_edgeParticles) {
      m_edgeParticles->GetPosition(&x, &y);
    } else {
      EdgePoint(&x, &y);
      x = std::trunc(x);
      y = std::trunc(y);
    }
    m_changeParticles->FireAt(x, y);
  }
  // Back at the shown value there is nothing to animate: staying "animating"
  // would repeat the change sound for ever.
  m_state = m_target == m_current ? kIdle : kAnimating;
}

void ProgressBar::Update(float dt) {
  // A stopped game clock freezes the bar, the base update included.
  if (!GameClock::IsRunning()) return;
  AControl::Update(dt);
  if (m_state == kIdle) {
    if (m_edgeParticles) m_edgeParticles->Update(dt);
    return;
  }
  // A fill time of zero or less fills at once.
  const bool instant = m_timeToFill <= 0;
  // With time_to_fill 500 and dt 0.02 the step is 0.04, so going from 0 to 1 takes 25 updates.
  const float step = instant ? 0.0f : 1000.0f / static_cast<float>(m_timeToFill) * dt;
  bool full = false;
  if (m_target > m_current) {
    m_current += step;
    if (instant || m_current >= m_target) {
      m_current = m_target;
      m_state = kIdle;
      // Only a rise that ends at 1 counts as full; a fall never calls back.
      full = m_current >= 1.0f;
    }
  } else if (m_target < m_current) {
    m_current -= step;
    if (instant || m_current <= m_target) {
      m_current = m_target;
      m_state = kIdle;
    }
  } else {
    m_state = kIdle;
  }
  if (!m_changeSound.empty()) {
    // Each time the timer runs out the sound plays again after its own length, so it repeats while
    // animating. It also plays on the update that finishes, and only when the owning screen is
    // current.
    if (m_soundTimer > 0.0f)
      m_soundTimer -= dt;
    else if (AudioManager* audio = GetProgramServices().audio; audio && IsOwnerScreenCurrent())
      m_soundTimer = audio->PlayEffectGetLength(m_changeSound);
  }
  if (m_edgeParticles) {
    m_edgeParticles->Update(dt);
    float x = 0.0f, y = 0.0f;
    EdgePoint(&x, &y);
    // The edge particles follow the fill edge as it moves.
    m_edgeParticles->MoveTo(x, y, false);
  }
  if (m_changeParticles) m_changeParticles->Update(dt);
  // The callback runs last, after the bar is idle, with the id and the value reached.
  if (full) m_gotMax.Call("sf", GetId(), static_cast<double>(m_current));
}

void ProgressBar::RenderMiddle(const hgeRect& offset) {
  // An empty bar draws no middle.
  if (!m_middle || m_current <= 0.0f) return;
  float tx = 0.0f, ty = 0.0f, tw = 0.0f, th = 0.0f;
  m_middle->GetTextureRect(&tx, &ty, &tw, &th);
  const float v = m_current;
  if (m_fillType == kLeftToRight) {
    // The left v share of the texture goes on the left v share of the width, so the picture is cut
    // rather than squashed; at 0.5 the left half of the picture fills the left half.
    hgeSprite part(m_middle->GetTexture(), tx, ty, tw * v, th);
    part.RenderStretch(rect.x1 + offset.x1, rect.y1 + offset.y1,
                       rect.x1 + (rect.x2 - rect.x1) * v + offset.x2, rect.y2 + offset.y2);
  } else {
    // The bottom v share of the texture goes on the lower v share of the height.
    hgeSprite part(m_middle->GetTexture(), tx, ty + th - th * v, tw, th * v);
    part.RenderStretch(rect.x1 + offset.x1, rect.y1 + (1.0f - v) * (rect.y2 - rect.y1) + offset.y1,
                       rect.x2 + offset.x2, rect.y2 + offset.y2);
  }
}

void ProgressBar::Render() {
  const hgeRect& offset = GetOffsetRect();
  RenderStretched(m_back.get(), rect, offset);
  RenderMiddle(offset);
  RenderStretched(m_front.get(), rect, offset);
  if (m_edgeParticles) m_edgeParticles->Render();
  // The change burst shows only while the bar animates.
  if (m_changeParticles && m_state == kAnimating) m_changeParticles->Render();
  AControl::Render();
}

void ProgressBar::OnEvent(const Event& event) {
  if (!AcceptEvent(event)) return;
  float value = 0.0f;
  if (!CallEventHandler(event, &value)) return;
  // On the current screen the bar animates to the value; elsewhere it jumps there.
  if (IsOwnerScreenCurrent())
    SetTargetValue(value);
  else
    SetValue(value);
}
