// The drawing strategies of Entity (their base is in entities/entity.h). Each
// kind holds what it draws and answers flip and hot spot for it; an operation
// that a kind does not support throws crush_exception.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "entities/entity.h"
#include "hgeanim.h"
#include "hgesprite.h"
#include "kept_quad.h"

class Entity::NoneStrategy : public Entity::AEntityStategy {
 public:
  NoneStrategy();
  void SetFlip(bool, bool, bool) override {}
  void SetHotSpot(float, float) override {}
  void Update(float) override {}
  void Render() override {}
  hgeSprite* GetSprite() override { return nullptr; }
  hgeAnimation* GetAnimation() override { return nullptr; }
  AnimationEx* GetAnimationEx() override { return nullptr; }
  hgeParticleSystem* GetParticles() override { return nullptr; }
  MagicParticles GetMagicParticles() override;
  void GetFlip(bool*, bool*) override {}
  hgeVector GetHotSpot() override { return hgeVector(0.0f, 0.0f); }
  bool HitTest(float, float) override { return false; }
  hgeRect GetBoundingBox() override { return hgeRect(); }
};

class Entity::SpriteStrategy : public Entity::AEntityStategy {
 public:
  // Draws its own copy of the sprite (an empty one for null).
  explicit SpriteStrategy(const hgeSprite* sprite);
  void SetFlip(bool flipX, bool flipY, bool flipHotSpot) override;
  void SetHotSpot(float x, float y) override;
  void Update(float) override {}
  void Render() override;
  hgeSprite* GetSprite() override { return &m_sprite; }
  hgeAnimation* GetAnimation() override { return nullptr; }
  AnimationEx* GetAnimationEx() override { return nullptr; }
  hgeParticleSystem* GetParticles() override { return nullptr; }
  MagicParticles GetMagicParticles() override;
  void GetFlip(bool* flipX, bool* flipY) override;
  hgeVector GetHotSpot() override;
  bool HitTest(float x, float y) override;
  hgeRect GetBoundingBox() override;

 private:
  // Most sprites stand still: their quad (kept in the base) is drawn again
  // as it was.
  hgeSprite m_sprite;
};

class Entity::AnimationStrategy : public Entity::AEntityStategy {
 public:
  // Plays its own copy of the animation.
  explicit AnimationStrategy(const hgeAnimation* animation);
  void SetFlip(bool flipX, bool flipY, bool flipHotSpot) override;
  void SetHotSpot(float x, float y) override;
  void Update(float dt) override;
  void Render() override;
  hgeSprite* GetSprite() override { return nullptr; }
  hgeAnimation* GetAnimation() override { return m_animation.get(); }
  AnimationEx* GetAnimationEx() override { return nullptr; }
  hgeParticleSystem* GetParticles() override { return nullptr; }
  MagicParticles GetMagicParticles() override;
  void GetFlip(bool* flipX, bool* flipY) override;
  hgeVector GetHotSpot() override;
  bool HitTest(float x, float y) override;
  hgeRect GetBoundingBox() override;

 private:
  // Redrawn as it was (the quad kept in the base) until the frame or
  // anything else drawn changes.
  std::shared_ptr<hgeAnimation> m_animation;
};

class Entity::AnimationExStrategy : public Entity::AEntityStategy {
 public:
  // Owns the animation (shared with whoever built it) and plays it.
  explicit AnimationExStrategy(const std::shared_ptr<AnimationEx>& animation);
  ~AnimationExStrategy() override;
  void SetFlip(bool, bool, bool) override;
  void SetHotSpot(float, float) override;
  void Update(float dt) override;
  void Render() override;
  hgeSprite* GetSprite() override { return nullptr; }
  hgeAnimation* GetAnimation() override { return nullptr; }
  AnimationEx* GetAnimationEx() override { return m_animation.get(); }
  hgeParticleSystem* GetParticles() override { return nullptr; }
  MagicParticles GetMagicParticles() override;
  void GetFlip(bool*, bool*) override;
  hgeVector GetHotSpot() override;
  bool HitTest(float x, float y) override;
  hgeRect GetBoundingBox() override;

 private:
  std::shared_ptr<AnimationEx> m_animation;
};

class Entity::ParticlesStrategy : public Entity::AEntityStategy {
 public:
  // Fires its own copy of the system.
  explicit ParticlesStrategy(const hgeParticleSystem* particles);
  ~ParticlesStrategy() override;
  void SetPosition(float x, float y) override;
  void SetFlip(bool, bool, bool) override;
  void SetHotSpot(float, float) override;
  void Update(float dt) override;
  void Render() override;
  hgeSprite* GetSprite() override;
  hgeAnimation* GetAnimation() override;
  AnimationEx* GetAnimationEx() override;
  hgeParticleSystem* GetParticles() override { return m_particles.get(); }
  MagicParticles GetMagicParticles() override;
  void GetFlip(bool*, bool*) override;
  hgeVector GetHotSpot() override;
  bool HitTest(float, float) override { return false; }
  hgeRect GetBoundingBox() override;

 private:
  std::unique_ptr<hgeParticleSystem> m_particles;
};

class Entity::MagicParticlesStrategy : public Entity::AEntityStategy {
 public:
  // The copy shares the effect's emitter.
  MagicParticlesStrategy(const MagicParticles& effect, bool moveParticles);
  void SetPosition(float x, float y) override;
  void SetFlip(bool, bool, bool) override {}
  void SetHotSpot(float, float) override {}
  void Update(float dt) override;
  void Render() override;
  hgeSprite* GetSprite() override { return nullptr; }
  hgeAnimation* GetAnimation() override { return nullptr; }
  AnimationEx* GetAnimationEx() override { return nullptr; }
  hgeParticleSystem* GetParticles() override { return nullptr; }
  MagicParticles GetMagicParticles() override { return m_effect; }
  // The effect itself, not a copy: its finish handler is this entity's.
  MagicParticles& GetEffect() { return m_effect; }
  void GetFlip(bool*, bool*) override {}
  hgeVector GetHotSpot() override;
  bool HitTest(float, float) override { return false; }
  hgeRect GetBoundingBox() override;
  bool GetMoveParticles() const { return m_moveParticles; }

 private:
  MagicParticles m_effect;
  bool m_moveParticles;
};
