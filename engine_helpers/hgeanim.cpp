#include "hgeanim.h"

#include <stdexcept>
#include <string>

hgeAnimation::hgeAnimation(HTEXTURE tex, int nframes, float FPS, float x, float y, float w,
                           float h)
    : hgeSprite(tex, x, y, w, h),
      orig_width(0),
      bPlaying(false),
      fSpeed(1.0f / FPS),
      fSinceLastFrame(-1.0f),
      Mode(HGEANIM_FWD | HGEANIM_LOOP),
      nDelta(1),
      nFrames(nframes),
      nCurFrame(0) {
  if (!IsValidLayout(nframes, w)) {
    throw std::invalid_argument("animation needs at least one frame at least one pixel wide (frames " +
                                std::to_string(nframes) + ", width " + std::to_string(w) + ")");
  }
  if (hge) orig_width = hge->Texture_GetWidth(tex, true);
  SetFrame(0);
}

hgeAnimation::hgeAnimation(const hgeAnimation& anim)
    : hgeSprite(anim),
      orig_width(anim.orig_width),
      bPlaying(anim.bPlaying),
      fSpeed(anim.fSpeed),
      fSinceLastFrame(anim.fSinceLastFrame),
      Mode(anim.Mode),
      nDelta(anim.nDelta),
      nFrames(anim.nFrames),
      nCurFrame(anim.nCurFrame) {}

void hgeAnimation::SetMode(int mode) {
  Mode = mode;
  if (mode & HGEANIM_REV) {
    nDelta = -1;
    SetFrame(nFrames - 1);
  } else {
    nDelta = 1;
    SetFrame(0);
  }
}

void hgeAnimation::Play() {
  bPlaying = true;
  fSinceLastFrame = -1.0f;
  SetMode(Mode);
}

void hgeAnimation::Update(float dt) {
  if (!bPlaying) return;
  if (fSinceLastFrame == -1.0f) {
    fSinceLastFrame = 0.0f;
  } else {
    fSinceLastFrame += dt;
  }
  // A frame rate of zero, negative or NaN gives no frame time to step by.
  if (!(fSpeed > 0.0f)) return;
  while (fSinceLastFrame >= fSpeed) {
    fSinceLastFrame -= fSpeed;
    if (nCurFrame + nDelta == nFrames) {
      switch (Mode) {
        case HGEANIM_FWD:
        case HGEANIM_REV | HGEANIM_PINGPONG:
          bPlaying = false;
          break;
        case HGEANIM_FWD | HGEANIM_PINGPONG:
        case HGEANIM_FWD | HGEANIM_PINGPONG | HGEANIM_LOOP:
        case HGEANIM_REV | HGEANIM_PINGPONG | HGEANIM_LOOP:
          nDelta = -nDelta;
          break;
      }
    } else if (nCurFrame + nDelta < 0) {
      switch (Mode) {
        case HGEANIM_REV:
        case HGEANIM_FWD | HGEANIM_PINGPONG:
          bPlaying = false;
          break;
        case HGEANIM_REV | HGEANIM_PINGPONG:
        case HGEANIM_FWD | HGEANIM_PINGPONG | HGEANIM_LOOP:
        case HGEANIM_REV | HGEANIM_PINGPONG | HGEANIM_LOOP:
          nDelta = -nDelta;
          break;
      }
    }
    if (bPlaying) SetFrame(nCurFrame + nDelta);
  }
}

void hgeAnimation::SetFrame(int n) {
  const int frameWidth = static_cast<int>(width);
  // Width can only drop below one pixel through SetTextureRect; treat it like
  // a texture narrower than a frame rather than divide by zero.
  const int ncols = frameWidth > 0 ? orig_width / frameWidth : 0;

  n %= nFrames;
  if (n < 0) n += nFrames;
  nCurFrame = n;

  float left = tx + n * width;
  float top = ty;
  if (left > orig_width - width) {
    if (ncols == 0) {
      SetTexCoords(0.0f, 0.0f, 1.0f, 1.0f);
      return;
    }
    n -= static_cast<int>(orig_width - tx) / frameWidth;
    left = width * static_cast<float>(n % ncols);
    top += height * static_cast<float>(1 + n / ncols);
  }
  SetTexCoords(left / tex_width, top / tex_height, (left + width) / tex_width,
               (top + height) / tex_height);
}
