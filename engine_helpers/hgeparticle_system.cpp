/*
 * Simulates and draws one particle emitter from the settings in info. The system's fAge holds its
 * state: -2 is stopped, -1 runs without end, and 0 or more counts toward info.fLifetime. Fire,
 * Stop, FireAt and MoveTo set that state and the emitter position. Update ages the system, moves
 * and retires live particles, then Emit spawns new ones along the path from the previous position.
 * Render draws them all with the one sprite in info. Live particles are packed at the front of
 * particles, nParticlesAlive long, and the bounding box is kept unscaled.
 */
#include <algorithm>
#include <cmath>

#include "hgeparticle.h"
#include "hgesprite.h"

namespace {

const float kHalfPi = 1.57079632679489662f;

// Change per second that brings value to target over the particle's life; a
// particle without life changes nothing (it dies on the next update).
float DeltaOverLife(float target, float value, float life) { return life > 0.0f ? (target - value) / life : 0.0f; }

}  // namespace

// Delegates with the raw pointer, then keeps the share, so the sprite that info.sprite points at
// outlives the caller's handle.
hgeParticleSystem::hgeParticleSystem(const char* filename, std::shared_ptr<hgeSprite> sprite)
    : hgeParticleSystem(filename, sprite.get()) {
  spriteShare_ = std::move(sprite);
}

hgeParticleSystem::hgeParticleSystem(const char* filename, hgeSprite* sprite) {
  std::uint32_t size = 0;
  // Without an engine or a file name nothing is read and the system stays unloaded.
  void* data = hge_ && filename ? hge_->Resource_Load(filename, &size) : nullptr;
  bLoaded = data && ParseParticleSystemInfo(data, size, &info);
  // The file data is freed whether or not parsing succeeded.
  if (data) hge_->Resource_Free(data);
  if (hge_ && !bLoaded) hge_->System_Log("Particle system %s can't be loaded.", filename ? filename : "");
  if (hge_ && bLoaded && !sprite) hge_->System_Log("Particle system %s has no sprite.", filename);
  // The sprite is stored even when loading failed.
  info.sprite = sprite;
}

// A null psi leaves the default settings.
hgeParticleSystem::hgeParticleSystem(const hgeParticleSystemInfo* psi) {
  if (psi) info = *psi;
}

// A lifetime of -1 gives age -1, which Update never advances, so the system emits until Stop.
void hgeParticleSystem::Fire() { fAge = info.fLifetime == -1.0f ? -1.0f : 0.0f; }

void hgeParticleSystem::Stop(bool bKillParticles) {
  // Age -2 stops emission; live particles still age out unless bKillParticles drops them.
  fAge = -2.0f;
  if (bKillParticles) {
    // Slots past nParticlesAlive are unused, so resetting the count is enough.
    nParticlesAlive = 0;
    rectBoundingBox.Clear();
  }
}

void hgeParticleSystem::FireAt(float x, float y) {
  // Stopping first makes MoveTo take its stopped branch, so the new burst does not trail from the
  // old position.
  Stop(false);
  MoveTo(x, y, false);
  Fire();
}

void hgeParticleSystem::MoveTo(float x, float y, bool bMoveParticles) {
  // Moving the particles shifts them and the previous position by the same offset, so the trail
  // moves rigidly.
  if (bMoveParticles) {
    const float dx = x - vecLocation.x;
    const float dy = y - vecLocation.y;
    for (int i = 0; i < nParticlesAlive; ++i) {
      particles[i].vecLocation.x += dx;
      particles[i].vecLocation.y += dy;
    }
    vecPrevLocation.x += dx;
    vecPrevLocation.y += dy;
  } else if (fAge == -2.0f) {
    // A stopped system does not trail from where it was.
    vecPrevLocation.x = x;
    vecPrevLocation.y = y;
  } else {
    // A running system keeps the old position as the start of the segment the next Emit spreads
    // particles along.
    vecPrevLocation = vecLocation;
  }
  vecLocation.x = x;
  vecLocation.y = y;
}

