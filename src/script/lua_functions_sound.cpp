/*
 * Bridges Lua script calls to the program-wide AudioManager for music, ambient sound, effects,
 * long effects and replics. Every call reaches the manager through Audio(), which throws a
 * crush_exception when no manager is registered, so no function here ever works on a null manager.
 * Channels leave through PushChannel as plain numbers and come back through ToChannel. Time
 * arguments pass Finite before they reach the manager.
 */
#include "script/lua_functions_sound.h"

#include <lua.hpp>

#include <hge.h>

#include "core/program_services.h"
#include "framework/agame_window.h"
#include "framework/ascreen.h"
#include "core/debug.h"
#include "lua/lua_arguments.h"
#include "lua/lua_call.h"
#include "lua/lua_table_readers.h"
#include "managers/audio_manager.h"
#include "script/script_conventions.h"

namespace {

AudioManager& Audio() {
  AudioManager* audio = GetProgramServices().audio;
  if (!audio) throw crush_exception(script_errors::kLuaSupportFile, __LINE__, "no audio manager");
  return *audio;
}

// Scripts may hand back any number: what is not a channel id names none.
HCHANNEL ToChannel(lua_State* L, int position) {
  const double v = lua_tonumber(L, position);
  // Negative, NaN and too-large values give 0: -1 gives 0 and 5e9 gives 0. Any other value is
  // truncated, so 3.7 gives channel 3.
  if (!(v >= 0.0) || v > 4294967295.0) return 0;
  return static_cast<HCHANNEL>(v);
}

void PushChannel(lua_State* L, HCHANNEL channel) {
  lua_pushnumber(L, static_cast<lua_Number>(channel));
}

}  // namespace

int music_play(lua_State* L) {
  const std::string alias = lua_arg_string(L, 1, "music_play", __LINE__);
  const int count = lua_gettop(L);
  // With one or two arguments the fixed defaults -1, 5.0 and looping are used, so a second
  // argument given alone is ignored.
  if (count < 3) {
    Audio().PlayMusic(alias, -1, 5.0f, true);
    return 0;
  }
  // The fourth argument is optional, and looping stays on when it is absent.
  const bool loop = count >= 4 ? lua_toboolean(L, 4) != 0 : true;
  Audio().PlayMusic(alias, lua_arg_truncated_int(L, 2), static_cast<float>(lua_tonumber(L, 3)),
                    loop);
  return 0;
}

int music_get_name(lua_State* L) {
  lua_pushstring(L, Audio().GetMusicName().c_str());
  return 1;
}

int music_stop(lua_State*) {
  Audio().StopMusic();
  return 0;
}

int music_fade_out(lua_State*) {
  Audio().FadeOutMusic();
  return 0;
}

int disable_music_fade_out(lua_State*) {
  // Acts only when the current screen is an AScreen; otherwise the call does nothing.
  if (auto screen = std::dynamic_pointer_cast<AScreen>(AGameWindow::GetCurrentScreen()))
    screen->ClearLoadedFlag();
  return 0;
}

int music_set_play_data(lua_State* L) {
  if (!lua_istable(L, 1))
    throw crush_exception(script_errors::kLuaSupportFile, __LINE__, "param not table. music_set_play_data.");
  // The field reads work on this copy of the table on top of the stack. It is popped before the
  // manager call, so the stack is left as the script passed it. Absent fields default to -1, 0.5
  // and -1.
  lua_pushvalue(L, 1);
  const float playTime = Finite(lua_get_number_field(L, "play_time", -1.0f), "time");
  const float fadeOutTime = Finite(lua_get_number_field(L, "fadeout_time", 0.5f), "time");
  const float pauseTime = Finite(lua_get_number_field(L, "pause_time", -1.0f), "time");
  lua_pop(L, 1);
  Audio().SetMusicPlayData(playTime, fadeOutTime, pauseTime);
  return 0;
}

int ambient_load(lua_State* L) {
  const std::string name = lua_arg_string(L, 1, "ambient_load", __LINE__);
  // The folder is read only with exactly two arguments; one argument, or three or more, leave it
  // empty.
  const std::string folder =
      lua_gettop(L) == 2 ? lua_arg_string(L, 2, "ambient_load", __LINE__) : std::string();
  Audio().LoadAmbient(name, folder);
  return 0;
}

int ambient_play(lua_State*) {
  Audio().PlayAmbient();
  return 0;
}

int ambient_unload(lua_State*) {
  Audio().UnloadAmbient();
  return 0;
}

int effect_play(lua_State* L) {
  const std::string name = lua_arg_string(L, 1, "effect_play", __LINE__);
  // Looping needs exactly two arguments with a truthy second one, so adding a third argument turns
  // looping off.
  const bool loop = lua_gettop(L) == 2 && lua_toboolean(L, 2) != 0;
  PushChannel(L, Audio().PlayEffect(name, loop));
  return 1;
}

int effect_stop(lua_State* L) {
  Audio().StopEffect(ToChannel(L, 1));
  return 0;
}

int long_effect_play(lua_State* L) {
  const std::string name = lua_arg_string(L, 1, "long_effect_play", __LINE__);
  PushChannel(L, Audio().PlayLongEffect(name));
  return 1;
}

int long_effect_fadeout(lua_State* L) {
  const float time = Finite(static_cast<float>(lua_tonumber(L, 2)), "time");
  Audio().FadeOutLongEffect(ToChannel(L, 1), time);
  return 0;
}

int effect_play_get_length(lua_State* L) {
  const std::string name = lua_arg_string(L, 1, "effect_play_get_length", __LINE__);
  lua_pushnumber(L, Audio().PlayEffectGetLength(name));
  return 1;
}

int effect_play_replic(lua_State* L) {
  const std::string name = lua_arg_string(L, 1, "effect_play_replic", __LINE__);
  double length = Audio().PlayReplic(name);
  // When the manager returns a length of -1, the script function GetReplicLength supplies the
  // length instead.
  if (length == -1.0) {
    call_va(L, "GetReplicLength", "s>d", name, &length);
    lua_pop(L, 1);  // call_va leaves its result on the stack
  }
  lua_pushnumber(L, length);
  return 1;
}

int effect_fadeout_replic(lua_State* L) {
  // Without an argument the fade lasts 0.4.
  const float time =
      lua_gettop(L) >= 1 ? Finite(static_cast<float>(lua_tonumber(L, 1)), "time") : 0.4f;
  Audio().FadeOutReplic(time);
  return 0;
}

int effect_stop_replic(lua_State*) {
  Audio().StopReplic();
  return 0;
}
