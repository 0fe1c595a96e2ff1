/*
 * A clickable picture control with one sprite per state plus an optional hit-shape sprite, and
 * centred text. m_state moves between normal, over, pressed, disabled and hidden on mouse input,
 * SetState and on_event results, and Render picks the sprite from it. Mouse callbacks pass the id
 * to optional Lua handlers, and the button buttons report a click only on the edge chosen by
 * interact_on_up or interact_on_down. TransformButton draws and hit-tests the same button rotated
 * and scaled around a pivot.
 */
#include "controls/button.h"

#include "controls/ihint.h"
#include "controls/stretched_picture.h"
#include "core/common.h"
#include "core/debug.h"
#include "core/math_2d.h"
#include "core/program_services.h"
#include "float_to_int.h"
#include "hgefont.h"
#include "hgesprite.h"
#include "lua/lua_table_readers.h"
#include "managers/audio_manager.h"

namespace Controls {

namespace {

// The file name given to every crush_exception thrown here.
const char* const kButtonFile = "src\\controls\\button.cpp";

// A null sprite stays null; otherwise the button owns its own copy, whatever happens to the
// caller's sprite.
std::unique_ptr<hgeSprite> CopyOf(const hgeSprite* sprite) {
  return sprite ? std::make_unique<hgeSprite>(*sprite) : nullptr;
}

}  // namespace

// Delegates to the kind constructor first so that the flags are set, then copies each sprite,
// leaving the caller's sprites with the caller.
Button::Button(const std::string& id, int guiId, float x, float y, float w, float h,
               const ButtonSprites& sprites, std::shared_ptr<hgeFont> font,
               const std::string& text)
    : Button(id, guiId, x, y, w, h, "button") {
  m_up = CopyOf(sprites.up);
  m_over = CopyOf(sprites.over);
  m_down = CopyOf(sprites.down);
  m_disable = CopyOf(sprites.disable);
  m_hit = CopyOf(sprites.hit);
  m_font = std::move(font);
  m_text = text;
}

// Buttons start static and enabled, and the saved enabled flag matches the live one.
Button::Button(const std::string& id, int guiId, float x, float y, float w, float h,
               const std::string& kind)
    : AControlWithShadow(id, guiId, x, y, w, h, kind) {
  bStatic = true;
  SetEnabledFlag(true);
  SetSavedEnabled(true);
}

Button::~Button() { FreeSprites(); }

void Button::FreeSprites() {
  // New pictures may take the old ones' places in memory.
  m_kept.Forget();
  for (std::unique_ptr<hgeSprite>* sprite : {&m_up, &m_over, &m_down, &m_disable, &m_hit})
    sprite->reset();
}

// kHidden or any unknown state yields no sprite.
hgeSprite* Button::PictureOfState() const {
  switch (m_state) {
    case kNormal: return m_up.get();
    case kOver: return m_over.get();
    case kPressed: return m_down.get();
    case kDisabled: return m_disable.get();
    default: return nullptr;
  }
}

void Button::Render() {
  // A hidden button draws nothing of its own: no entities, no hint.
  if (m_state == kHidden || !bVisible) return;
  const hgeRect& offset = GetOffsetRect();
  RenderStretchedPicture(PictureOfState(), color, rect, offset, m_kept);
  // The text box spans the whole rect and is shifted by the draw offset and text_offset; for
  // example, rect.x1 100, offset 10 and text_offset 5 give a box starting at x 115.
  if (!m_text.empty() && m_font)
    RenderTextBox(m_font.get(), rect.x1 + offset.x1 + m_textOffset.x,
                  rect.y1 + offset.y1 + m_textOffset.y, rect.x2 - rect.x1, rect.y2 - rect.y1,
                  HGETEXT_CENTER | HGETEXT_MIDDLE, m_text);
  // The base is called last, so entities, the hint and effects are drawn over the picture and
  // text.
  AControl::Render();
}

// Only the state fields change; the visible and enabled flags stay as they are.
void Button::Reset() {
  m_state = kNormal;
  m_previousState = kNormal;
}

void Button::Focus(bool focused) {
  // Focus is ignored while the button cannot react, so it never revives a disabled or hidden
  // button.
  if (m_state == kDisabled || m_state == kHidden || !bVisible) return;
  m_focused = focused;
  m_state = focused ? kOver : kNormal;
}

void Button::MouseOver(bool over) {
  // The base runs first, so the hint shows or hides even on a disabled button.
  AControl::MouseOver(over);
  if (m_state == kDisabled) return;
  m_onMouseOver.Call("sb", GetId(), over);
  m_previousState = m_state;
  m_state = over ? kOver : kNormal;
  AudioManager* audio = GetProgramServices().audio;
  // The sound plays only on the step from normal to over; coming back over while pressed stays
  // silent.
  if (!m_overSound.empty() && m_state == kOver && m_previousState == kNormal && audio)
    audio->PlayEffect(m_overSound, false);
}

bool Button::MouseMove(float x, float y) {
  if (m_state != kDisabled)
    m_onMouseMove.Call("sii", GetId(), TruncateToInt(x), TruncateToInt(y));
  // Mouse moves never count as clicks.
  return false;
}

bool Button::TakeButton(bool down) {
  // A button still fading in (or out) does not take clicks.
  if ((color >> 24) < 0xFF || m_state == kDisabled) return false;
  m_previousState = m_state;
  // A release goes to kOver, since the pointer is taken to still be on the button.
  m_state = down ? kPressed : kOver;
  return true;
}

bool Button::IsClick(bool down) const {
  // With both flags false no edge is a click; with both true, press and release each count.
  return (m_interactOnUp && !down) || (m_interactOnDown && down);
}

bool Button::MouseLButton(bool down) {
  if (!TakeButton(down)) return false;
  float x = 0.0f;
  float y = 0.0f;
  // The left button checks the pointer again through HitTest, so the hit sprite's shape applies.
  // By then TakeButton has already changed the state.
  hge->Input_GetMousePos(&x, &y);
  if (!HitTest(x, y)) return false;
  m_onMouseLButton.Call("sb", GetId(), down);
  return IsClick(down);
}

bool Button::MouseRButton(bool down) {
  if (!TakeButton(down)) return false;
  m_onMouseRButton.Call("sb", GetId(), down);
  return IsClick(down);
}

bool Button::KeyClick(int, int) { return false; }

bool Button::HitTest(float x, float y) {
  // Without a hit sprite the plain rectangle decides.
  if (!m_hit) return AControl::HitTest(x, y);
  return HitsStretchedPicture(m_hit.get(), rect, x, y);
}

void Button::LoadFromLuaTableSpecial(lua_State* L, const std::string& screenId) {
  AControlWithShadow::LoadFromLuaTableSpecial(L, screenId);
  // Old sprites go first, so a table without sprites leaves the button with none.
  FreeSprites();
  lua_getfield(L, -1, "sprites");
  if (lua_istable(L, -1)) {
    try {
      m_up = lua_copy_sprite(L, "up");
      m_over = lua_copy_sprite(L, "over");
      m_down = lua_copy_sprite(L, "down");
      m_disable = lua_copy_sprite(L, "disable");
      m_hit = lua_copy_sprite(L, "hit");
    } catch (const std::exception&) {  // a Lua error keeps its message on top
      lua_pop(L, 1);
      throw;
    }
  }
  // Pops the sprites field whether or not it was a table.
  lua_pop(L, 1);
  // Each handler is optional, and TableOwner names the control as the origin of the function name.
  m_onMouseOver.LoadFromLua(L, "on_mouse_over", false, TableOwner());
  m_onMouseMove.LoadFromLua(L, "on_mouse_move", false, TableOwner());
  m_onMouseLButton.LoadFromLua(L, "on_mouse_l_button", false, TableOwner());
  m_onMouseRButton.LoadFromLua(L, "on_mouse_r_button", false, TableOwner());
  m_onMouseWheel.LoadFromLua(L, "on_mouse_wheel", false, TableOwner());
  m_overSound = lua_get_string(L, "on_mouse_over_snd", "");
  m_textOffset = lua_get_vector(L, "text_offset", hgeVector(0.0f, 0.0f));
  m_interactOnUp = lua_get_bool_field(L, "interact_on_up", false);
  m_interactOnDown = lua_get_bool_field(L, "interact_on_down", false);
  // A table without static makes the button non-static, overriding the constructor's true.
  bStatic = lua_get_bool_field(L, "static", false);
  m_font = lua_get_font(L, "font", true);
  m_text = lua_get_string(L, "text", "");
}

void Button::DumpSpecial(std::string& out) const {
  AControlWithShadow::DumpSpecial(out);
  out += m_onMouseLButton.ToString();
  out += "\n";
  out += m_onMouseRButton.ToString();
  out += "\ninteract_on_up = ";
  out += m_interactOnUp ? "1" : "0";
  out += "\ninteract_on_down = ";
  out += m_interactOnDown ? "1" : "0";
}

// The message carries the on_event handler's description to point at the script that gave the
// state.
void Button::ThrowInvalidState(int line) {
  throw crush_exception(kButtonFile, line,
                        "Invalid buttons state from Lua function: " + GetEventHandler().ToString());
}

void Button::SetState(int state) {
  // Accepts kNormal through kHidden only.
  if (state < kNormal || state > kHidden) ThrowInvalidState(__LINE__);
  m_state = state;
  if (state == kHidden) {
    SetVisibleFlag(false);
    SetEnabledFlag(false);
    // The hint hides only when it implements IHint.
    if (IHint* hint = dynamic_cast<IHint*>(GetHint())) hint->StartHide();
  } else {
    SetVisibleFlag(true);
    SetEnabledFlag(state != kDisabled);
  }
}

// Unlike SetState, this touches only the visible flag, never the enabled one. With no handler
// bound, the button is made visible and keeps its state.
void Button::OnEvent(const Event& event) {
  if (!HasEventName(event.GetName()))
    throw crush_exception(kButtonFile, __LINE__,
                          "OnEvent call with error event type: " + event.GetName());
  // The event is dropped while another screen than the button's own is current.
  if (GetCheckLocation() && !IsOwnerScreenCurrent()) return;
  int state = 0;
  if (!CallEventHandler(event, &state)) {
    SetVisibleFlag(true);
    return;
  }
  if (state < kNormal || state > kHidden) ThrowInvalidState(__LINE__);
  m_state = state;
  SetVisibleFlag(state != kHidden);
}

// ---- TransformButton ----

TransformButton::TransformButton(const std::string& id, int guiId, float x, float y, float w,
                                 float h)
    : Button(id, guiId, x, y, w, h, "transform_button") {}

void TransformButton::SetTransform(float angle, float scale, const hgeVector& hotSpotOffset) {
  m_angle = angle;
  m_scale = scale;
  m_hotSpotOffset = hotSpotOffset;
}

// The pivot is the top-left corner plus the hot-spot offset; for example, x1 50 with offset x 20
// gives 70.
hgeVector TransformButton::Pivot() const {
  return hgeVector(rect.x1 + m_hotSpotOffset.x, rect.y1 + m_hotSpotOffset.y);
}

void TransformButton::Render() {
  if (!IsTransformed()) {
    Button::Render();
    return;
  }
  const hgeVector pivot = Pivot();
  // The transform applies only around Button::Render and is reset to zeros straight after, so
  // later drawing is not rotated.
  hge->Gfx_SetTransform(pivot.x, pivot.y, 0.0f, 0.0f, m_angle, m_scale, m_scale);
  Button::Render();
  hge->Gfx_SetTransform(0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f);
}

bool TransformButton::HitTest(float x, float y) {
  if (!IsTransformed()) return Button::HitTest(x, y);
  // Nothing is drawn at scale 0, so nothing can be hit.
  if (m_scale == 0.0f) return false;
  // Undo the drawing transform, then test the button as drawn untransformed.
  const hgeVector pivot = Pivot();
  // ToLocalXY's result is taken relative to the pivot, so adding the pivot back gives screen
  // coordinates for the plain test.
  const hgeVector local =
      pivot + ToLocalXY(pivot.x, pivot.y, m_scale, m_scale, m_angle, hgeVector(x, y));
  return Button::HitTest(local.x, local.y);
}

void TransformButton::LoadFromLuaTableSpecial(lua_State* L, const std::string& screenId) {
  Button::LoadFromLuaTableSpecial(L, screenId);
  // The table gives degrees and the button keeps radians; for example, 90 becomes about 1.5708.
  m_angle = lua_get_number_field(L, "angle", 0.0f) * kDegToRad;
  m_scale = lua_get_number_field(L, "scale", 1.0f);
  m_hotSpotOffset = lua_get_vector(L, "hot_spot_offset", hgeVector(0.0f, 0.0f));
}

}  // namespace Controls
