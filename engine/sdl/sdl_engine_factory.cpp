/*
 * Creates the SDL engine and reports its refused test input, which is empty for any other engine.
 */
#include "sdl/sdl_engine_factory.h"

#include "sdl/sdl_engine.h"

HGE* CreateSdlEngine() { return new engine::SdlEngine; }

std::string SdlEngineRefusedInput(HGE* engine) {
  const auto* sdl = dynamic_cast<const engine::SdlEngine*>(engine);
  return sdl ? sdl->TestInputError() : std::string();
}
