// What the timed transforms move and fade: entities and GUI controls.
#pragma once

#include <string>

class ITransformable {
 public:
  virtual ~ITransformable() = default;
  virtual void SetPosition(float x, float y) = 0;
  virtual void SetAlpha(float alpha) = 0;
  // A transform that has run out passes the name of its finish handler ("" for none).
  virtual void OnTransformFinished(const std::string& onFinish) = 0;
  // Called after each step that changed the target.
  virtual void OnTransformStep() = 0;
};
