/*
 * Wraps one duplicated emitter in a value type: copies share it through a shared_ptr, and the last
 * copy destroyed releases it. Each copy keeps its own m_state, which Render sets to the count of
 * particles drawn and Stop or Reset set to 0. Update advances the emitter and calls the script
 * callback when the emitter runs out.
 */
#include "particles/magic/magic_particles.h"

#include "core/debug.h"
#include "core/program_services.h"
#include "lua/lua_support.h"
#include "particles/magic/magic_particle_manager.h"

namespace {
const char* const kMagicParticlesFile = "src\\particles\\magic\\magic_particles.cpp";
}

MagicParticles::MagicParticles() = default;

MagicParticles::MagicParticles(MP_Emitter* emitter, const ScriptCallback& callback)
    : m_state(1), m_name(""), m_sharedEmitter(emitter), m_callback(callback) {}

MagicParticles::~MagicParticles() { Reset(); }

// The fixed id is written into the mutable member on each call, so the returned reference stays
// valid as long as the object does.
const std::string& MagicParticles::GetId() const {
  m_name = "MagicParticles:";
  return m_name;
}

std::string MagicParticles::Dump() const { return GetId(); }

void MagicParticles::CheckInitialized(int line) const {
  CRUSH_ASSERT_AT(kMagicParticlesFile, line, m_sharedEmitter, "not initialized.");
}

void MagicParticles::Create(const std::string& name, float x, float y, bool loop,
                            const ScriptCallback& callback) {
  MagicParticlesManager* manager = GetProgramServices().magicParticles;
  CRUSH_ASSERT(kMagicParticlesFile, manager, "no particles manager.");
  *this = manager->CreateEffect(name, x, y, loop, callback);
  m_state = 1;
}

void MagicParticles::Reset() {
  m_sharedEmitter.reset();
  m_state = 0;
}

int MagicParticles::Render() {
  CheckInitialized(__LINE__);
  m_state = m_sharedEmitter->Render();
  return m_state;
}

bool MagicParticles::IsPlaying() const {
  CheckInitialized(__LINE__);
  return m_sharedEmitter->GetState() != MAGIC_STATE_STOP;
}

void MagicParticles::StopEmission() {
  CheckInitialized(__LINE__);
  const HM_EMITTER hEmitter = m_sharedEmitter->GetHandle();
  CRUSH_ASSERT(kMagicParticlesFile, MAGIC_ERROR != Magic_SetInterrupt(hEmitter, true), "can't stop emission.");
}

bool MagicParticles::Update(float dt) {
  CheckInitialized(__LINE__);
  // Keeps the emitter alive through a callback that drops this effect's owner.
  const std::shared_ptr<MP_Emitter> emitter = m_sharedEmitter;
  // The emitter takes milliseconds: 0.016 s becomes 16. A false result means it has just run out
  // and set itself to stop, so the callback fires once per run.
  if (!emitter->Update(dt * 1000.0)) {
    if (!m_callback.empty()) {
      const char* name = Magic_GetEmitterName(emitter->GetHandle());
      // The callback is copied as well, since the call may destroy this object and its m_callback
      // with it.
      const ScriptCallback callback = m_callback;
      call_callback(callback, "ss", GetId(), std::string(name ? name : ""));
    }
    return true;
  }
  // An emitter still running reports true only if it has been set to stop.
  return emitter->GetState() == MAGIC_STATE_STOP;
}

void MagicParticles::Stop() {
  CheckInitialized(__LINE__);
  m_sharedEmitter->SetState(MAGIC_STATE_STOP);
  m_state = 0;
}

void MagicParticles::Start(bool loop) {
  CheckInitialized(__LINE__);
  m_sharedEmitter->SetState(MAGIC_STATE_UPDATE);
  const HM_EMITTER h = m_sharedEmitter->GetHandle();
  Magic_SetPosition(h, Magic_GetInterval1(h));
  Magic_SetLoopMode(h, loop ? 1 : 0);
  m_state = 1;
}

void MagicParticles::SetPosition(float x, float y, bool move_particles) {
  CheckInitialized(__LINE__);
  MP_POSITION p;
  p.x = x;
  p.y = y;
  // Moving goes through MP_Emitter::Move, which switches the runtime's position mode on around the
  // change; otherwise the position is set directly.
  if (move_particles) {
    m_sharedEmitter->Move(p);
  } else {
    m_sharedEmitter->SetPosition(p);
  }
}
