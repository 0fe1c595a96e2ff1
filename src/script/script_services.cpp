#include "script/script_services.h"

#include "core/player.h"
#include "managers/audio_manager.h"
#include "managers/cursor_manager.h"
#include "managers/resource_manager.h"
#include "script/script_conventions.h"

AudioManager& ScriptAudio() {
  if (!g_audio_manager) Fail(__LINE__, "no audio manager");
  return *g_audio_manager;
}

CursorManager& ScriptCursors() {
  if (!g_cursor_manager) Fail(__LINE__, "cursor manager is not initialised");
  return *g_cursor_manager;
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
