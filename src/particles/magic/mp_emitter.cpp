/*
 * Wraps one runtime emitter handle for the manager that tracks it: it registers on construction,
 * and on destruction it unregisters, deletes any restore file and unloads the handle. SetState
 * maps stop, update and interrupt onto runtime calls, rewinding to the first interval when a
 * stopped or out-of-interval emitter resumes. The first Update restarts the emitter, writing a
 * restore file in the manager's temp folder when the emitter has a first interval. Render walks
 * sub-emitters and particle types, draws each particle with the frame its texture id maps to, and
 * counts those drawn.
 */
#include "particles/magic/mp_emitter.h"

#include <cstdint>
#include <cstdio>
#include <string>

#include "particles/magic/mp_frame.h"
#include "particles/magic/mp_manager.h"

namespace {
// One counter for all emitters, so each restore file of a run gets a distinct name (mp1, mp2,
// ...).
unsigned g_restoreCounter = 0;
}

MP_Emitter::MP_Emitter(HM_EMITTER emitter, MP_Manager* manager) : m_manager(manager), m_handle(emitter) {
  if (m_manager) m_manager->Track(this);
}

MP_Emitter::~MP_Emitter() {
  if (m_manager) m_manager->Untrack(this);
  DeleteRestoreFile();
  if (m_handle) Magic_UnloadEmitter(m_handle);
}

void MP_Emitter::DeleteRestoreFile() {
  if (!m_restoreFile.empty()) std::remove(m_restoreFile.c_str());
  m_restoreFile = MP_String();
}

void MP_Emitter::Duplicate(MP_Emitter* from) {
  DeleteRestoreFile();
  // State and depth are copied; the old handle is unloaded before the runtime fills m_handle with
  // the copy.
  m_state = from->m_state;
  m_z = from->m_z;
  // Each emitter names its own restore file, so one copy never deletes another's.
  if (m_handle) Magic_UnloadEmitter(m_handle);
  m_handle = 0;
  Magic_DuplicateEmitter(from->m_handle, &m_handle);
}

void MP_Emitter::SetState(int state) {
  // A repeated state is ignored, so stopping twice calls Magic_Stop only once.
  if (state == m_state) return;
  if (state == MAGIC_STATE_UPDATE && Magic_IsInterrupt(m_handle)) Magic_SetInterrupt(m_handle, false);
  // Stopping an interrupted emitter skips Magic_Stop; it falls to the next branch, which only
  // records the state.
  if (state == MAGIC_STATE_STOP && m_state != MAGIC_STATE_INTERRUPT) {
    Magic_Stop(m_handle);
    m_state = state;
    return;
  }
  if (state != MAGIC_STATE_UPDATE && state != MAGIC_STATE_INTERRUPT) {
    m_state = state;
    return;
  }
  // Before the first restart no rewind is done, since Update's Restart does it. Afterwards,
  // resuming from stop or from outside the interval rewinds to the first interval, reusing the
  // restore file if there is one.
  if (!m_firstRestart && (m_state == MAGIC_STATE_STOP || !Magic_InInterval(m_handle))) {
    Magic_EmitterToInterval1(m_handle, m_restoreFile.empty() ? nullptr : m_restoreFile.c_str());
  }
  if (state == MAGIC_STATE_INTERRUPT) Magic_SetInterrupt(m_handle, true);
  m_state = state;
}

bool MP_Emitter::Update(double time) {
  // A stopped emitter reports true, so false comes only from the update in which the emitter runs
  // out.
  if (m_state != MAGIC_STATE_UPDATE && m_state != MAGIC_STATE_INTERRUPT) return true;
  if (m_firstRestart) Restart();
  // Outside interpolation mode the caller's time is replaced by the runtime's own update step.
  if (!Magic_IsInterpolationMode(m_handle)) time = Magic_GetUpdateTime(m_handle);
  if (Magic_Update(m_handle, time)) return true;
  SetState(MAGIC_STATE_STOP);
  return false;
}

void MP_Emitter::Restart() {
  DeleteRestoreFile();
  // Without a first interval the runtime restarts directly; with one, the emitter moves to it
  // through a fresh restore file when the manager has a temp folder, else without a file.
  if (!Magic_IsInterval1(m_handle)) {
    Magic_Restart(m_handle);
  } else {
    if (m_manager && !m_manager->GetTempFolder().empty()) {
      // E.g. the third restore of a run is named mp3 in the temp folder.
      m_restoreFile = m_manager->GetTempFolder() + MP_String("mp" + std::to_string(++g_restoreCounter));
    }
    Magic_EmitterToInterval1(m_handle, m_restoreFile.empty() ? nullptr : m_restoreFile.c_str());
  }
  m_firstRestart = false;
}

void MP_Emitter::GetPosition(MP_POSITION* position) const {
  Magic_GetEmitterPosition(m_handle, &position->x, &position->y);
  position->z = m_z;
}

void MP_Emitter::SetPosition(const MP_POSITION& position) {
  Magic_SetEmitterPosition(m_handle, position.x, position.y);
  m_z = position.z;
}

void MP_Emitter::Move(const MP_POSITION& position, bool restart) {
  if (restart) {
    Restart();
    SetPosition(position);
    return;
  }
  // If the runtime's position mode is already on, the position is set directly; otherwise the mode
  // is turned on just for this change and then off again.
  if (Magic_GetEmitterPositionMode(m_handle)) {
    SetPosition(position);
    return;
  }
  Magic_SetEmitterPositionMode(m_handle, true);
  SetPosition(position);
  Magic_SetEmitterPositionMode(m_handle, false);
}