hgeRect* hgeParticleSystem::GetBoundingBox(hgeRect* rect) const {
  *rect = rectBoundingBox;
  // The stored box is in particle space; only the returned copy is scaled.
  rect->x1 *= fScale;
  rect->y1 *= fScale;
  rect->x2 *= fScale;
  rect->y2 *= fScale;
  return rect;
}

void hgeParticleSystem::Update(float fDeltaTime) {
  if (fAge >= 0.0f) {
    fAge += fDeltaTime;
    // Reaching the lifetime stops the system; an endless system at -1 never enters this branch.
    if (fAge >= info.fLifetime) fAge = -2.0f;
  }
  // The box is rebuilt each update from the survivors and the new particles.
  if (bUpdateBoundingBox) rectBoundingBox.Clear();

  for (int i = 0; i < nParticlesAlive;) {
    hgeParticle& par = particles[i];
    par.fAge += fDeltaTime;
    if (par.fAge >= par.fTerminalAge) {
      // Swap-remove: the last particle fills this slot and i stays, so the moved one is updated in
      // this same pass; particle order is not kept.
      par = particles[--nParticlesAlive];
      continue;
    }
    hgeVector radial = par.vecLocation - vecLocation;
    radial.Normalize();
    // Tangential is radial turned a quarter turn, so tangential acceleration circles the emitter.
    hgeVector tangential(-radial.y, radial.x);
    radial *= par.fRadialAccel;
    tangential *= par.fTangentialAccel;
    par.vecVelocity += (radial + tangential) * fDeltaTime;
    // Gravity acts on y only.
    par.vecVelocity.y += par.fGravity * fDeltaTime;
    par.vecLocation += par.vecVelocity * fDeltaTime;
    par.fSpin += par.fSpinDelta * fDeltaTime;
    par.fSize += par.fSizeDelta * fDeltaTime;
    par.colColor += par.colColorDelta * fDeltaTime;
    if (bUpdateBoundingBox) rectBoundingBox.Encapsulate(par.vecLocation.x, par.vecLocation.y);
    ++i;
  }

  // Only a stopped system (-2) skips emission; running and endless ones both emit.
  if (fAge != -2.0f) Emit(fDeltaTime);
  // The next frame's trail starts where this one ends.
  vecPrevLocation = vecLocation;
}

