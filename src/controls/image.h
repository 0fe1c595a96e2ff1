// Image (kind "image"): one sprite or animation, an owned copy, stretched
// over the control's rectangle. An animation can report its end to Lua; the
// image can blink a number of times and end hidden or shown.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "controls/acontrol.h"
#include "hgeanim.h"
#include "hgesprite.h"
#include "kept_quad.h"

class Image : public AControl {
 public:
  // x, y, w, h as for AControl; picture may be null (it is copied).
  Image(const std::string& id, int guiId, float x, float y, float w, float h,
        const hgeSprite* picture = nullptr);
  ~Image() override;

  // Final, with KeepDrawing: the GUI draws the kept quad in place of Render.
  void Render() final;
  // Kept while the picture alone is drawn: no attachments, no animation, no
  // blink.
  bool KeepDrawing(const HGE* engine, std::vector<hgeQuad>& quads) const final;
  void Update(float dt) override;
  void LoadFromLuaTableSpecial(lua_State* L, const std::string& screenId) override;
  void DumpSpecial(std::string& out) const override;
  // "ss>s": the handler's text becomes the sprite name.
  void OnEvent(const Event& event) override;

  // Copies exactly an hgeSprite or exactly an hgeAnimation (which starts
  // playing); null leaves the image empty; other classes are refused.
  void SetPicture(const hgeSprite* picture);
  // A sprite of that name, else an animation of that name; the same name
  // again changes nothing.
  void SetSprite(const std::string& name);
  const std::string& GetSpriteName() const { return m_spriteName; }
  // The sprite or animation shown, or null. The picture may be changed
  // through the pointer until the next frame's render: the GUI's kept
  // drawing is marked changed.
  hgeSprite* GetPicture() {
    MarkChanged();
    return m_picture.get();
  }
  hgeAnimation* GetAnimation() const { return m_animation; }
  bool IsAnimation() const { return GetAnimation() != nullptr; }

  // i up to the frame count (which wraps to the first frame).
  void SetFrame(int i);
  void Play();
  void Stop();
  bool IsPlaying() const;

  // mode "hide" or "show" ends the blink hidden or shown; anything else ends
  // it at the visibility it started from. A duration <= 0 or count 0 stops a
  // running blink at once.
  void SetBlink(float duration, float count, const std::string& mode);
  void StopBlink();
  bool IsBlinking() const { return m_blinkElapsed != -1.0f; }
  void SetOnFinishAnim(const ScriptCallback& handler) { m_onFinishAnim = handler; }

 private:
  // Stretched over the rectangle moved by the offset, in the control's colour.
  __attribute__((always_inline)) inline void RenderPicture();
  __attribute__((noinline)) void RenderWithAttachments();
  // Animation and blink are the image's own per-frame work.
  void RefreshOwnUpdateWork() { SetOwnUpdateWork(m_animation || IsBlinking()); }

  // First: read with the base's last members every frame.
  std::unique_ptr<hgeSprite> m_picture;
  // m_picture when it is an animation, else null.
  hgeAnimation* m_animation = nullptr;
  // The picture's last quad: an image mostly stands still, and then the
  // quad is drawn again as it is.
  KeptQuad m_kept;
  // The colour last given to the picture: it still has it while the kept
  // quad holds the picture unchanged.
  std::uint32_t m_pictureColor = 0;
  std::string m_spriteName;
  float m_blinkDuration = 0.0f;
  float m_blinkElapsed = -1.0f;
  float m_blinkCount = 1.0f;
  float m_endAlpha = 0.0f;
  float m_startAlpha = 0.0f;
  float m_blinkSpeed = 1.0f;
  std::string m_blinkMode;
  ScriptCallback m_onFinishAnim;
};
