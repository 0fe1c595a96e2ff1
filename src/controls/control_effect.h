// Timed effects drawn with a control: a Magic Particles effect attached by a
// script plays until it stops.
#pragma once

#include "particles/magic/magic_particles.h"

class AControlEffect {
 public:
  virtual ~AControlEffect() = default;
  // True once the effect has finished.
  virtual bool Update(float dt) = 0;
  virtual void Render() = 0;
};

class ControlEffect : public AControlEffect {
 public:
  // Shares the effect's emitter; an effect without one is accepted too.
  explicit ControlEffect(const MagicParticles& effect);

  bool Update(float dt) override;
  void Render() override;

 private:
  MagicParticles m_effect;
};
