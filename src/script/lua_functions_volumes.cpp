/*
 * Sets and reads the engine's music, effect and stream volume states for scripts, taking integer
 * values from ArgNumberAsInt. The stream volume also goes to the AudioManager, so the engine and
 * the manager hold the same value. The characters volume is kept only in the AudioManager, as a
 * float, and has no getter here.
 */
#include "script/lua_functions_volumes.h"

#include <hge.h>

#include "managers/audio_manager.h"
#include "script/script_conventions.h"
#include "script/script_services.h"

int lua_set_music_volume(lua_State* L) {
  ScriptEngine().System_SetState(HGE_MUSVOLUME, ArgNumberAsInt(L, 1));
  return 0;
}

int lua_get_music_volume(lua_State* L) {
  return PushResults(L, ScriptEngine().System_GetState(HGE_MUSVOLUME));
}

int lua_set_sound_volume(lua_State* L) {
  ScriptEngine().System_SetState(HGE_FXVOLUME, ArgNumberAsInt(L, 1));
  return 0;
}

int lua_get_sound_volume(lua_State* L) {
  return PushResults(L, ScriptEngine().System_GetState(HGE_FXVOLUME));
}

int lua_set_stream_volume(lua_State* L) {
  const int volume = ArgNumberAsInt(L, 1);
  AudioManager& audio = ScriptAudio();
  ScriptEngine().System_SetState(HGE_STREAMVOLUME, volume);
  audio.SetStreamVolume(volume);
  return 0;
}

int lua_get_stream_volume(lua_State* L) {
  return PushResults(L, ScriptEngine().System_GetState(HGE_STREAMVOLUME));
}

int lua_set_charecters_volume(lua_State* L) {
  ScriptAudio().SetCharactersVolume(ArgFloat(L, 1));
  return 0;
}
