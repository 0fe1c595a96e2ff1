// The particle runtime: reads our ".ptc" text files (PTC_FORMAT.md), simulates
// emitters on the CPU and reports their particles and atlas frames. It never
// draws; the MP_ wrapper classes are its only callers.
//
// Handles are positive ints that are never reused within a run; a stale or
// unknown handle makes a call fail harmlessly (MAGIC_ERROR, 0, false or null).
// Main thread only: the "current particles type" is one global selection.
#pragma once

#include <cstdint>

#include "particles/magic/runtime/fast_sincos.h"

typedef int HM_FILE;
typedef int HM_EMITTER;

#define MAGIC_SUCCESS (-1)
#define MAGIC_ERROR (-2)

// Find flags and MAGIC_FIND_DATA::type.
#define MAGIC_FOLDER 1
#define MAGIC_EMITTER 2

struct MAGIC_FIND_DATA {
  int type;          // MAGIC_FOLDER or MAGIC_EMITTER
  const char* name;  // valid until the file is closed
  // Iteration state; lives here so that nested iterations do not disturb each other.
  HM_FILE file;
  int folder;
  int index;
  int flags;
};

// One frame of a particles type. Fractions are of the atlas size; right < left
// or bottom < top means the frame is mirrored that way.
struct MAGIC_TEXTURE_INFO {
  int texture_id;  // atlas index; -1 before Magic_CreateAtlases
  int atlas_width;
  int atlas_height;
  float left, top, right, bottom;
  int frame_width;  // pixels in the atlas, after any down-scaling
  int frame_height;
  const char* file;  // picture, relative to the working folder
  const void* data;  // picture bytes instead of a file; null here
  unsigned length;
};

struct MAGIC_PARTICLE {
  float x, y;               // centre, screen pixels
  float size;               // current size factor, emitter scale included
  float angle;              // radians, clockwise
  std::uint32_t color;      // ARGB
  int frame;                // index into the type's frames
  float width, height;      // drawn size in pixels
};

// Corners in the order top-left, top-right, bottom-right, bottom-left.
struct MAGIC_PARTICLE_VERTEXES {
  float x1, y1, x2, y2, x3, y3, x4, y4;
};

// The body of Magic_GetParticleRectangle, inline for the per-particle draw.
inline void MagicParticleCorners(const MAGIC_PARTICLE& p, MAGIC_PARTICLE_VERTEXES* out) {
  const float hw = p.width * 0.5f, hh = p.height * 0.5f;
  // Exactly 1 and 0 for unturned particles.
  float s, c;
  magic_runtime::FastSinCos(p.angle, &s, &c);
  // Corner (dx, dy) is at x + dx*c - dy*s, y + dx*s + dy*c with dx = +-hw,
  // dy = +-hh: four products serve all corners, and negating a product is
  // exact, so the corners are bit for bit those of the full formula.
  const float wc = hw * c, ws = hw * s, hc = hh * c, hs = hh * s;
  out->x1 = p.x - wc + hs;
  out->y1 = p.y - ws - hc;
  out->x2 = p.x + wc + hs;
  out->y2 = p.y + ws - hc;
  out->x3 = p.x + wc - hs;
  out->y3 = p.y + ws + hc;
  out->x4 = p.x - wc - hs;
  out->y4 = p.y - ws + hc;
}

