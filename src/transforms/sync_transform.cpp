/*
 * Follows a sound channel instead of a time line. Each update reads the channel's position and
 * passes the advance since the last read to the entity. The transform ends when the channel stops
 * or its position goes back. The finish marks the entity before calling the script's callback, the
 * reverse of EntityKeyFrameTransform's order.
 */
#include "transforms/sync_transform.h"

#include "core/debug.h"
#include "entities/entity.h"
#include "transforms/entity_key_frame_transform.h"

namespace {
const char* const kSyncTransformFile = "src\\transforms\\sync_transform.cpp";
}

SyncTransform::SyncTransform(Entity* entity, HCHANNEL channel, const ScriptCallback& onFinish)
    : m_entity(entity), m_hChannel(channel), m_onFinish(onFinish) {
  CRUSH_ASSERT(kSyncTransformFile, m_entity, "NULL ptr.");
  if (!ChannelPlaying())
    throw crush_exception(kSyncTransformFile, __LINE__,
                          "Assert error: error channel g_hge->Channel_IsPlaying(m_hChannel)");
}

SyncTransform::~SyncTransform() {
  // A zero handle names no channel, so there is nothing to stop.
  if (m_hChannel != 0 && ChannelPlaying()) m_hge->Channel_Stop(m_hChannel);
}

// Without an engine this is false, so a missing engine reads as a stopped channel.
bool SyncTransform::ChannelPlaying() { return m_hge && m_hge->Channel_IsPlaying(m_hChannel); }

void SyncTransform::Reset() { m_lastPosition = 0.0f; }

void SyncTransform::Update(float) {
  if (m_finished) return;
  if (!ChannelPlaying()) {
    m_finished = true;
  } else {
    const float position = m_hge->Channel_GetPos(m_hChannel);
    // A negative advance means the channel started over, as a looping sound does; it ends the run
    // instead of feeding a backward step to the entity.
    const float advance = position - m_lastPosition;
    if (advance >= 0.0f) {
      m_lastPosition = position;
      m_entity->SyncUpdate(advance);
    } else {
      m_finished = true;
    }
  }
  if (m_finished) OnFinish();
}

void SyncTransform::Finish() {
  if (m_finished) return;
  m_finished = true;
  OnFinish();
}

void SyncTransform::OnFinish() {
  m_entity->SetTransformFinished();
  CallEntityFinishHandler(*m_entity, m_onFinish);
}
