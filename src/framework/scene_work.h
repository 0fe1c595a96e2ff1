// One step of the frame loop's work stack: run every frame until it reports
// done. A screen change is six of them.
#pragma once

class ISceneWork {
 public:
  virtual ~ISceneWork() = default;
  // True when done.
  virtual bool Execute(float dt) = 0;
};
