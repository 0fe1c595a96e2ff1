// What the whole-game tests of peak memory share: the script that reads the
// peak, and the sanitizer's options for the run.
#pragma once

#include <cstdlib>
#include <string>

// Appended to a first script: Test_PeakKiB() is the process's peak resident
// memory in KiB ("?" where the kernel does not say). The game reads it itself,
// so that it is the peak at the moment the script chooses.
inline constexpr char kPeakMemory[] = R"lua(
function Test_PeakKiB()
  for line in io.lines("/proc/self/status") do
    local kib = line:match("^VmHWM:%s*(%d+)")
    if kib then return kib end
  end
  return "?"
end
)lua";

// ASAN_OPTIONS for the run, as the test's own with a small quarantine: freed
// memory is not held back for long in the sanitizer build either, so that its
// peak too follows what the game keeps.
inline std::string ShortQuarantineAsanOptions() {
  const char* asan = std::getenv("ASAN_OPTIONS");
  return std::string(asan ? asan : "") + ":quarantine_size_mb=16";
}
