/*
 * A bandit item that waits, fades in, stays visible, leaves and can be shot with a click. The
 * class-wide settings (gun animations, effect names, timings) live in one ClassSettings, and each
 * bandit keeps those in force when it was built. Update drives the timeline and, while the bandit
 * shows, Hover, which plays the aim animation and hides the cursor. OnClick moves a showing bandit
 * to kShot, whose animation RunShot plays out before kIdle. m_cursorTaken records that this bandit
 * hid the cursor, so the bandit that hid it is the one that shows it again.
 */
#include "items/bandit.h"

#include <algorithm>
#include <cstdint>
#include <utility>

#include "core/debug.h"
#include "core/pixel_hit_test.h"
#include "core/program_services.h"
#include "framework/developer_mode.h"
#include "hge_engine_ref.h"
#include "items/class_settings.h"
#include "items/interactive_item.h"
#include "items/item_signals.h"
#include "items/location_services.h"
#include "items/white_at_alpha.h"
#include "lua/lua_resource_lookup.h"
#include "lua/lua_stack_guard.h"
#include "lua/lua_table_readers.h"
#include "managers/cursor_manager.h"

namespace {
const char* const kBanditFile = "src\\items\\bandit";
const char* const kHintEvent = "LOCATION_HINT_FULL";

ClassSettings<Bandit::CommonData>& BanditSettings() {
  static ClassSettings<Bandit::CommonData> settings;
  return settings;
}

// No cursor manager installed counts as a cursor not hidden.
bool IsCursorHidden() {
  const CursorManager* cursors = GetProgramServices().cursors;
  return cursors && cursors->IsHidden();
}

void HideCursor(bool hidden, bool resync) {
  if (CursorManager* cursors = GetProgramServices().cursors) cursors->Hide(hidden, resync);
}

// Throws with the missing-resource text when the key gives no animation; otherwise the copy is the
// caller's alone.
std::shared_ptr<hgeAnimation> CopyAnimation(lua_State* L, const char* key, const char* error) {
  const std::shared_ptr<hgeAnimation> shared = lua_get_anim(L, key);
  if (!shared) throw crush_exception(kBanditFile, __LINE__, lua_resource_missing_text(error));
  return std::make_shared<hgeAnimation>(*shared);
}
}  // namespace

Bandit::Bandit(bool withEffects, bool withEvents)
    : m_common(GetCommonData()), m_withEffects(withEffects), m_withEvents(withEvents) {}

Bandit::~Bandit() = default;

void Bandit::LoadCommonData(lua_State* L) {
  // Restores the Lua stack top on every way out, a throw included.
  const LuaStackTopGuard guard(L);
  const CommonData& start = BanditSettings().Start();
  CommonData data;
  // The gun animations belong to a location's resource set, which goes with
  // the location; the class keeps its own copies.
  data.gunLoadAnim = CopyAnimation(
      L, "gun_load_anim", "Can't load 'gun_load_anim' for Bandits. Look at bandit_common_data.");
  data.gunShootAnim = CopyAnimation(
      L, "gun_shoot_anim", "Can't load 'gun_shoot_anim' for Bandits. Look at bandit_common_data.");
  data.particleSystem = lua_get_string(L, "particle_system", "");
  data.killEvent = lua_get_string(L, "fire_event_on_bandit_kill", "");
  data.hintParticle = lua_get_string(L, "hint_particle", "");
  data.hintOffset = lua_get_number_field(L, "hint_offset", 0.0f);
  data.loadEffect = lua_get_string(L, "load_effect", "");
  data.clickEffect = lua_get_string(L, "click_effect", "");
  data.appearEffect = lua_get_string(L, "appear_effect", "");
  data.fieldOffset = lua_get_vector(L, "field_offset", hgeVector(0.0f, 0.0f));
  data.missEffect = lua_get_string(L, "miss_effect", "");
  data.waitTime = lua_get_vector(L, "wait_time", start.waitTime);
  data.appearTime = lua_get_number_field(L, "appear_time", start.appearTime);
  data.visibleTime = lua_get_vector(L, "visible_time", start.visibleTime);
  // Put in force only at the end: a throw above leaves the settings in force as they were. Missing
  // timing keys fall back to the start values, the other keys to empty or zero.
  BanditSettings().PutInForce(std::move(data));
}

