// Linked into every program of a sanitizer build. Leaks and races inside the
// system's libraries (the GL driver, SDL, OpenAL, X and what they load) are
// not ours to fix; they are named here by library so that every leak or race
// of our own still fails the run.
extern "C" {

// A library unloaded before the leak check leaves its leaks without a name
// ("<unknown module>"), which no suppression can match: the GL driver that
// SDL and the GL loader close at shutdown stays mapped in these builds.
__attribute__((visibility("default"), used)) int dlclose(void*) { return 0; }

__attribute__((visibility("default"), used)) const char* __lsan_default_suppressions() {
  return "leak:libGL.so\n"
         "leak:libGLX\n"
         "leak:libGLdispatch\n"
         "leak:libEGL\n"
         "leak:_dri.so\n"
         "leak:libgallium\n"
         "leak:libLLVM\n"
         "leak:libglapi\n"
         "leak:libSDL2\n"
         "leak:libopenal\n"
         "leak:libX11\n"
         "leak:libxcb\n"
         "leak:libdbus\n";
}

__attribute__((visibility("default"), used)) const char* __tsan_default_suppressions() {
  return "race:libopenal\n"
         "race:libSDL2\n"
         "race:libGL.so\n"
         "race:_dri.so\n"
         "race:libgallium\n"
         "race:libLLVM\n"
         "called_from_lib:libopenal\n"
         "called_from_lib:libSDL2-2.0.so\n"
         "called_from_lib:_dri.so\n";
}

}  // extern "C"
