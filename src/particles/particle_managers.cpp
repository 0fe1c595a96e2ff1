/*
 * Adapts the two program-wide particle managers to the screen interface. Each adapter looks up its
 * manager in the program services on every call, so a manager installed or removed later takes
 * effect at once. Each accessor returns a single function-local static adapter, created on first
 * use.
 */
#include "particles/particle_managers.h"

#include "core/program_services.h"
#include "core/screen_services.h"
#include "hgeparticle.h"
#include "particles/magic/magic_particle_manager.h"

namespace {

class HelperParticles : public IScreenParticles {
 public:
  void Update(float dt) override {
    if (hgeParticleManager* particles = GetProgramServices().particles) particles->Update(dt);
  }
  void Render() override {
    if (hgeParticleManager* particles = GetProgramServices().particles) particles->Render();
  }
  // For the helper systems, stopping everything means KillAll.
  void StopAll() override {
    if (hgeParticleManager* particles = GetProgramServices().particles) particles->KillAll();
  }
};

class MagicEffects : public IScreenParticles {
 public:
  void Update(float dt) override {
    if (MagicParticlesManager* magic = GetProgramServices().magicParticles)
      magic->UpdateEffects(dt);
  }
  void Render() override {
    if (MagicParticlesManager* magic = GetProgramServices().magicParticles) magic->RenderEffects();
  }
  void StopAll() override {
    if (MagicParticlesManager* magic = GetProgramServices().magicParticles) magic->StopEffects();
  }
};

}  // namespace

IScreenParticles& HelperParticlesForScreens() {
  static HelperParticles particles;
  return particles;
}

IScreenParticles& MagicParticlesForScreens() {
  static MagicEffects effects;
  return effects;
}
