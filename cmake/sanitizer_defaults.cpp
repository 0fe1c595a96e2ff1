// Linked into every program of a sanitizer build. Leaks and races inside the
// system's libraries are not ours to fix, but a suppression names a library or
// function found anywhere in the allocation's stack, and ASan's fast unwinder
// stops in the first library built without frame pointers (SDL, OpenAL, X):
// a whole-library leak suppression of SDL would hide every surface we leak.
// So leaks are suppressed only in libraries our code never calls.
extern "C" {

// A library unloaded before the leak check leaves its leaks without a name
// ("<unknown module>"), which no suppression can match: the GL driver that
// SDL and the GL loader close at shutdown stays mapped in these builds.
__attribute__((visibility("default"), used)) int dlclose(void*) { return 0; }

// The leak check's record of a library's dynamic TLS block, taken when the
// block is first reached, guesses the block's bounds from a header when the
// block sits 16 bytes past a page start; glibc's blocks have no such header
// now, so now and then (the layout moves with the environment's size) it
// records a bogus range and the leak check's scan of it crashes ("Tracer
// caught signal 11"). Without the record the blocks of the libraries loaded
// later (the GL driver's, suppressed below) are not scanned; the libraries
// linked in, and our own code, keep their TLS in the static block, which is.
__attribute__((visibility("default"), used)) const char* __asan_default_options() {
  return "intercept_tls_get_addr=0";
}

__attribute__((visibility("default"), used)) const char* __lsan_default_suppressions() {
  // The GL driver stack below the GL calls, loaded by SDL and the GL loader:
  // what we create through GL is held by the context, never a heap block of
  // ours, and drivers differ from machine to machine in what they keep.
  return "leak:libGLX\n"
         "leak:libGLdispatch\n"
         "leak:libEGL\n"
         "leak:libglapi\n"
         "leak:_dri.so\n"
         "leak:libgallium\n"
         "leak:libLLVM\n"
         // SDL's D-Bus use (under X11, full screen) leaves a string buffer of
         // libdbus's own; the stripped library's frames have no function name.
         "leak:libdbus-1.so\n";
}

__attribute__((visibility("default"), used)) const char* __tsan_default_suppressions() {
  return "race:libopenal\n"
         "race:libSDL2\n"
         "race:libGL.so\n"
         "race:_dri.so\n"
         "race:libgallium\n"
         "race:libLLVM\n"
         // Under X the GLX dispatch and its vendor library take the display's
         // lock and their own in either order (making the window, each
         // buffer swap, the event pump), all on the main thread: lock-order
         // reports with only our caller's frame below theirs. Matches
         // libGLX_mesa too.
         "deadlock:libGLX\n"
         "deadlock:libX11\n"
         "called_from_lib:libopenal\n"
         "called_from_lib:libSDL2-2.0.so\n"
         "called_from_lib:_dri.so\n";
}

}  // extern "C"
