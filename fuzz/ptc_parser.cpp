// libFuzzer target: our ".ptc" particle files parsed, and what parses is
// loaded, packed into atlases and simulated for a while.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "particles/magic/runtime/magic.h"

namespace {

// This is the current input, handed out whatever path the library opens.
std::string g_input;

// Returns a malloc'd copy of the input with its size in *size, whatever the path; std::free is
// registered as its release function.
void* ReadInput(const char*, unsigned* size) {
  void* copy = std::malloc(g_input.size() + 1);
  std::memcpy(copy, g_input.data(), g_input.size());
  *size = static_cast<unsigned>(g_input.size());
  return copy;
}

// A picture's size comes from its path's length alone, from 1 to 64 by 1 to 17. A 70-character
// path gives 7 by 3 (1 + 70 % 64, 1 + 70 % 17). It always reports success.
int PictureSize(const char* path, int* w, int* h) {
  *w = 1 + static_cast<int>(std::strlen(path) % 64);
  *h = 1 + static_cast<int>(std::strlen(path) % 17);
  return 1;
}

// Walks the folder tree depth first and collects every emitter that loads. Depths 0 to 16 are
// walked and anything deeper is skipped.
void LoadFolder(HM_FILE file, const char* path, std::vector<HM_EMITTER>* out, int depth) {
  if (depth > 16 || Magic_SetCurrentFolder(file, path) != MAGIC_SUCCESS) return;
  MAGIC_FIND_DATA fd;
  for (const char* name = Magic_FindFirst(file, &fd, 3); name; name = Magic_FindNext(file, &fd)) {
    HM_EMITTER h = 0;
    if (fd.type == MAGIC_FOLDER) {
      LoadFolder(file, name, out, depth + 1);
    } else if (Magic_LoadEmitter(file, name, &h) == MAGIC_SUCCESS) {
      out->push_back(h);
    }
  }
  // Steps back to the parent, so the caller's loop goes on in its own folder.
  Magic_SetCurrentFolder(file, "..");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
  g_input.assign(reinterpret_cast<const char*>(bytes), size);
  Magic_SetFileReader(&ReadInput, &std::free);
  Magic_SetPictureSizeReader(&PictureSize);
  Magic_SetRandomSeed(1);
  HM_FILE file = 0;
  if (Magic_OpenFile("fuzz/input.ptc", &file) != MAGIC_SUCCESS) return 0;
  std::vector<HM_EMITTER> emitters;
  LoadFolder(file, "", &emitters, 0);
  // Atlases are built while the file is still open, before Magic_CloseAllFiles. The emitters are
  // used after that.
  Magic_CreateAtlases(256, 256, 2, 0.1f);
  Magic_CloseAllFiles();
  for (HM_EMITTER h : emitters) {
    Magic_SetLoopMode(h, 1);
    Magic_EmitterToInterval1(h, nullptr);
    for (int frame = 0; frame < 20; ++frame) {
      Magic_Update(h, 50.0);
      // Each frame reads particles through every child emitter and each of its particle types.
      for (int i = 0; i < Magic_GetEmitterCount(h); ++i) {
        const HM_EMITTER sub = Magic_GetEmitter(h, i);
        for (int k = 0; k < Magic_GetParticlesTypeCount(sub); ++k) {
          Magic_LockParticlesType(sub, k);
          MAGIC_PARTICLE_VERTEXES v;
          while (const MAGIC_PARTICLE* p = Magic_GetNextParticle()) Magic_GetParticleRectangle(p, &v);
          Magic_UnlockParticlesType();
        }
      }
    }
    // Each emitter is unloaded after its 20 frames.
    Magic_UnloadEmitter(h);
  }
  return 0;
}
