/*
 * Draws one sprite or animation as a control, keeping its own copy of whatever picture it is
 * given. A sprite name is resolved through the Lua resource lookup, sprites before animations. The
 * copy is drawn stretched over the control's rectangle plus its offset. Update advances a playing
 * animation and calls the finish handler when it stops. It also drives an optional cosine blink
 * that starts at the current opacity and ends at the target set by the mode. KeepDrawing lets the
 * caller reuse the kept quad when nothing animates or blinks.
 */
#include "controls/image.h"

#include <cmath>
#include <typeinfo>

#include "core/common.h"
#include "core/debug.h"
#include "hgecolor.h"
#include "lua/lua_call.h"
#include "lua/lua_table_readers.h"
#include "lua/lua_resource_lookup.h"

namespace {

const char kImageFile[] = "src\\controls\\image.cpp";

}  // namespace

Image::Image(const std::string& id, int guiId, float x, float y, float w, float h,
             const hgeSprite* picture)
    : AControl(id, guiId, x, y, w, h, "image") {
  SetPicture(picture);
}

Image::~Image() = default;

void Image::SetPicture(const hgeSprite* picture) {
  m_picture.reset();
  // The animation pointer points into the owned picture, so both are cleared together before any
  // new copy is made.
  m_animation = nullptr;
  // A new picture may take the old one's place in memory, version and all.
  m_kept.Forget();
  MarkChanged();
  RefreshOwnUpdateWork();
  if (!picture) return;
  // The exact dynamic type is compared, so a class derived from either type throws.
  if (typeid(*picture) == typeid(hgeSprite)) {
    m_picture = std::make_unique<hgeSprite>(*picture);
  } else if (typeid(*picture) == typeid(hgeAnimation)) {
    auto animation = std::make_unique<hgeAnimation>(static_cast<const hgeAnimation&>(*picture));
    // The copy starts playing on its own.
    animation->Play();
    m_animation = animation.get();
    m_picture = std::move(animation);
    RefreshOwnUpdateWork();
  } else {
    throw crush_exception(kImageFile, __LINE__, "error unsupported type.");
  }
}

void Image::SetSprite(const std::string& name) {
  if (name.empty()) {
    SetPicture(nullptr);
    m_spriteName = name;
    return;
  }
  // Asking for the same name again keeps the current picture, so a playing animation is not
  // restarted.
  if (name == m_spriteName) return;
  std::shared_ptr<const hgeSprite> picture;
  // The resource sets, or what a test serves in their place.
  if (ILuaResourceLookup* resources = GetLuaResourceLookup()) {
    picture = resources->GetSprite(name);
    // If the name is found as neither kind, or there is no lookup, the picture is cleared but the
    // name is still stored.
    if (!picture) picture = resources->GetAnimation(name);
  }
  // The image draws its own copy, which keeps the texture.
  SetPicture(picture.get());
  m_spriteName = name;
}

void Image::LoadFromLuaTableSpecial(lua_State* L, const std::string& screenId) {
  AControl::LoadFromLuaTableSpecial(L, screenId);
  SetPicture(nullptr);
  // Cleared first, so reloading a table with the same sprite name gets past the same-name check
  // and loads the picture again.
  m_spriteName.clear();
  SetSprite(lua_get_string(L, "sprite", ""));
  m_onFinishAnim = {lua_get_string(L, "on_finish_anim", ""), FieldOrigin("on_finish_anim")};
}

void Image::DumpSpecial(std::string& out) const {
  out += "sprite = \"" + m_spriteName + "\"";
}

void Image::OnEvent(const Event& event) {
  if (!AcceptEvent(event)) return;
  std::string name;
  // When the handler call reports a name, that name becomes the sprite.
  if (CallEventHandler(event, &name)) SetSprite(name);
}

void Image::Render() {
  // Nearly always the picture alone: then the engine's call ends the render.
  if (DrawsAttachments()) {
    RenderWithAttachments();
    return;
  }
  if (m_picture) RenderPicture();
}

bool Image::KeepDrawing(const HGE* engine, std::vector<hgeQuad>& quads) const {
  // False whenever attachments, an animation or a blink may change the drawing; with no picture
  // the call returns true and adds nothing.
  if (DrawsAttachments() || m_animation || IsBlinking()) return false;
  if (m_picture) {
    // The kept quad is reused only if it still matches the picture and the engine can draw it
    // directly.
    if (!m_kept.Holds(*m_picture) || !m_picture->DrawsThrough(engine)) return false;
    quads.push_back(m_kept.Quad());
  }
  return true;
}

void Image::RenderWithAttachments() {
  if (m_picture) RenderPicture();
  AControl::Render();
}

