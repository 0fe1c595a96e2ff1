#include "sdl/sdl_engine_factory.h"

#include "sdl/sdl_engine.h"

HGE* CreateSdlEngine() { return new engine::SdlEngine; }
