// The background of a screen as scripts and screens use it.
#pragma once

#include <memory>

#include "hgecolor.h"

class hgeSprite;

class IBackGround {
 public:
  virtual ~IBackGround() = default;
  // The main sprite; the background keeps a share of it.
  virtual void SetSprite(std::shared_ptr<hgeSprite> sprite) = 0;
  virtual void SetColor(float a, float r, float g, float b) = 0;
  virtual hgeColorRGB GetColor() = 0;
  // Cross-fade position in the interpolation sprites: 0 .. their count.
  virtual void SetCurrentSpritesIndex(float index) = 0;
  virtual float GetCurrentSpritesIndex() = 0;
};