void hgeParticleSystem::Emit(float fDeltaTime) {
  // The fraction left over is carried on: 30 per second at 1/60 s gives 0.5, so no particle this
  // frame and one the next.
  const float needed = static_cast<float>(info.nEmission) * fDeltaTime + fEmissionResidue;
  // The negated test also catches NaN, and drops the residue.
  if (!(needed > 0.0f)) {
    fEmissionResidue = 0.0f;
    return;
  }
  const float whole = std::floor(needed);
  fEmissionResidue = needed - whole;
  // Capped before the int conversion; the loop also stops when the pool is full, and that surplus
  // is lost, not carried.
  const int created = static_cast<int>(std::min(whole, static_cast<float>(MAX_PARTICLES)));

  // The random draws keep this order: seeded runs must repeat exactly.
  for (int k = 0; k < created && nParticlesAlive < MAX_PARTICLES; ++k) {
    hgeParticle& par = particles[nParticlesAlive];
    par.fAge = 0.0f;
    par.fTerminalAge = hge_->Random_Float(info.fParticleLifeMin, info.fParticleLifeMax);

    // Each particle starts at a random point on the segment the emitter moved along this frame,
    // plus up to 2 units of jitter per axis, so a fast emitter leaves an unbroken trail.
    par.vecLocation = vecPrevLocation + (vecLocation - vecPrevLocation) * hge_->Random_Float(0.0f, 1.0f);
    par.vecLocation.x += hge_->Random_Float(-2.0f, 2.0f);
    par.vecLocation.y += hge_->Random_Float(-2.0f, 2.0f);

    // Centred on fDirection within fSpread; a direction and spread of 0 give angle -kHalfPi and a
    // velocity of (0, -1), toward negative y.
    float angle = info.fDirection - kHalfPi + hge_->Random_Float(0.0f, info.fSpread) - info.fSpread / 2.0f;
    // Turns the emission by the direction of the emitter's last movement.
    if (info.bRelative) angle += (vecPrevLocation - vecLocation).Angle() + kHalfPi;
    par.vecVelocity.x = std::cos(angle);
    par.vecVelocity.y = std::sin(angle);
    par.vecVelocity *= hge_->Random_Float(info.fSpeedMin, info.fSpeedMax);

    par.fGravity = hge_->Random_Float(info.fGravityMin, info.fGravityMax);
    par.fRadialAccel = hge_->Random_Float(info.fRadialAccelMin, info.fRadialAccelMax);
    par.fTangentialAccel = hge_->Random_Float(info.fTangentialAccelMin, info.fTangentialAccelMax);

    const float life = par.fTerminalAge;
    // The start lies between fSizeStart and the point fSizeVar of the way to fSizeEnd, and the
    // delta reaches fSizeEnd at terminal age: start 1, end 3 and var 0.5 pick within 1 to 2, and a
    // start of 1.5 over a life of 2 grows 0.75 per second.
    par.fSize = hge_->Random_Float(info.fSizeStart, info.fSizeStart + (info.fSizeEnd - info.fSizeStart) * info.fSizeVar);
    par.fSizeDelta = DeltaOverLife(info.fSizeEnd, par.fSize, life);
    par.fSpin = hge_->Random_Float(info.fSpinStart, info.fSpinStart + (info.fSpinEnd - info.fSpinStart) * info.fSpinVar);
    par.fSpinDelta = DeltaOverLife(info.fSpinEnd, par.fSpin, life);

    const hgeColorRGB& start = info.colColorStart;
    const hgeColorRGB& end = info.colColorEnd;
    par.colColor.r = hge_->Random_Float(start.r, start.r + (end.r - start.r) * info.fColorVar);
    par.colColor.g = hge_->Random_Float(start.g, start.g + (end.g - start.g) * info.fColorVar);
    par.colColor.b = hge_->Random_Float(start.b, start.b + (end.b - start.b) * info.fColorVar);
    // Alpha takes its own variance, fAlphaVar.
    par.colColor.a = hge_->Random_Float(start.a, start.a + (end.a - start.a) * info.fAlphaVar);
    par.colColorDelta.r = DeltaOverLife(end.r, par.colColor.r, life);
    par.colColorDelta.g = DeltaOverLife(end.g, par.colColor.g, life);
    par.colColorDelta.b = DeltaOverLife(end.b, par.colColor.b, life);
    par.colColorDelta.a = DeltaOverLife(end.a, par.colColor.a, life);

    if (bUpdateBoundingBox) rectBoundingBox.Encapsulate(par.vecLocation.x, par.vecLocation.y);
    ++nParticlesAlive;
  }
}

void hgeParticleSystem::Render() {
  hgeSprite* sprite = info.sprite;
  if (!sprite) return;
  const std::uint32_t sprite_color = sprite->GetColor();
  // A negative start red marks a system that keeps the sprite's RGB and takes only alpha from each
  // particle.
  const bool keep_sprite_color = info.colColorStart.r < 0.0f;
  for (int i = 0; i < nParticlesAlive; ++i) {
    const hgeParticle& par = particles[i];
    if (keep_sprite_color) {
      // Through the colour's own conversion: a file's NaN gives 0, not an undefined cast.
      const std::uint32_t alpha = hgeColorRGB(0.0f, 0.0f, 0.0f, par.colColor.a).GetHWColor() & 0xFF000000u;
      sprite->SetColor((sprite_color & 0x00FFFFFFu) | alpha);
    } else {
      sprite->SetColor(par.colColor.GetHWColor());
    }
    // The angle is spin times age; the position is scaled by fScale, then offset by fTx and fTy.
    sprite->RenderEx(par.vecLocation.x * fScale + fTx, par.vecLocation.y * fScale + fTy, par.fSpin * par.fAge,
                     par.fSize * fScale);
  }
  // The sprite is shared, so its colour is put back.
  sprite->SetColor(sprite_color);
}