void MP_Emitter::Offset(const MP_POSITION& delta) {
  MP_POSITION p;
  GetPosition(&p);
  p.x += delta.x;
  p.y += delta.y;
  p.z += delta.z;
  Move(p);
}

float MP_Emitter::GetDirection() const {
  float angle = 0.0f;
  Magic_GetEmitterDirection(m_handle, &angle);
  return angle;
}

void MP_Emitter::SetDirection(float angle) { Magic_SetEmitterDirection(m_handle, angle); }

void MP_Emitter::Direct(float angle, bool restart) {
  if (restart) {
    Restart();
    SetDirection(angle);
    return;
  }
  // Same pattern as Move, with the runtime's direction mode.
  if (Magic_GetEmitterDirectionMode(m_handle)) {
    SetDirection(angle);
    return;
  }
  Magic_SetEmitterDirectionMode(m_handle, true);
  SetDirection(angle);
  Magic_SetEmitterDirectionMode(m_handle, false);
}

// Rotate goes through Direct without restart, so the direction-mode rule applies.
void MP_Emitter::Rotate(float delta) { Direct(GetDirection() + delta); }

float MP_Emitter::GetScale() const { return Magic_GetScale(m_handle); }

void MP_Emitter::SetScale(float scale) { Magic_SetScale(m_handle, scale); }

// m_manager must be set; Render calls this only after checking it.
void MP_Emitter::LogBadFrame(int frame) {
  m_manager->LogOnce("particle frame " + std::to_string(frame) + " outside its frame list");
}

int MP_Emitter::Render() {
  // A stopped emitter, or one without a manager, draws nothing and returns 0, which the owning
  // effect takes as its state.
  if (m_state == MAGIC_STATE_STOP || !m_manager) return 0;
  int drawn = 0;
  for (int i = Magic_GetEmitterCount(m_handle) - 1; i >= 0; --i) {
    const HM_EMITTER sub = Magic_GetEmitter(m_handle, i);
    if (!Magic_InInterval(sub)) continue;
    for (int k = Magic_GetParticlesTypeCount(sub) - 1; k >= 0; --k) {
      // The type is locked before its texture id and particles are read, and unlocked at the end
      // even when no frame list is found.
      Magic_LockParticlesType(sub, k);
      const int id = Magic_GetTextureID();
      MP_FrameList* list = m_manager->GetFrameList(id);
      if (!list) m_manager->LogOnce("no frame list for particles texture id " + std::to_string(id));
      if (list && list->GetFrameCount() > 0) {
        MP_Frame* first = list->GetFrame(0);
        first->BeginDraw();
        const bool intensive = Magic_IsIntensive();
        // The intensive flag goes on every frame of the list and is cleared after drawing, so it
        // does not carry over to the next type.
        for (int j = 0; j < list->GetFrameCount(); ++j) list->GetFrame(j)->SetIntensive(intensive);
        if (list->AllWrap()) {
          // Sprite frames take the rectangles and colours the runtime laid out.
          const MAGIC_PARTICLE_VERTEXES* rects = nullptr;
          const std::uint32_t* colors = nullptr;
          const int* frames = nullptr;
          const int count = Magic_GetParticleQuads(&rects, &colors, &frames);
          // With a single-frame list, frame 0 is drawn directly through that frame, with no list
          // lookup per particle.
          auto* const only = list->GetFrameCount() == 1 ? static_cast<MP_Frame_WRAP*>(first) : nullptr;
          for (int n = 0; n < count; ++n) {
            if (only && frames[n] == 0) {
              only->DrawQuad(rects[n], colors[n]);
              ++drawn;
              continue;
            }
            // Frame 0 reuses first; other indexes are looked up, and a missing frame is logged and
            // its particle skipped.
            MP_Frame* frame = frames[n] == 0 ? first : list->GetFrame(frames[n]);
            if (!frame) {
              LogBadFrame(frames[n]);
              continue;
            }
            static_cast<MP_Frame_WRAP*>(frame)->DrawQuad(rects[n], colors[n]);
            ++drawn;
          }
        } else {
          // The whole walk at once: no runtime call per particle.
          int count = 0, stride = 0;
          // The particles form a raw array: each one lies stride bytes after the last, so the loop
          // advances a byte pointer rather than indexing MAGIC_PARTICLE.
          const char* next = reinterpret_cast<const char*>(Magic_GetParticles(&count, &stride));
          for (int n = 0; n < count; ++n, next += stride) {
            const auto* particle = reinterpret_cast<const MAGIC_PARTICLE*>(next);
            MP_Frame* frame = particle->frame == 0 ? first : list->GetFrame(particle->frame);
            if (!frame) {
              LogBadFrame(particle->frame);
              continue;
            }
            frame->Draw(particle);
            ++drawn;
          }
        }
        // Closes the batch that BeginDraw opened on the same frame.
        first->EndDraw();
        if (intensive) {
          for (int j = 0; j < list->GetFrameCount(); ++j) list->GetFrame(j)->SetIntensive(false);
        }
      }
      Magic_UnlockParticlesType();
    }
  }
  // The count covers all sub-emitters and types; skipped particles are not counted.
  return drawn;
}