std::shared_ptr<const Bandit::CommonData> Bandit::GetCommonData() {
  return BanditSettings().InForce();
}

void Bandit::PutAppearEffectInForce(const std::string& effect) {
  // Built from the start values, not those in force: every loaded setting but the appear effect
  // goes back to its start value.
  CommonData data = BanditSettings().Start();
  data.appearEffect = effect;
  BanditSettings().PutInForce(std::move(data));
}

void Bandit::ResetCommonData() { BanditSettings().Reset(); }

// A point at or past either edge moves inward by kHintShift, then rises by hintOffset: with
// hintOffset 20, a click at y 300 gives 280.
hgeVector Bandit::ClampHintPoint(float x, float y) const {
  if (x <= kHintLeftEdge)
    x += kHintShift;
  else if (x >= kHintRightEdge)
    x -= kHintShift;
  return hgeVector(x, y - m_common->hintOffset);
}

void Bandit::LoadFromLuaTable(lua_State* L, const std::string& screenId) {
  Entity::LoadFromLuaTable(L, screenId);
  std::unique_ptr<hgeSprite> highlight = lua_copy_sprite(L, "highlight");
  if (!highlight)
    throw crush_exception(kBanditFile, __LINE__,
                          lua_resource_missing_text("Can't load highlight sprite for Bandit with "
                                                    "id '" + GetId() + "' on location :" +
                                                    screenId + "."));
  // Replaced only after the check, so a throw keeps the old sprite.
  m_highlight = std::move(highlight);
  m_keptHighlight.Forget();
  m_highlightPos = lua_get_vector(L, "highlight_pos", hgeVector(0.0f, 0.0f));
  m_isCitizen = lua_get_bool_field(L, "is_citizen", false);
}

// Only kIdle, kWaiting and kVisible do more than store the state.
void Bandit::SetState(int state) {
  m_state = state;
  if (state == kIdle) {
    m_timer = 0.0f;
    m_mouseInside = false;
    // With an item held by the mouse the cursor is not shown again, though the bandit no longer
    // counts it as taken.
    if (m_cursorTaken && !InteractiveItem::IsAnyAttachedToMouse() && m_withEffects)
      HideCursor(false, false);
    m_cursorTaken = false;
  } else if (state == kWaiting) {
    // A waiting bandit is drawn at alpha 0, highlight included.
    SetColors(0.0f);
  } else if (state == kVisible) {
    SetColors(1.0f);
  }
}

void Bandit::SetColors(float alpha) {
  SetColor(WhiteAtAlpha(alpha));
  if (m_highlight) m_highlight->SetColor(WhiteAtAlpha(alpha));
}

hgeVector Bandit::HighlightPoint() const { return GetPosition() + m_highlightPos; }

// Falls back to an engine reference when the bandit was built without one.
hgeVector Bandit::MousePosition() const {
  hgeVector mouse(0.0f, 0.0f);
  if (m_engine) {
    m_engine->Input_GetMousePos(&mouse.x, &mouse.y);
  } else {
    // Built before the engine was there.
    hgeEngineRef engine;
    engine->Input_GetMousePos(&mouse.x, &mouse.y);
  }
  return mouse;
}

bool Bandit::IsMouseOver() const {
  const hgeVector mouse = MousePosition();
  // HitTest is not const; the cast lets this const method use it.
  return const_cast<Bandit*>(this)->HitTest(mouse.x, mouse.y);
}

