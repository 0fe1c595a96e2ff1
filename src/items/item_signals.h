// How items announce what happened: program-wide events, sound effects and
// particle bursts, each skipped when its name is empty.
#pragma once

#include <string>

#include "particles/magic/magic_particles.h"

class IObject;

// Event(name, argument, param) on the program-wide bus.
void FireItemEvent(const std::string& name, const std::string& argument, const void* param);
void FireItemEvent(const std::string& name, const std::string& argument);
// Not looped; nothing without a sound manager.
void PlayItemSound(const std::string& name);
// A fire-and-forget burst of the Magic Particles manager.
void StartItemEffect(const std::string& name, float x, float y);
// An effect the item owns; an empty name gives an empty effect.
MagicParticles CreateItemEffect(const std::string& name, float x, float y, bool loop);
// Tells the current screen what happened to the item (nothing without one).
void NotifyItemScreen(IObject* item, const std::string& kind, const std::string& command = "");
