/*
 * Runs particle systems that are spawned, fired and left to finish. Update removes each one once
 * it is stopped and has no live particles. Removal moves the last entry into the gap, so the order
 * changes. Each entry keeps the owner share given at spawn for as long as the system stays in the
 * list.
 */
#include "hgeparticle.h"

hgeParticleManager::~hgeParticleManager() = default;

void hgeParticleManager::Update(float dt) {
  for (std::size_t i = 0; i < psList.size();) {
    hgeParticleSystem& ps = *psList[i].system;
    ps.Update(dt);
    // Age -2 means stopped; waiting for zero live particles lets those already emitted finish.
    if (ps.GetAge() == -2.0f && ps.GetParticlesAlive() == 0) {
      Remove(i);  // the moved-in system is examined next
    } else {
      ++i;
    }
  }
}

void hgeParticleManager::Render() {
  for (auto& spawned : psList) spawned.system->Render();
}

hgeParticleSystem* hgeParticleManager::SpawnPS(const hgeParticleSystemInfo* psi, float x, float y,
                                               std::shared_ptr<const void> owner) {
  if (!psi || psList.size() >= MAX_PSYSTEMS) return nullptr;
  psList.push_back({std::move(owner), std::make_unique<hgeParticleSystem>(psi)});
  hgeParticleSystem* ps = psList.back().system.get();
  ps->FireAt(x, y);
  // The new system takes the manager's current offset, matching those already running.
  ps->Transpose(tX, tY);
  return ps;
}

bool hgeParticleManager::IsPSAlive(const hgeParticleSystem* ps) const {
  for (const auto& spawned : psList) {
    // Only addresses are compared, so a pointer to a removed system gives false without being
    // read.
    if (spawned.system.get() == ps) return true;
  }
  return false;
}

void hgeParticleManager::Transpose(float x, float y) {
  for (auto& spawned : psList) spawned.system->Transpose(x, y);
  tX = x;
  tY = y;
}

void hgeParticleManager::KillPS(hgeParticleSystem* ps) {
  for (std::size_t i = 0; i < psList.size(); ++i) {
    if (psList[i].system.get() == ps) {
      Remove(i);
      return;
    }
  }
}

void hgeParticleManager::KillAll() { psList.clear(); }

void hgeParticleManager::Remove(std::size_t i) {
  // Skipped for the last slot, which pop_back removes directly.
  if (i + 1 != psList.size()) psList[i] = std::move(psList.back());
  psList.pop_back();
}
