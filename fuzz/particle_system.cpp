// libFuzzer target: particle-system files (the 128-byte parameter record)
// loaded, fired, moved and simulated, alone and through the manager.
#include <cstdint>
#include <string>

#include "fuzz_support.h"
#include "hgeparticle.h"
#include "hgesprite.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
  static FuzzEngine engine;
  hgeInstall(&engine);
  engine.data.assign(reinterpret_cast<const char*>(bytes), size);
  // A fixed seed before each input means the engine's random draws start from the same point every
  // time.
  engine.Random_Seed(1);

  hgeSprite sprite(1, 0, 0, 16, 16);
  hgeParticleSystem system("particles/fuzz.psi", &sprite);
  // A file that does not load leaves nothing to fire or simulate, so the input ends here.
  if (!system.IsLoaded()) return 0;
  system.TrackBoundingBox(true);
  system.FireAt(100, 100);
  for (int frame = 0; frame < 30; ++frame) {
    // The third argument is true only on frames 0, 7, 14, 21 and 28.
    system.MoveTo(100.0f + frame * 3.0f, 100.0f - frame, frame % 7 == 0);
    // Frames 9, 19 and 29 take a step of 0.5 seconds, and all the others take 0.033.
    system.Update(frame % 10 == 9 ? 0.5f : 0.033f);
    system.Render();
  }
  hgeRect box;
  system.GetBoundingBox(&box);
  system.Stop(true);

  hgeParticleManager manager;
  // The manager spawns from the loaded system's info at (10, 10), after the system itself was
  // stopped.
  manager.SpawnPS(&system.info, 10, 10);
  for (int frame = 0; frame < 10; ++frame) {
    manager.Update(0.1f);
    manager.Render();
  }
  manager.KillAll();
  return 0;
}
