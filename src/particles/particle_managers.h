// The program-wide particle managers: the engine helper's particle systems and
// the Magic Particles effects. Game::Init creates them, Game's destructor
// deletes them; screens reach them through their screen services.
#pragma once

#include "particles/magic/magic_particle_manager.h"

class HGE;
class hgeParticleManager;

extern hgeParticleManager* g_particle_manager;

// Creates each manager that does not exist yet (Magic Particles effects from
// "assets/particles/") and plugs both into the screen services.
void CreateParticleManagers(HGE* engine);
// Deletes the Magic Particles manager first, then the particle manager.
void DestroyParticleManagers();
