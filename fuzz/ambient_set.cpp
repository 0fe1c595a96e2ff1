// libFuzzer target: ambient-set files (one sound a section, randomised
// parameters) loaded by the audio manager and played on their schedule.
#include <cstdint>
#include <string>

#include "fuzz_support.h"
#include "managers/audio_manager.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
  static FuzzEngine engine;
  hgeInstall(&engine);
  engine.Random_Seed(1);
  static const std::string effects = WriteScratchFile("effects.ini", nullptr, 0);
  const std::string set = WriteScratchFile("ambient.ini", bytes, size);

  AudioManager audio("ambient/", "environmental/", effects);
  audio.LoadAmbient(set, "");
  audio.PlayAmbient();
  for (int frame = 0; frame < 40; ++frame) audio.UpdateAmbient(frame % 8 == 7 ? 2.0f : 0.1f);
  audio.UnloadAmbient();
  return 0;
}