bool Bandit::HitTest(float x, float y) {
  if (!m_highlight) return false;
  const hgeVector at = HighlightPoint();
  return TestPointOnSpriteXY(x, y, m_highlight.get(), &at, GetScaleX(), GetScaleY(),
                             GetRotation());
}

bool Bandit::HitTestPixel(float x, float y) {
  // Only a fully opaque highlight (alpha byte 0xFF) can be hit, so a bandit fading in or out never
  // is.
  if (!m_highlight || (m_highlight->GetColor() >> 24) != 0xFFu) return false;
  const hgeVector at = HighlightPoint();
  return TestPointOnSprite(x, y, m_highlight.get(), &at, GetScaleX(), GetRotation());
}

void Bandit::GiveCursorBack(bool resync) {
  if (m_cursorTaken) HideCursor(false, resync);
  m_cursorTaken = false;
}

void Bandit::TakeCursor() {
  if (m_withEffects && !m_cursorTaken) HideCursor(true, true);
  m_cursorTaken = true;
}

bool Bandit::Update(float dt) {
  // Times count from kWaiting: with wait 2, appear 0.5 and visible 3, the fade runs from 2 to 2.5
  // and the bandit leaves at 5.5. At timer 2.25 the alpha is 0.25 / 0.5 = 0.5. With appear 0 the
  // fade branch is never taken, so there is no division by zero.
  const float wait = m_waitTime;
  const float shown = wait + m_appearTime;
  const float leaves = shown + m_visibleTime;
  switch (m_state) {
    case kWaiting:
      Entity::Update(dt);
      m_timer += dt;
      // Set directly, not through SetState: the colours stay at alpha 0 until the fade sets them.
      if (m_timer >= wait) m_state = kFadingIn;
      break;
    case kFadingIn:
      Entity::Update(dt);
      m_timer += dt;
      if (m_timer < shown) {
        SetColors((m_timer - wait) / m_appearTime);
      } else {
        SetColors(1.0f);
        PlayItemSound(m_common->appearEffect);
        m_state = kVisible;
      }
      break;
    case kVisible:
      Entity::Update(dt);
      m_timer += dt;
      // m_stayVisible holds the bandit in kVisible past its time.
      if (m_timer >= leaves && !m_stayVisible) SetState(kLeaving);
      break;
    case kLeaving:
      // A leaving bandit's entity is no longer updated, only its timer.
      m_timer += dt;
      if (m_timer >= leaves + m_leaveTime) SetState(kIdle);
      break;
    case kShot:
      RunShot(dt);
      break;
    default:
      break;
  }
  // Runs after the state step, so a bandit that has just gone idle or been shot is not hovered
  // this frame.
  if ((m_state == kFadingIn || m_state == kVisible || m_state == kLeaving) &&
      !InteractiveItem::IsAnyAttachedToMouse())
    Hover(dt);
  return false;
}

void Bandit::RunShot(float dt) {
  // Moving off the bandit, or a dialog opening, ends the shot early and shows the cursor again.
  if (!IsMouseOver() || IsDialogOnCurrentScreen()) {
    if (m_withEffects) HideCursor(false, true);
    m_cursorTaken = false;
    SetState(kIdle);
    return;
  }
  TakeCursor();
  hgeAnimation* shot = m_common->gunShootAnim.get();
  // Without the shot animation there is nothing to wait for.
  if (!m_withEffects || !shot) {
    SetState(kIdle);
    return;
  }
  shot->Update(dt);
  if (!shot->IsPlaying()) {
    HideCursor(false, true);
    m_cursorTaken = false;
    SetState(kIdle);
  }
}

