// One emitter handle of the particle runtime with its play state.
#pragma once

#include "particles/magic/mp_string.h"
#include "particles/magic/runtime/magic.h"

class MP_Manager;

enum : int {
  MAGIC_STATE_STOP = 0,
  MAGIC_STATE_UPDATE = 1,
  MAGIC_STATE_INTERRUPT = 2,
  MAGIC_STATE_VISIBLE = 3,
};

struct MP_POSITION {
  float x = 0.0f;
  float y = 0.0f;
  float z = 0.0f;
};

class MP_Emitter {
 public:
  MP_Emitter(HM_EMITTER emitter, MP_Manager* manager);
  virtual ~MP_Emitter();
  MP_Emitter(const MP_Emitter&) = delete;
  MP_Emitter& operator=(const MP_Emitter&) = delete;

  // Becomes an independent copy of `from` (state, z and a new runtime emitter).
  void Duplicate(MP_Emitter* from);

  int GetState() const { return m_state; }
  void SetState(int state);
  // time in ms; false when the emitter has just finished (it is then stopped).
  bool Update(double time);
  void Restart();

  void GetPosition(MP_POSITION* position) const;
  void SetPosition(const MP_POSITION& position);
  // Places the emitter and takes its living particles along.
  void Move(const MP_POSITION& position, bool restart = false);
  void Offset(const MP_POSITION& delta);
  float GetDirection() const;
  void SetDirection(float angle);
  void Direct(float angle, bool restart = false);
  void Rotate(float delta);
  float GetScale() const;
  void SetScale(float scale);

  HM_EMITTER GetHandle() const { return m_handle; }
  // Number of particles drawn.
  int Render();

  // The manager is going away: drawing stops, unloading still works.
  void DetachManager() { m_manager = nullptr; }

 private:
  void DeleteRestoreFile();
  void LogBadFrame(int frame);

  int m_state = MAGIC_STATE_UPDATE;
  MP_Manager* m_manager;
  HM_EMITTER m_handle;
  float m_z = 0.0f;
  bool m_firstRestart = true;
  MP_String m_restoreFile;
};
