// The sound libraries below OpenAL print every failed probe to stderr: ALSA
// about ten lines when there is no sound card, OpenAL its own. The engine
// logs the outcome once ("Sound: ...; the game runs without sound.") and asks
// them to keep quiet, unless the user set OpenAL's log level himself
// (ALSOFT_LOGLEVEL).
#pragma once

namespace engine::audio {

// Before the first OpenAL call; once is enough.
void QuietSoundBackends();

}  // namespace engine::audio
