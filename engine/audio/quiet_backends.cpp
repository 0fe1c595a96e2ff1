#include "audio/quiet_backends.h"

#include <dlfcn.h>

#include <cstdlib>
#include <mutex>

namespace engine::audio {
namespace {

// ALSA's snd_lib_error_handler_t.
using AlsaErrorHandler = void (*)(const char* file, int line, const char* function, int err,
                                  const char* fmt, ...);
using SetAlsaErrorHandler = int (*)(AlsaErrorHandler);

void Silent(const char*, int, const char*, int, const char*, ...) {}

}  // namespace

void QuietSoundBackends() {
  static std::once_flag once;
  std::call_once(once, [] {
    if (!std::getenv("ALSOFT_LOGLEVEL")) setenv("ALSOFT_LOGLEVEL", "0", 0);
    // OpenAL loads ALSA itself when it probes it; loaded here first (and
    // kept), the same library takes the handler. No ALSA: nothing to quiet.
    void* alsa = dlopen("libasound.so.2", RTLD_LAZY | RTLD_LOCAL);
    if (!alsa) return;
    if (auto set = reinterpret_cast<SetAlsaErrorHandler>(dlsym(alsa, "snd_lib_error_set_handler")))
      set(&Silent);
  });
}

}  // namespace engine::audio
