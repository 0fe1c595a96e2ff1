// The program-wide objects that code reaches without a caller to hand them
// over: the Lua state and its companions, the managers, and what screens
// reach through narrow interfaces. Game owns every one of them and fills
// this set as it creates them; it takes each out of the set before that one
// goes. A field that is null is not there: code that can do without it skips
// its part, and a test installs only what it needs.
#pragma once

#include "core/screen_services.h"

class AudioManager;
class CursorManager;
class MagicParticlesManager;
class ScheduleEventManager;
class TrophySender;
class hgeParticleManager;
struct lua_State;
namespace net {
class ILogger;
}

struct ProgramServices {
  lua_State* lua = nullptr;        // the program's Lua state, open with the "hge" table
  net::ILogger* logger = nullptr;  // the hall-of-fame client's log
  TrophySender* trophies = nullptr;
  ScheduleEventManager* schedule = nullptr;
  AudioManager* audio = nullptr;
  CursorManager* cursors = nullptr;
  hgeParticleManager* particles = nullptr;          // the engine-helper particle systems
  MagicParticlesManager* magicParticles = nullptr;  // the Magic Particles effects
  // What screens reach through narrow interfaces.
  ScreenServices screens;
};

// The installed set.
ProgramServices& GetProgramServices();

// Saves the installed set and puts it back when it ends: what a test installs
// in its scope is undone however the test ends. Declared after the objects it
// installs, it puts the set back before they go.
class ScopedProgramServices {
 public:
  ScopedProgramServices();
  ~ScopedProgramServices();
  ScopedProgramServices(const ScopedProgramServices&) = delete;
  ScopedProgramServices& operator=(const ScopedProgramServices&) = delete;

 private:
  ProgramServices m_saved;
};
