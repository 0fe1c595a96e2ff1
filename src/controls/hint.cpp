/*
 * Runs two fade state machines. After StartShow, a Hint waits one second while transparent, then
 * moves back on screen and fades in over half a second. StartHide fades it out, or cancels a wait
 * at once, and a finished fade-out moves it off screen. A HintEx reuses the dialog's states and
 * alpha step but is driven only by its show and hide events, and only while its owner screen is
 * current. The factory entries start each kind hidden; the Hint is hidden through the base hide,
 * since its own hide ignores the call.
 */
#include "controls/hint.h"

#include "controls/control_factory.h"
#include "controls/mirrored_back.h"
#include "core/debug.h"
#include "hgecolor.h"
#include "hgesprite.h"
#include "lua/lua_resource_lookup.h"
#include "lua/lua_table_readers.h"

namespace {

const char kHintFile[] = "src\\controls\\hint.cpp";
constexpr float kHintFadeTime = 0.5f;
constexpr float kShowDelay = 1.0f;

// Opaque white with the given alpha, used for each fade step.
std::uint32_t HintWhiteWithAlpha(float alpha) {
  return hgeColorRGB(1.0f, 1.0f, 1.0f, alpha).GetHWColor();
}

}  // namespace

// ---- Hint ----

Hint::Hint() : AControl("hint", 0, 0.0f, 0.0f, 256.0f, 256.0f, "hint") { SetVisibleFlag(false); }

Hint::~Hint() = default;

void Hint::LoadFromLuaTableSpecial(lua_State* L, const std::string& screenId) {
  AControl::LoadFromLuaTableSpecial(L, screenId);
  m_back = lua_copy_sprite(L, "back_sprite");
  // A hint without its back sprite fails to load and throws.
  if (!m_back)
    throw crush_exception(kHintFile, __LINE__,
                          lua_resource_missing_text("can't load 'back_sprite' for hint with id: " +
                                                    GetId() + " on screen: screenId" + screenId +
                                                    "\n"));
  m_onShowSnd = lua_get_string(L, "on_show_snd", "");
  m_onHideSnd = lua_get_string(L, "on_hide_snd", "");
}

void Hint::SetHide(bool) {}

void Hint::StartShow() {
  // Only from hidden: calls during a wait or a fade are ignored, so repeated mouse-overs do not
  // restart the delay.
  if (m_state != kHidden) return;
  m_delay = kShowDelay;
  m_state = kWaiting;
  SetVisibleFlag(true);
  SetColor(0x00FFFFFF);
  // Unhidden through the base control, because the hint's own hide ignores the call; the hint
  // stays fully transparent until the wait ends.
  AControl::SetHide(false);
}

void Hint::StartHide() {
  // A hidden hint stays so: a fade-out from nothing would be invisible, yet
  // refuse the next StartShow while it ran.
  if (m_state == kHidden) return;
  if (m_state == kWaiting) {
    // A hint that is still waiting was never faded in, so it goes straight back to hidden.
    AControl::SetHide(true);
    m_state = kHidden;
    m_delay = 0.0f;
    return;
  }
  SetVisibleFlag(true);
  // A fade-in cut short fades out from where it stood.
  if (m_timer <= 0.0f) m_timer = kHintFadeTime;
  m_state = kFadingOut;
}

void Hint::Reset() {
  // A screen entered again starts without the tooltips it was left with.
  if (m_state == kHidden) return;
  m_state = kHidden;
  m_timer = 0.0f;
  m_delay = 0.0f;
  SetVisibleFlag(false);
  MoveControlAway(this);
}

void Hint::Update(float dt) {
  AControl::Update(dt);
  // The base update runs every frame; the hint's own timers run only while it is visible and not
  // hidden.
  if (!bVisible || m_state == kHidden) return;
  switch (m_state) {
    case kFadingIn:
      m_timer -= dt;
      if (m_timer > 0.0f) {
        // With the half-second fade, alpha is 1 minus twice the time left: starting at 0.5 with a
        // 0.1 frame leaves 0.4, which gives alpha 0.2.
        SetColor(HintWhiteWithAlpha(1.0f - m_timer * 1000.0f / 500.0f));
      } else {
        m_state = kShown;
        m_timer = 0.0f;
        SetColor(0xFFFFFFFF);
      }
      break;
    case kFadingOut:
      m_timer -= dt;
      if (m_timer > 0.0f) {
        SetColor(HintWhiteWithAlpha(m_timer * 1000.0f / 500.0f));
      } else {
        m_state = kHidden;
        m_timer = 0.0f;
        SetVisibleFlag(false);
        // After the fade-out the hint is moved off screen, just as a reset does.
        MoveControlAway(this);
      }
      break;
    case kWaiting:
      m_delay -= dt;
      if (m_delay <= 0.0f) {
        // When the delay is over the hint returns on screen; a timer left over from an interrupted
        // fade is kept.
        MoveControlBack(this);
        if (m_timer <= 0.0f) m_timer = kHintFadeTime;
        SetColor(0x00FFFFFF);
        m_state = kFadingIn;
      }
      break;
    default:
      break;
  }
}

