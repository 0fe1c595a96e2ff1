// The tests never reach a sound card: OpenAL Soft's null backend stands in
// for the default device. Set before any test opens OpenAL.
#include <cstdlib>

namespace {

const bool kNullBackend = setenv("ALSOFT_DRIVERS", "null", 1) == 0;

}  // namespace
