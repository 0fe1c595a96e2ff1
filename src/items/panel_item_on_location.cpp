/*
 * Reads the shared settings of a twin kind from Lua and runs a twin through its states. In
 * kWaiting it is hidden and not hit-testable until the location's activation click. In kFlying it
 * moves toward its linked entry while particles follow its centre. In kLanded the entry has been
 * filled and the finish event fired, and the twin waits for the landing burst to fade; in kDone
 * the location has been told. Subclasses supply where the entry is, what arrival records and how
 * the location is told, through FindTarget, Arrive and NotifyDone.
 */
#include "items/panel_item_on_location.h"

#include <cmath>
#include <utility>

#include "core/debug.h"
#include "core/math_2d.h"
#include "items/flight.h"
#include "items/item_signals.h"
#include "lua/lua_stack_guard.h"
#include "lua/lua_table_readers.h"

namespace {
// Matches the header's default. It also replaces item_moving_speed when that is zero, negative or
// NaN.
const float kDefaultMovingSpeed = 400.0f;
}

const hgeVector PanelItemOnLocation::kPanelDirection(800.0f, 300.0f);

PanelTwinCommonData ReadPanelTwinCommonData(lua_State* L, const char* sourceFile,
                                            const char* missingParticles) {
  const LuaStackTopGuard guard(L);
  PanelTwinCommonData data;
  data.particleSystem = lua_get_string(L, "particle_system", "");
  // Only the particle system is required; the other keys may stay empty.
  if (data.particleSystem.empty()) throw crush_exception(sourceFile, __LINE__, missingParticles);
  data.clickEffect = lua_get_string(L, "click_effect", "");
  data.finishMovingEffect = lua_get_string(L, "finish_moving_effect", "");
  data.itemMovingSpeed = lua_get_number_field(L, "item_moving_speed", kDefaultMovingSpeed);
  // A speed of zero or less would never arrive.
  if (!(data.itemMovingSpeed > 0.0f)) data.itemMovingSpeed = kDefaultMovingSpeed;
  data.finishMovingEventName = lua_get_string(L, "finish_moving_event_name", "");
  return data;
}

PanelItemOnLocation::PanelItemOnLocation(const char* sourceFile, const char* kindName,
                                         std::shared_ptr<const PanelTwinCommonData> common,
                                         const std::string& id, const std::string& linkedId,
                                         const hgeVector& position,
                                         std::shared_ptr<hgeSprite> fullSprite,
                                         const hgeSprite* cutSprite, float startScale, float endScale,
                                         float rotation, int layer)
    : m_common(std::move(common)),
      m_linkedId(linkedId),
      m_fullSprite(std::move(fullSprite)),
      m_startScale(startScale),
      m_endScale(endScale),
      m_rotation(rotation),
      m_startPosition(position) {
  // It would fly as nothing and land an entry nobody saw it collect.
  if (!m_fullSprite)
    throw crush_exception(sourceFile, __LINE__,
                          std::string("no full_sprite in ") + kindName + ": " + id);
  SetId(id);
  // A cut sprite is shown as given while waiting. The full sprite, with its rotation and start
  // scale, takes over only on activation.
  if (cutSprite) {
    SetSprite(cutSprite);
  } else {
    SetSprite(m_fullSprite.get());
    SetRotation(rotation);
    SetScale(startScale);
  }
  SetPosition(position.x, position.y);
  SetLayer(layer);
}

bool PanelItemOnLocation::HitTest(float x, float y) {
  // A waiting twin is not drawn, so it must not catch the mouse either.
  if (m_state == kWaiting) return false;
  return Entity::HitTest(x, y);
}

bool PanelItemOnLocation::OnClick(float x, float y, int key) {
  // Only the location's activation call; real clicks never reach it.
  if (m_state != kWaiting || !key || x != -1.0f || y != -1.0f) return false;
  const PanelTwinCommonData& data = *m_common;
  PlayItemSound(data.clickEffect);
  // The flight time is fixed at activation from the distance to kPanelDirection, not to the entry,
  // so where the entry is does not change the duration. Example: 400 px at 400 px/s is 1 s.
  m_flightTime = Distance(kPanelDirection, m_startPosition) / data.itemMovingSpeed;
  m_elapsed = 0.0f;
  SetSprite(m_fullSprite.get());
  SetPosition(m_startPosition.x, m_startPosition.y);
  SetLayer(kFlightLayer);
  SetScale(m_startScale);
  m_state = kFlying;
  // The particles start at the twin's place; Update then moves them with the picture.
  m_particles = CreateItemEffect(data.particleSystem, m_startPosition.x, m_startPosition.y, false);
  return true;
}

bool PanelItemOnLocation::Update(float dt) {
  Entity::Update(dt);
  // Unlike a slot item's flight: toward a moving entry, turning and scaling on the way.
  if (m_state == kFlying) {
    m_elapsed += dt;
    if (m_elapsed < m_flightTime) {
      const float k = m_elapsed / m_flightTime;
      hgeVector target = kPanelDirection;
      hgeVector size(0.0f, 0.0f);
      // The target is looked up every frame, so a moving entry is followed; without an entry the
      // target stays kPanelDirection. The shift is half the entry size times (1 - end scale), for
      // example (16, 16) for a 64×64 entry at end scale 0.5.
      if (FindTarget(&target, &size)) target = target + size * (0.5f * (1.0f - m_endScale));
      const hgeVector at = FlightPoint(m_startPosition, target, k);
      // Rotation unwinds from the placed angle to 0, and the scale goes linearly from start to
      // end.
      const float rotation = m_rotation * (1.0f - k);
      const float scale = m_startScale + (m_endScale - m_startScale) * k;
      SetPosition(at.x, at.y);
      SetRotation(rotation);
      SetScale(scale);
      if (m_particles.IsInitialized()) {
        // The centre of the picture as the engine draws it about its hot spot.
        const hgeVector hot = GetHotSpot();
        const hgeVector half(m_fullSprite->GetWidth() / 2.0f - hot.x,
                             m_fullSprite->GetHeight() / 2.0f - hot.y);
        const hgeVector offset = half * scale;
        // Rotating the hot-spot-to-centre offset by the picture's angle keeps the particles on the
        // drawn centre at any rotation.
        const float c = std::cos(rotation);
        const float s = std::sin(rotation);
        m_particles.SetPosition(at.x + offset.x * c - offset.y * s,
                                at.y + offset.x * s + offset.y * c);
        m_particles.Update(dt);
      }
    } else {
      Land();
    }
  } else if (m_state == kLanded && FadeLandingBurst(&m_particles, dt)) {
    Finish();
  }
  // Returns false in every state.
  return false;
}

// Unlike a slot item, the entry is filled before the finish event fires.
void PanelItemOnLocation::Land() {
  // Emission stops, but the system stays in use until FadeLandingBurst reports it over during
  // kLanded.
  if (m_particles.IsInitialized()) m_particles.StopEmission();
  SetNoneStrategy();
  PlayItemSound(m_common->finishMovingEffect);
  Arrive();
  m_state = kLanded;
  FireItemEvent(m_common->finishMovingEventName, GetId());
}

void PanelItemOnLocation::Finish() {
  m_state = kDone;
  NotifyDone();
}

void PanelItemOnLocation::Render() {
  // Nothing is drawn while waiting, particles included. When drawn, the particles go under the
  // picture.
  if (m_state == kWaiting) return;
  if (m_particles.IsInitialized()) m_particles.Render();
  Entity::Render();
}