void Hint::Render() {
  if (!bVisible || m_state == kHidden) return;
  // The back is drawn first, so the children drawn by the base render lie on top of it.
  if (m_back) RenderMirroredBack(*m_back, rect, GetOffsetRect(), color);
  AControl::Render();
}

// ---- HintEx ----

HintEx::HintEx(const std::string& id, int guiId, float x, float y, float w, float h)
    : Dialog(id, guiId, x, y, w, h) {
  SetKind("hint_ex");
}

// Empty: a HintEx never shows a darkening button.
void HintEx::ShowSpecialButton(bool) {}

// The queue's show and hide map directly onto the dialog hide.
void HintEx::SetShown(bool shown) { SetHide(!shown); }

void HintEx::OnEvent(const Event& event) {
  // Events are ignored while another screen is current.
  if (!IsOwnerScreenCurrent()) return;
  const std::string& name = event.GetName();
  if (IsShowEvent(name)) {
    if (m_state == kVisible || m_state == kFadeToVisible) return;
    SetHide(false);
    if (m_timer <= 0.0f) m_timer = kHintFadeTime;
    m_state = kFadeToVisible;
    // A zero-length update applies the starting alpha in the same call; with a fresh 0.5 timer
    // that alpha is 0.
    Update(0.0f);
  } else if (IsHideEvent(name)) {
    // A sender whose name contains "now" hides the hint at once, even when it is already fading
    // out or hidden.
    const bool now = event.GetSender().find("now") != std::string::npos;
    if ((m_state == kFadeToInvisible || m_state == kHidden) && !now) return;
    if (m_timer <= 0.0f) m_timer = kHintFadeTime;
    m_state = kFadeToInvisible;
    if (now) {
      m_state = kHidden;
      m_timer = 0.0f;
      SetHide(true);
    }
  } else {
    // Every event listed for this hint must be one of its show or hide events; any other name
    // throws.
    throw crush_exception(kHintFile, __LINE__,
                          "unknown event name '" + name + "'. in hint_ex: " + GetId() +
                              " on event.");
  }
}

void HintEx::Update(float dt) {
  UpdateMouseOver();
  AControl::Update(dt);
  switch (m_state) {
    case kFadeToVisible:
      if (m_timer > 0.0f) {
        // Here alpha is applied before the timer drops, so each frame shows the value from before
        // its own step; the finishing frame sets opaque white.
        ApplyAlpha(1.0f - m_timer * 1000.0f / 500.0f);
        m_timer -= dt;
      } else {
        m_state = kVisible;
        m_timer = 0.0f;
        SetColor(0xFFFFFFFF);
      }
      break;
    case kFadeToInvisible:
      if (m_timer > 0.0f) {
        ApplyAlpha(m_timer * 1000.0f / 500.0f);
        m_timer -= dt;
      } else {
        m_state = kHidden;
        m_timer = 0.0f;
        SetHide(true);
      }
      break;
    default:
      break;
  }
}

// ---- factory ----

ControlFactoryEntry HintControlKind() {
  ControlFactoryEntry entry;
  entry.create = [](hgeGUI&) -> AControl* { return new Hint(); };
  entry.attachAsHint = true;
  // The hint's own hide does nothing: the base one hides it.
  entry.afterRegister = [](AControl& control, AScreen*) { control.AControl::SetHide(true); };
  return entry;
}

ControlFactoryEntry HintExControlKind() {
  ControlFactoryEntry entry;
  entry.create = [](hgeGUI&) -> AControl* {
    return new HintEx("", 0, 0.0f, 0.0f, 256.0f, 256.0f);
  };
  // Hidden once loaded and made transparent once registered, so the first show event fades in from
  // zero.
  entry.afterLoad = [](AControl& control) { control.SetHide(true); };
  entry.afterRegister = [](AControl& control, AScreen*) { control.SetColor(0x00FFFFFF); };
  return entry;
}
