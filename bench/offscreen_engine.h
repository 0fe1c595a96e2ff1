// The SDL engine for the engine benchmarks: one per program, windowed at
// 1024 x 768, offscreen unless a display is asked for, without vsync.
#pragma once

#include <cstdlib>

#include "sdl/sdl_engine.h"

inline engine::SdlEngine& OffscreenEngine() {
  static engine::SdlEngine* hge = [] {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("HARROWMERE_VSYNC", "0", 1);
    auto* e = new engine::SdlEngine;
    e->System_SetState(HGE_WINDOWED, true);
    e->System_SetState(HGE_USESOUND, false);
    if (!e->System_Initiate()) std::abort();
    return e;
  }();
  return *hge;
}
