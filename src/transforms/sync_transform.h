// Keeps an entity's picture in step with a playing sound channel: each update
// feeds the channel's advance to the entity's SyncUpdate. It ends when the
// channel stops or jumps back (a looping sound starting over).
#pragma once

#include <hge.h>

#include <string>

#include "hge_engine_ref.h"
#include "core/itransform.h"
#include "core/script_callback.h"

class Entity;

class SyncTransform : public ITransform {
 public:
  // entity is borrowed; the channel must be playing.
  SyncTransform(Entity* entity, HCHANNEL channel, const ScriptCallback& onFinish);
  SyncTransform(const SyncTransform&) = delete;
  SyncTransform& operator=(const SyncTransform&) = delete;
  // Stops the channel if it still plays.
  ~SyncTransform() override;

  void Reset() override;
  // dt is not used: the channel keeps the time.
  void Update(float dt) override;
  void OnFinish() override;
  bool IsFinished() override { return m_finished; }

  // A channel that loops would never end by itself.
  void Finish() override;

 private:
  bool ChannelPlaying();

  hgeEngineRef m_hge;
  Entity* m_entity;
  HCHANNEL m_hChannel;
  float m_lastPosition = 0.0f;
  ScriptCallback m_onFinish;
  bool m_finished = false;
};