// On entry the aim animation starts and the load sound plays once; on leaving, the aim goes back
// to frame 0 and the cursor is given back. A leaving bandit neither starts nor rewinds the aim.
void Bandit::Hover(float dt) {
  hgeAnimation* aim = m_common->gunLoadAnim.get();
  const bool over = IsMouseOver() && !IsDialogOnCurrentScreen();
  if (!over) {
    m_mouseInside = false;
    if (m_withEffects && aim && m_state != kLeaving) {
      aim->Stop();
      aim->SetFrame(0);
    }
    GiveCursorBack(true);
  } else {
    if (!m_mouseInside) {
      m_mouseInside = true;
      if (m_withEffects && m_state != kLeaving) {
        if (aim) aim->Play();
        PlayItemSound(m_common->loadEffect);
      }
    }
    TakeCursor();
    // Something else may have shown the cursor meanwhile.
    if (GetProgramServices().cursors && !IsCursorHidden()) HideCursor(true, true);
  }
  if (m_withEffects) {
    if (aim) aim->Update(dt);
    // The shot animation is advanced here too, so it keeps running while the bandit is hovered.
    if (hgeAnimation* shot = m_common->gunShootAnim.get()) shot->Update(dt);
  }
}

void Bandit::Render() {
  const hgeVector at = HighlightPoint();
  // Developer mode draws the highlight and the entity whatever the state.
  if (IsDeveloperMode()) {
    if (m_highlight)
      m_keptHighlight.RenderEx(*m_highlight, at.x, at.y, GetRotation(), GetScaleX(), GetScaleY());
    Entity::Render();
    return;
  }
  const hgeVector mouse = MousePosition();
  // A shot bandit draws only the gun animation at the mouse.
  if (m_state == kShot) {
    hgeAnimation* shot = m_common->gunShootAnim.get();
    if (m_withEffects && shot) shot->Render(mouse.x, mouse.y);
    return;
  }
  if (m_state != kFadingIn && m_state != kVisible && m_state != kLeaving) return;
  const bool over = HitTest(mouse.x, mouse.y);
  const bool highlighted =
      over && !InteractiveItem::IsAnyAttachedToMouse() && !IsDialogOnCurrentScreen();
  if (highlighted && m_state != kLeaving && m_highlight)
    m_keptHighlight.RenderEx(*m_highlight, at.x, at.y, GetRotation(), GetScaleX(), GetScaleY());
  // A leaving bandit is no longer drawn; only the aim animation over it still is.
  if (m_state != kLeaving) Entity::Render();
  hgeAnimation* aim = m_common->gunLoadAnim.get();
  if (over && m_withEffects && aim) aim->Render(mouse.x, mouse.y);
}

// True only for a hit on a fading-in or visible bandit. A click on a leaving one plays the miss
// and shoots, but fires no events and returns false. Nothing is shot while an item is held by the
// mouse.
bool Bandit::OnClick(float x, float y, int) {
  if (InteractiveItem::IsAnyAttachedToMouse()) return false;
  const CommonData& data = *m_common;
  if (m_state == kFadingIn || m_state == kVisible) {
    if (!IsMouseOver()) return false;
    // A hit ends any hold that kept the bandit visible.
    m_stayVisible = false;
    if (m_withEffects) {
      if (data.gunShootAnim) data.gunShootAnim->Play();
      PlayItemSound(data.clickEffect);
    }
    if (m_withEvents) {
      FireItemEvent(data.killEvent, "", this);
      FireItemEvent(kHintEvent, "", this);
    }
    if (m_withEffects) {
      StartItemEffect(data.particleSystem, x, y);
      const hgeVector hint = ClampHintPoint(x, y);
      StartItemEffect(data.hintParticle, hint.x, hint.y);
    }
    SetState(kShot);
    return true;
  }
  if (m_state == kLeaving) {
    if (!IsMouseOver()) return false;
    if (m_withEffects) {
      if (data.gunShootAnim) data.gunShootAnim->Play();
      PlayItemSound(data.missEffect);
    }
    // Started whether or not effects are on, unlike the hit's particles.
    StartItemEffect(data.particleSystem, x, y);
    SetState(kShot);
    return false;
  }
  return false;
}