extern "C" {

// Extensions of this runtime.
// Reads a whole file; the result is given back through the release function.
// Without a reader files are read from the disk.
typedef void* (*MAGIC_READ_FILE)(const char* path, unsigned* size);
typedef void (*MAGIC_FREE_FILE)(void* data);
void Magic_SetFileReader(MAGIC_READ_FILE reader, MAGIC_FREE_FILE release);
// Size of a picture in pixels, for frames without a frame_size; nonzero on success.
typedef int (*MAGIC_PICTURE_SIZE)(const char* path, int* width, int* height);
void Magic_SetPictureSizeReader(MAGIC_PICTURE_SIZE reader);
// Receives the reason of every rejected file and other data problems.
typedef void (*MAGIC_LOG)(const char* message);
void Magic_SetLogCallback(MAGIC_LOG log);
// Seeds the generator that seeds every emitter loaded or duplicated afterwards.
void Magic_SetRandomSeed(unsigned seed);

// Files and enumeration.
int Magic_OpenFile(const char* path, HM_FILE* out);
void Magic_CloseAllFiles();
int Magic_SetCurrentFolder(HM_FILE file, const char* path);
const char* Magic_FindFirst(HM_FILE file, MAGIC_FIND_DATA* data, int flags);
const char* Magic_FindNext(HM_FILE file, MAGIC_FIND_DATA* data);
int Magic_LoadEmitter(HM_FILE file, const char* name, HM_EMITTER* out);
int Magic_DuplicateEmitter(HM_EMITTER from, HM_EMITTER* out);
int Magic_UnloadEmitter(HM_EMITTER emitter);

// Emitter settings.
const char* Magic_GetEmitterName(HM_EMITTER emitter);
int Magic_SetInterpolationMode(HM_EMITTER emitter, bool mode);
bool Magic_IsInterpolationMode(HM_EMITTER emitter);
int Magic_SetLoopMode(HM_EMITTER emitter, int mode);
int Magic_GetLoopMode(HM_EMITTER emitter);
int Magic_SetEmitterPositionMode(HM_EMITTER emitter, bool move_particles);
bool Magic_GetEmitterPositionMode(HM_EMITTER emitter);
int Magic_SetEmitterDirectionMode(HM_EMITTER emitter, bool rotate_particles);
bool Magic_GetEmitterDirectionMode(HM_EMITTER emitter);
int Magic_SetEmitterPosition(HM_EMITTER emitter, float x, float y);
int Magic_GetEmitterPosition(HM_EMITTER emitter, float* x, float* y);
int Magic_SetEmitterDirection(HM_EMITTER emitter, float angle);
int Magic_GetEmitterDirection(HM_EMITTER emitter, float* angle);
int Magic_SetScale(HM_EMITTER emitter, float scale);
float Magic_GetScale(HM_EMITTER emitter);

// Timeline (milliseconds).
bool Magic_Update(HM_EMITTER emitter, double time);
double Magic_GetUpdateTime(HM_EMITTER emitter);
int Magic_SetInterrupt(HM_EMITTER emitter, bool interrupt);
bool Magic_IsInterrupt(HM_EMITTER emitter);
int Magic_Stop(HM_EMITTER emitter);
int Magic_Restart(HM_EMITTER emitter);
bool Magic_IsInterval1(HM_EMITTER emitter);
double Magic_GetInterval1(HM_EMITTER emitter);
int Magic_EmitterToInterval1(HM_EMITTER emitter, const char* restore_file);
int Magic_SetPosition(HM_EMITTER emitter, double time);
double Magic_GetPosition(HM_EMITTER emitter);
bool Magic_InInterval(HM_EMITTER emitter);
int Magic_GetParticleCount(HM_EMITTER emitter);

// Structure, atlases and drawing.
int Magic_GetEmitterCount(HM_EMITTER emitter);
HM_EMITTER Magic_GetEmitter(HM_EMITTER emitter, int index);
int Magic_GetParticlesTypeCount(HM_EMITTER emitter);
int Magic_LockParticlesType(HM_EMITTER emitter, int index);
int Magic_UnlockParticlesType();
int Magic_GetTextureID();
int Magic_SetTextureID(int id);
int Magic_GetTextureCount();
const MAGIC_TEXTURE_INFO* Magic_GetTexture(int index);
bool Magic_IsIntensive();
MAGIC_PARTICLE* Magic_GetNextParticle();
// Extension: the particles Magic_GetNextParticle would still return, in its
// order, all at once: *count of them, *stride bytes apart (none when no type is
// locked). Magic_GetNextParticle then returns null until the next lock.
MAGIC_PARTICLE* Magic_GetParticles(int* count, int* stride);
// Extension: what drawing the locked type's particles takes, laid out by the
// last update, all at once and in Magic_GetNextParticle's order: their
// rectangles (as Magic_GetParticleRectangle makes them), ARGB colours and
// frame indexes. Returns their number (0 and nulls when no type is locked);
// the walk is left alone.
int Magic_GetParticleQuads(const MAGIC_PARTICLE_VERTEXES** rects, const std::uint32_t** colors,
                           const int** frames);
void Magic_GetParticleRectangle(const MAGIC_PARTICLE* particle, MAGIC_PARTICLE_VERTEXES* out);
int Magic_CreateAtlases(int width, int height, int step, float scale_step);

}  // extern "C"
