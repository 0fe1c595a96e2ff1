// Loads every particle file of the game once and hands out effects by
// emitter name; runs the fire-and-forget effects of the current screen.
#pragma once

#include <string>
#include <vector>

#include "core/object.h"
#include "particles/magic/magic_particles.h"
#include "particles/magic/mp_manager.h"

class HGE;

class MagicParticlesManager : public MP_Manager, public IObject {
 public:
  // Loads every "*.ptc" in the folder (e.g. "assets/particles/").
  MagicParticlesManager(HGE* engine, const std::string& folder);
  ~MagicParticlesManager() override;

  const std::string& GetId() const override { return m_id; }
  std::string Dump() const override { return m_id; }

  // An independent effect of the named emitter at (x, y); names holding
  // "_loop" always loop.
  MagicParticles CreateEffect(const std::string& name, float x, float y, bool loop,
                              const ScriptCallback& callback);
  // Creates the effect, runs it until it dies out and forgets it.
  void StartEffect(const std::string& name, float x, float y, const ScriptCallback& callback);
  void UpdateEffects(float dt);
  void RenderEffects();
  void StopEffects();
  void StopEmitter(const std::string& name);
  void StopAllEmitters();

  int GetLoadedEmitterCount() const { return m_emitterCount; }
  const std::vector<MagicParticles>& GetRunningEffects() const { return m_running; }

 private:
  [[noreturn]] void NotFound(const std::string& name, int line);

  HGE* m_engine;
  std::string m_id = "MagicParticlesManager";
  int m_emitterCount = 0;
  std::vector<MagicParticles> m_running;
  // Effects started while the running ones update (from an end callback).
  std::vector<MagicParticles> m_started;
  bool m_updating = false;
  std::string m_privateFolder;
  std::vector<std::string> m_loadProblems;  // what loading the files reported
};
