/*
 * Each accessor looks its manager up at call time: audio and cursors in the program services,
 * resources and the player through their own singletons. While the manager is null it calls Fail
 * with the line and a message, so a script gets an error instead of a null reference.
 */
#include "script/script_services.h"

#include "core/player.h"
#include "core/program_services.h"
#include "managers/audio_manager.h"
#include "managers/cursor_manager.h"
#include "managers/resource_manager.h"
#include "script/script_conventions.h"

AudioManager& ScriptAudio() {
  AudioManager* audio = GetProgramServices().audio;
  if (!audio) Fail(__LINE__, "no audio manager");
  return *audio;
}

CursorManager& ScriptCursors() {
  CursorManager* cursors = GetProgramServices().cursors;
  if (!cursors) Fail(__LINE__, "cursor manager is not initialised");
  return *cursors;
}

ResourseManager& ScriptResources() {
  ResourseManager* resources = ResourseManager::Instance();
  if (!resources) Fail(__LINE__, "resource manager is not initialised");
  return *resources;
}

Player& ScriptPlayer() {
  Player* player = Player::Get();
  if (!player) Fail(__LINE__, "no player");
  return *player;
}
