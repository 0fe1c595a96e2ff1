// A short effect laid over a location by a script (photo, fun box, to-image).
// The location serves only the front effect of its queue: it updates it,
// draws it above the scene and hands it the field clicks, and drops it once
// its update reports finished.
#pragma once

#include "hgevector.h"

class ILocationPostEffect {
 public:
  virtual ~ILocationPostEffect() = default;

  // True when the effect has finished; a finished effect is not drawn again.
  virtual bool Update(float dt) = 0;
  virtual void Render() = 0;
  // A click at a point in screen coordinates; true when the effect took it.
  virtual bool OnClick(bool down, const hgeVector& point) = 0;
};
