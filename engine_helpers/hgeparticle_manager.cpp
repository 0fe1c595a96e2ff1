#include "hgeparticle.h"

hgeParticleManager::~hgeParticleManager() = default;

void hgeParticleManager::Update(float dt) {
  for (std::size_t i = 0; i < psList.size();) {
    psList[i]->Update(dt);
    if (psList[i]->GetAge() == -2.0f && psList[i]->GetParticlesAlive() == 0) {
      Remove(i);  // the moved-in system is examined next
    } else {
      ++i;
    }
  }
}

void hgeParticleManager::Render() {
  for (auto& ps : psList) ps->Render();
}

hgeParticleSystem* hgeParticleManager::SpawnPS(const hgeParticleSystemInfo* psi, float x, float y) {
  if (!psi || psList.size() >= MAX_PSYSTEMS) return nullptr;
  psList.push_back(std::make_unique<hgeParticleSystem>(psi));
  hgeParticleSystem* ps = psList.back().get();
  ps->FireAt(x, y);
  ps->Transpose(tX, tY);
  return ps;
}

bool hgeParticleManager::IsPSAlive(const hgeParticleSystem* ps) const {
  for (const auto& item : psList) {
    if (item.get() == ps) return true;
  }
  return false;
}

void hgeParticleManager::Transpose(float x, float y) {
  for (auto& ps : psList) ps->Transpose(x, y);
  tX = x;
  tY = y;
}

void hgeParticleManager::KillPS(hgeParticleSystem* ps) {
  for (std::size_t i = 0; i < psList.size(); ++i) {
    if (psList[i].get() == ps) {
      Remove(i);
      return;
    }
  }
}

void hgeParticleManager::KillAll() { psList.clear(); }

void hgeParticleManager::Remove(std::size_t i) {
  if (i + 1 != psList.size()) psList[i] = std::move(psList.back());
  psList.pop_back();
}