void Image::RenderPicture() {
  // Corner by corner as arrays: the compiler adds and lays out all four at once.
  const hgeRect& offset = GetOffsetRect();
  const float at[4] = {rect.x1, rect.y1, rect.x2, rect.y2};
  const float by[4] = {offset.x1, offset.y1, offset.x2, offset.y2};
  float corner[4];
  // For rect (10, 20, 110, 70) and offset (5, 0, 5, 0), the corners become (15, 20, 115, 70).
  for (int i = 0; i < 4; ++i) corner[i] = at[i] + by[i];
  hgeSprite& picture = *m_picture;
  // The colour is pushed into the sprite only when it changed or when the kept quad no longer
  // matches.
  if (color != m_pictureColor || !m_kept.Holds(picture)) {
    picture.SetColor(color);
    m_pictureColor = color;
  }
  m_kept.RenderStretch(picture, corner[0], corner[1], corner[2], corner[3]);
}

void Image::Update(float dt) {
  if (hgeAnimation* animation = m_animation) {
    if (animation->IsPlaying()) {
      animation->Update(dt);
      // Checked right after this update, so the handler fires once, on the frame the animation
      // ends by itself; after Stop, IsPlaying is already false here, so nothing is called.
      if (!animation->IsPlaying() && !m_onFinishAnim.empty())
        call_callback(m_onFinishAnim, "ss", GetId(), m_spriteName);
    }
  }
  AControl::Update(dt);
  if (IsBlinking()) {
    // The phase starts at pi for an opaque image and at 0 for a transparent one, so alpha begins
    // at the current opacity.
    const float alpha = 0.5f - 0.5f * std::cos(m_blinkElapsed * m_blinkSpeed + m_startAlpha * kPi);
    SetColor(hgeColorRGB(1.0f, 1.0f, 1.0f, alpha).GetHWColor());
    m_blinkElapsed += dt;
    if (m_blinkElapsed >= m_blinkDuration) StopBlink();
  }
}

void Image::SetFrame(int i) {
  hgeAnimation* animation = GetAnimation();
  if (!animation)
    throw crush_exception(kImageFile, __LINE__,
                          "error. Image should be an animation. Control id: " + GetId());
  // Indices above the frame count throw.
  if (i > animation->GetFrames())
    throw crush_exception(kImageFile, __LINE__,
                          "incorrect frame index: " + std::to_string(i) +
                              " control id: " + GetId());
  animation->SetFrame(i);
  MarkChanged();
}

void Image::Play() {
  if (hgeAnimation* animation = GetAnimation()) animation->Play();
}

void Image::Stop() {
  if (hgeAnimation* animation = GetAnimation()) animation->Stop();
}

bool Image::IsPlaying() const {
  const hgeAnimation* animation = GetAnimation();
  return animation && animation->IsPlaying();
}

void Image::SetBlink(float duration, float count, const std::string& mode) {
  m_blinkMode = mode;
  // A duration that is not positive (NaN included) or a zero count stops any blink at once,
  // applying the new mode's hide or show.
  if (!(duration > 0.0f) || count == 0.0f) {
    StopBlink();
    return;
  }
  // Opacity is read from the colour's top byte: any non-zero alpha counts as opaque.
  const bool opaque = (color >> 24) != 0;
  m_blinkElapsed = 0.0f;
  RefreshOwnUpdateWork();
  m_blinkDuration = duration;
  m_blinkCount = count;
  if (mode == "hide")
    m_endAlpha = 0.0f;
  else if (mode == "show")
    m_endAlpha = 1.0f;
  else
    m_endAlpha = opaque ? 1.0f : 0.0f;
  m_startAlpha = opaque ? 1.0f : 0.0f;
  // The phase runs from start times pi to (count + end/2) times 2pi, so a whole count ends on the
  // target alpha. For example, count 2 with mode "hide" and an opaque start gives a speed of
  // 3pi/duration, and alpha passes 1, 0, 1, 0.
  m_blinkSpeed = ((m_endAlpha * 0.5f + count) * 2.0f * kPi - m_startAlpha * kPi) / duration;
}

void Image::StopBlink() {
  m_blinkElapsed = -1.0f;
  RefreshOwnUpdateWork();
  m_blinkDuration = 0.0f;
  m_blinkCount = 1.0f;
  // The mode then decides the final visibility, while the colour goes back to opaque white.
  if (m_blinkMode == "hide")
    AControl::SetHide(true);
  else if (m_blinkMode == "show")
    AControl::SetHide(false);
  m_blinkMode.clear();
  SetColor(0xFFFFFFFF);
}
