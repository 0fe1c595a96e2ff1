// A transform that never finishes and counts its updates: it keeps an entity
// busy without moving it.
#pragma once

#include "core/itransform.h"

class CountingTransform : public ITransform {
 public:
  void Reset() override {}
  void Update(float) override { ++updates; }
  void OnFinish() override {}
  bool IsFinished() override { return false; }
  int updates = 0;
};
