// One Magic Particles effect: a value whose copies share one emitter.
#pragma once

#include <memory>
#include <string>

#include "core/object.h"
#include "core/script_callback.h"
#include "particles/magic/mp_emitter.h"

class MagicParticles : public IObject {
 public:
  MagicParticles();
  // Takes ownership of the emitter.
  MagicParticles(MP_Emitter* emitter, const ScriptCallback& callback);
  MagicParticles(const MagicParticles& other) = default;
  MagicParticles& operator=(const MagicParticles& other) = default;
  ~MagicParticles() override;

  // "MagicParticles:".
  const std::string& GetId() const override;
  std::string Dump() const override;

  // Replaces this effect by a new one of the program-wide manager.
  void Create(const std::string& name, float x, float y, bool loop, const ScriptCallback& callback);
  // Drops the emitter; state 0.
  void Reset();
  bool IsInitialized() const { return static_cast<bool>(m_sharedEmitter); }
  // -1 never created, 1 created or started, 0 stopped or reset, else the
  // number of particles the last Render drew.
  int GetState() const { return m_state; }

  int Render();
  bool IsPlaying() const;
  // No particle is born any more; the living ones finish.
  void StopEmission();
  // dt in seconds; true when the emitter is no longer playing. At the end of
  // its run the callback gets ("MagicParticles:", emitter name).
  bool Update(float dt);
  void Stop();
  void Start(bool loop);
  void SetPosition(float x, float y, bool move_particles = false);
  // The Lua function told of the end; empty for none.
  void SetOnFinish(const ScriptCallback& callback) { m_callback = callback; }

  MP_Emitter* GetEmitter() const { return m_sharedEmitter.get(); }
  friend bool operator==(const MagicParticles& a, const MagicParticles& b) {
    return a.m_sharedEmitter == b.m_sharedEmitter;
  }

 private:
  void CheckInitialized(int line) const;

  int m_state = -1;
  mutable std::string m_name = "no id";
  std::shared_ptr<MP_Emitter> m_sharedEmitter;
  ScriptCallback m_callback;
};
