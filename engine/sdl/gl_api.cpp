/*
 * Fills every GlApi pointer by expanding the shared function list, asking SDL for each name with
 * "gl" put in front of it.
 */
#include "sdl/gl_api.h"

#include <SDL.h>

namespace engine {

bool GlApi::Load(const char** missing) {
// Loading stops at the first name SDL cannot find: the pointers before it are set, and that one
// and the ones after it stay null.
#define HARROWMERE_GL_LOAD(type, name)                                          \
  name = reinterpret_cast<type>(SDL_GL_GetProcAddress("gl" #name));            \
  if (!name) {                                                                 \
    if (missing) *missing = "gl" #name;                                         \
    return false;                                                              \
  }
  HARROWMERE_GL_FUNCTIONS(HARROWMERE_GL_LOAD)
#undef HARROWMERE_GL_LOAD
  return true;
}

}  // namespace engine
