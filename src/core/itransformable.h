// What the timed transforms move and fade: entities and GUI controls.
#pragma once

#include "core/script_callback.h"

class ITransformable {
 public:
  virtual ~ITransformable() = default;
  virtual void SetPosition(float x, float y) = 0;
  virtual void SetAlpha(float alpha) = 0;
  // A transform that has run out passes its finish handler (empty for none).
  virtual void OnTransformFinished(const ScriptCallback& onFinish) = 0;
  // Called after each step that changed the target.
  virtual void OnTransformStep() = 0;
};
