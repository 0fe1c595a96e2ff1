// CPU particle systems drawn with one sprite, and a manager of fire-and-forget
// systems.
#pragma once

#include <hge.h>

#include <array>
#include <cstddef>
#include <memory>
#include <vector>

#include "hge_engine_ref.h"
#include "hgecolor.h"
#include "hgerect.h"
#include "hgevector.h"

class hgeSprite;

enum : int {
  MAX_PARTICLES = 500,
  MAX_PSYSTEMS = 100,
};

// The parameters of a particle system; a particle file holds them in its
// first 128 bytes (see ParseParticleSystemInfo).
struct hgeParticleSystemInfo {
  hgeSprite* sprite = nullptr;  // not owned; a system without one draws nothing
  int nEmission = 0;            // particles per second
  float fLifetime = 0.0f;       // seconds of emission; -1 endless
  float fParticleLifeMin = 0.0f;
  float fParticleLifeMax = 0.0f;
  float fDirection = 0.0f;  // radians, 0 = up
  float fSpread = 0.0f;
  bool bRelative = false;  // direction relative to the emitter's movement
  float fSpeedMin = 0.0f;
  float fSpeedMax = 0.0f;
  float fGravityMin = 0.0f;
  float fGravityMax = 0.0f;
  float fRadialAccelMin = 0.0f;
  float fRadialAccelMax = 0.0f;
  float fTangentialAccelMin = 0.0f;
  float fTangentialAccelMax = 0.0f;
  float fSizeStart = 0.0f;
  float fSizeEnd = 0.0f;
  float fSizeVar = 0.0f;
  float fSpinStart = 0.0f;
  float fSpinEnd = 0.0f;
  float fSpinVar = 0.0f;
  hgeColorRGB colColorStart;  // r below 0: keep the sprite's colour, use only the alpha
  hgeColorRGB colColorEnd;
  float fColorVar = 0.0f;
  float fAlphaVar = 0.0f;
};

// Size of the parameter record in a particle file.
constexpr std::size_t kParticleSystemInfoSize = 128;

// Reads the little-endian parameter record at the start of a particle file;
// false when data is shorter than the record. The file's sprite field is not
// read (info->sprite is left as it is).
bool ParseParticleSystemInfo(const void* data, std::size_t size, hgeParticleSystemInfo* info);

struct hgeParticle {
  hgeVector vecLocation;
  hgeVector vecVelocity;
  float fGravity;
  float fRadialAccel;
  float fTangentialAccel;
  float fSpin;
  float fSpinDelta;
  float fSize;
  float fSizeDelta;
  hgeColorRGB colColor;
  hgeColorRGB colColorDelta;
  float fAge;
  float fTerminalAge;
};

class hgeParticleSystem {
 public:
  // Reads the parameters from a particle file; when it is missing or short the
  // failure is logged and the system keeps empty parameters (IsLoaded false).
  hgeParticleSystem(const char* filename, hgeSprite* sprite);
  // The same, keeping the sprite (and its copies keep it too).
  hgeParticleSystem(const char* filename, std::shared_ptr<hgeSprite> sprite);
  explicit hgeParticleSystem(const hgeParticleSystemInfo* psi);

  // False when the particle file could not be read.
  bool IsLoaded() const { return bLoaded; }

  void Render();
  void FireAt(float x, float y);
  void Fire();
  void Stop(bool bKillParticles = false);
  void Update(float fDeltaTime);
  void MoveTo(float x, float y, bool bMoveParticles = false);
  void Transpose(float x, float y) {
    fTx = x;
    fTy = y;
  }
  void SetScale(float scale) { fScale = scale; }
  void TrackBoundingBox(bool bTrack) { bUpdateBoundingBox = bTrack; }

  int GetParticlesAlive() const { return nParticlesAlive; }
  float GetAge() const { return fAge; }
  float GetScale() const { return fScale; }
  void GetPosition(float* x, float* y) const {
    *x = vecLocation.x;
    *y = vecLocation.y;
  }
  void GetTransposition(float* x, float* y) const {
    *x = fTx;
    *y = fTy;
  }
  // The tracked box scaled by the system's scale, without the transposition.
  hgeRect* GetBoundingBox(hgeRect* rect) const;

  hgeParticleSystemInfo info;

 private:
  void Emit(float fDeltaTime);

  float fAge = -2.0f;  // -2 stopped, -1 endless emission, else seconds since Fire
  float fEmissionResidue = 0.0f;
  hgeVector vecPrevLocation;
  hgeVector vecLocation;
  float fTx = 0.0f;
  float fTy = 0.0f;
  float fScale = 1.0f;
  int nParticlesAlive = 0;
  hgeRect rectBoundingBox;
  bool bUpdateBoundingBox = false;
  bool bLoaded = true;
  std::array<hgeParticle, MAX_PARTICLES> particles;  // the first nParticlesAlive live
  hgeEngineRef hge_;
  // What info.sprite points to, when the system keeps it.
  std::shared_ptr<hgeSprite> spriteShare_;
};

class hgeParticleManager {
 public:
  hgeParticleManager() = default;
  ~hgeParticleManager();
  hgeParticleManager(const hgeParticleManager&) = delete;
  hgeParticleManager& operator=(const hgeParticleManager&) = delete;

  void Update(float dt);
  void Render();

  // Null when MAX_PSYSTEMS systems already run. The system keeps `owner`
  // (what the info's sprite belongs to) for as long as it runs.
  hgeParticleSystem* SpawnPS(const hgeParticleSystemInfo* psi, float x, float y,
                             std::shared_ptr<const void> owner = nullptr);
  bool IsPSAlive(const hgeParticleSystem* ps) const;
  void Transpose(float x, float y);
  void GetTransposition(float* dx, float* dy) const {
    *dx = tX;
    *dy = tY;
  }
  void KillPS(hgeParticleSystem* ps);
  void KillAll();

 private:
  // Removes slot i, moving the last system into it.
  void Remove(std::size_t i);

  float tX = 0.0f;
  float tY = 0.0f;
  struct Spawned {
    std::shared_ptr<const void> owner;
    std::unique_ptr<hgeParticleSystem> system;
  };
  std::vector<Spawned> psList;
};
