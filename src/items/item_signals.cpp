/*
 * Thin wrappers that let items fire program-wide events, play sound effects, start or create
 * particle effects and notify the current screen. Each one does nothing when the name is empty or
 * the needed service is missing.
 */
#include "items/item_signals.h"

#include <cstdint>

#include "core/player.h"
#include "core/program_services.h"
#include "framework/iscreen.h"
#include "items/location_services.h"
#include "managers/audio_manager.h"
#include "particles/magic/magic_particle_manager.h"
#include "particles/particle_managers.h"

void FireItemEvent(const std::string& name, const std::string& argument, const void* param) {
  if (name.empty()) return;
  // The pointer travels through the event dispatch as an integer. The two-argument overload passes
  // null, so its param arrives as 0.
  DispatchProgramEvent(name, argument, reinterpret_cast<std::intptr_t>(param));
}

void FireItemEvent(const std::string& name, const std::string& argument) {
  FireItemEvent(name, argument, nullptr);
}

void PlayItemSound(const std::string& name) {
  AudioManager* audio = GetProgramServices().audio;
  if (name.empty() || !audio) return;
  audio->PlayEffect(name, false);
}

void StartItemEffect(const std::string& name, float x, float y) {
  MagicParticlesManager* magic = GetProgramServices().magicParticles;
  if (name.empty() || !magic) return;
  magic->StartEffect(name, x, y, "");
}

MagicParticles CreateItemEffect(const std::string& name, float x, float y, bool loop) {
  // The effect is created at the given point. With loop set it repeats until it is stopped.
  if (name.empty()) return MagicParticles();
  MagicParticles effect;
  effect.Create(name, x, y, loop, "");
  return effect;
}

void NotifyItemScreen(IObject* item, const std::string& kind, const std::string& command) {
  const std::shared_ptr<IScreen> screen = CurrentItemScreen();
  // Without a current screen the notice is dropped. Otherwise the screen receives the item
  // together with its kind and command.
  if (screen) screen->CanUserClickAnyItem(item, kind, command);
}
