/*
 * Plays a copied particle effect, and Update reports true once it has stopped playing.
 */
#include "controls/control_effect.h"

ControlEffect::ControlEffect(const MagicParticles& effect) : m_effect(effect) {}

bool ControlEffect::Update(float dt) {
  m_effect.Update(dt);
  return !m_effect.IsPlaying();
}

void ControlEffect::Render() { m_effect.Render(); }
