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
  // Ends it at once, in one step, with its finish handling, however much time
  // it had left (an owner that removes its transforms "finished"). Nothing
  // when it has finished already. A transform that keeps this empty default
  // is dropped as it stands.
  virtual void Finish() {}
};
