// A timed change of an entity or control, run every frame by its owner until
// it has run out. The concrete transforms live with the animation code.
#pragma once

class ITransform {
 public:
  virtual ~ITransform() = default;
  virtual void Reset() = 0;
  // dt in seconds.
  virtual void Update(float dt) = 0;
  virtual void OnFinish() = 0;
  virtual bool IsFinished() = 0;
  // Ends it at once, with its finish handling, where running out its time
  // might never end it (one that follows a looping sound channel); the others
  // keep it a no-op and run out through Update.
  virtual void Finish() {}
};
