#include "hgeanim.h"

#include <cmath>
#include <cstdint>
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
  for (int steps = 0; fSinceLastFrame >= fSpeed; ++steps) {
    // At a rate this high subtracting the frame time may no longer change
    // the time left at all: the rest is counted instead.
    if (steps == kStepsOneByOne) {
      SkipFrames();
      return;
    }
    fSinceLastFrame -= fSpeed;
    StepFrame();
  }
}

void hgeAnimation::StepFrame() {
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

void hgeAnimation::SkipFrames() {
  const double speed = fSpeed;
  const double due = std::floor(static_cast<double>(fSinceLastFrame) / speed);
  const float rest = static_cast<float>(static_cast<double>(fSinceLastFrame) - due * speed);
  fSinceLastFrame = rest >= 0.0f && rest < fSpeed ? rest : 0.0f;

  // Between the ends the frame moves by one a step, so a run there is one
  // jump; only a step at an end may turn, wrap or stop. The step taken at an
  // end depends on the direction alone, so once an end is met a second time
  // in the same direction the walk repeats itself, and whole rounds go.
  double left = due;
  std::int64_t taken = 0;
  std::int64_t firstAtEnd[2] = {-1, -1};  // steps taken when first there, by direction
  bool roundsSkipped = false;
  while (left >= 1.0 && bPlaying) {
    const int run = nDelta > 0 ? nFrames - 1 - nCurFrame : nCurFrame;
    if (run > 0) {
      const int jump = left < run ? static_cast<int>(left) : run;
      SetFrame(nCurFrame + nDelta * jump);
      left -= jump;
      taken += jump;
      continue;
    }
    std::int64_t& first = firstAtEnd[nDelta > 0 ? 1 : 0];
    if (first < 0) {
      first = taken;
    } else if (!roundsSkipped) {
      left = std::fmod(left, static_cast<double>(taken - first));
      roundsSkipped = true;
      continue;
    }
    StepFrame();
    left -= 1.0;
    ++taken;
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
