// The particle managers as screens drive them: the engine helper's particle
// systems and the Magic Particles effects. Game owns both managers and plugs
// these into the screen services; each forwards to the installed manager and
// does nothing while none is installed.
#pragma once

class IScreenParticles;

IScreenParticles& HelperParticlesForScreens();
IScreenParticles& MagicParticlesForScreens();
