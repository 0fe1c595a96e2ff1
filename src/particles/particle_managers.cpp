#include "particles/particle_managers.h"

#include "hgeparticle.h"
#include "core/screen_services.h"

hgeParticleManager* g_particle_manager = nullptr;

namespace {

class HelperParticles : public IScreenParticles {
 public:
  void Update(float dt) override {
    if (g_particle_manager) g_particle_manager->Update(dt);
  }
  void Render() override {
    if (g_particle_manager) g_particle_manager->Render();
  }
  void StopAll() override {
    if (g_particle_manager) g_particle_manager->KillAll();
  }
};

class MagicEffects : public IScreenParticles {
 public:
  void Update(float dt) override {
    if (g_magic_particles_manager) g_magic_particles_manager->UpdateEffects(dt);
  }
  void Render() override {
    if (g_magic_particles_manager) g_magic_particles_manager->RenderEffects();
  }
  void StopAll() override {
    if (g_magic_particles_manager) g_magic_particles_manager->StopEffects();
  }
};

HelperParticles g_helperParticles;
MagicEffects g_magicEffects;

}  // namespace

void CreateParticleManagers(HGE* engine) {
  if (!g_particle_manager) g_particle_manager = new hgeParticleManager();
  if (!g_magic_particles_manager) {
    g_magic_particles_manager = new MagicParticlesManager(engine, "assets/particles/");
  }
  GetScreenServices().particles = &g_helperParticles;
  GetScreenServices().magicParticles = &g_magicEffects;
}

void DestroyParticleManagers() {
  GetScreenServices().particles = nullptr;
  GetScreenServices().magicParticles = nullptr;
  delete g_magic_particles_manager;
  g_magic_particles_manager = nullptr;
  delete g_particle_manager;
  g_particle_manager = nullptr;
}
