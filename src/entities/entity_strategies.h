// The drawing strategies of Entity. Each kind holds what it draws and answers
// position, scale, rotation, layer, colour, flip and hot spot for it; an
// operation that a kind does not support throws crush_exception.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "entities/entity.h"
#include "hgeanim.h"
#include "hgesprite.h"

class Entity::AEntityStategy {
 public:
  AEntityStategy(const hgeVector& position, float scale, float rotation, int layer);
  AEntityStategy(const AEntityStategy&) = delete;
  AEntityStategy& operator=(const AEntityStategy&) = delete;
  virtual ~AEntityStategy();

  virtual void SetPosition(float x, float y);
  virtual void SetRotation(float radians);
  virtual void SetScale(float scaleX, float scaleY);
  virtual void SetLayer(int layer);
  virtual void SetColor(std::uint32_t argb);
  virtual hgeVector GetPosition() const;
  virtual float GetRotation() const;
  virtual void GetScale(float* scaleX, float* scaleY) const;
  virtual int GetLayer() const;
  virtual std::uint32_t GetColor() const;

  virtual void SetFlip(bool flipX, bool flipY, bool flipHotSpot) = 0;
  virtual void SetHotSpot(float x, float y) = 0;
  virtual void Update(float dt) = 0;
  virtual void Render() = 0;
  virtual hgeSprite* GetSprite() = 0;
  virtual hgeAnimation* GetAnimation() = 0;
  virtual AnimationEx* GetAnimationEx() = 0;
  virtual hgeParticleSystem* GetParticles() = 0;
  virtual MagicParticles GetMagicParticles() = 0;
  virtual void GetFlip(bool* flipX, bool* flipY) = 0;
  virtual hgeVector GetHotSpot() = 0;
  virtual bool HitTest(float x, float y) = 0;
  virtual hgeRect GetBoundingBox() = 0;

  // A null font keeps the current one; the font belongs to its resource set.
  void SetFont(hgeFont* font);
  hgeFont* GetFont() const { return m_font; }
  void SetText(const std::string& text) { m_text = text; }
  const std::string& GetText() const { return m_text; }
  // The text centred on the position, when there is a font and a text.
  void RenderText();

 protected:
  float m_x = 0.0f;
  float m_y = 0.0f;
  float m_scaleX = 1.0f;
  float m_scaleY = 1.0f;
  float m_rotation = 0.0f;
  int m_layer = 0;
  hgeFont* m_font = nullptr;
  std::string m_text;
  std::uint32_t m_color = 0xFFFFFFFF;
};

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
  explicit SpriteStrategy(hgeSprite* sprite);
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
  hgeSprite m_sprite;
};

class Entity::AnimationStrategy : public Entity::AEntityStategy {
 public:
  // Plays its own copy of the animation.
  explicit AnimationStrategy(hgeAnimation* animation);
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
  explicit ParticlesStrategy(hgeParticleSystem* particles);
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
