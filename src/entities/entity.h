// Entity: the game object of the system. It draws through exactly one
// strategy (nothing, a sprite, an animation, an extended animation, a particle
// system or a Magic Particles effect), runs timed transforms, keeps a string
// property map and its holding control, and moves one attached child with it.
#pragma once

#include <lua.hpp>

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/event.h"
#include "core/itransform.h"
#include "core/itransformable.h"
#include "core/object.h"
#include "core/release_mark.h"
#include "hgerect.h"
#include "hgevector.h"
#include "kept_quad.h"
#include "particles/magic/magic_particles.h"

class AnimationEx;
class hgeAnimation;
class hgeFont;
class hgeParticleSystem;
class hgeSprite;

class Entity : public Object, public IEventListener, public ITransformable {
 public:
  class AEntityStategy;
  class NoneStrategy;
  class SpriteStrategy;
  class AnimationStrategy;
  class AnimationExStrategy;
  class ParticlesStrategy;
  class MagicParticlesStrategy;

  // Kinds of drawing strategy, as GetStrategyType reports them.
  enum StrategyType : int {
    kNone = 0,
    kSprite = 1,
    kAnimation = 2,
    kAnimationEx = 3,
    kParticles = 4,
    kMagicParticles = 5,
  };
  enum AttachMode : int { kAttachSamePoint = 0, kAttachCentre = 1 };

  Entity();
  ~Entity() override;

  virtual float GetAlpha();
  // Always false.
  virtual bool Update(float dt);
  // Advances the picture by time that a sound channel measured (SyncEntity).
  virtual bool SyncUpdate(float dt);
  virtual void Render();
  // Asked after Render by a drawer that keeps a list's drawing between
  // frames. True when what Render drew stays the same until a change that
  // is reported (KeptDrawingChanges, hgeSprite::ReportedChanges): the quads
  // drawn are appended, and from then on such changes are reported. False:
  // drawn anew every frame.
  virtual bool KeepDrawing(const HGE* engine, std::vector<hgeQuad>* quads);
  virtual void SetHidden(bool hidden);
  virtual bool IsHidden();
  // Does not look at the hidden flag.
  virtual bool HitTest(float x, float y);
  // True when the entity took the click; plain entities never do.
  virtual bool OnClick(float x, float y, int key);

  void OnEvent(const Event& event) override;
  // The child follows (see AttachEntity).
  void SetPosition(float x, float y) override;
  void SetAlpha(float alpha) override;
  void OnTransformFinished(const ScriptCallback& onFinish) override;
  void OnTransformStep() override;

  // Fills this entity from the table on top of the Lua stack (stack kept).
  void LoadFromLuaTable(lua_State* L, const std::string& screenId);
  // Reads the "properties" sub-table of the table on top of the stack.
  void LoadPropertiesFromLuaTable(lua_State* L);

  // Forwarders to the strategy; kinds that do not support an operation throw.
  void SetRotation(float radians);
  void SetScale(float scale);
  void SetScale(float scaleX, float scaleY);
  void SetScaleX(float scaleX);
  void SetScaleY(float scaleY);
  void SetLayer(int layer);
  void SetFlip(bool flipX, bool flipY, bool flipHotSpot);
  void SetHotSpot(float x, float y);
  void SetColor(std::uint32_t argb);
  hgeVector GetPosition() const;
  float GetRotation() const;
  void GetScale(float* scaleX, float* scaleY) const;
  float GetScaleX() const;
  float GetScaleY() const;
  int GetLayer() const;
  // Living entities on kTopLayer, where flying items go above everything: a
  // draw pass that looks for them need walk its list only when there are any.
  static constexpr int kTopLayer = 128;
  static int CountOnTopLayer() { return s_onTopLayer; }
  // Moves with every change that can set a resting entity going: a new
  // entity, shown again, a strategy installed, a transform added or run out,
  // an item's state written, a blink started. A walk that found every item
  // of its list at rest passes the list by until it moves.
  static std::uint32_t Stirs() { return s_stirs; }
  static void Stir() { ++s_stirs; }
  // Moves with every change to what an entity whose drawing is kept draws
  // (KeepDrawing), and with every layer change.
  static std::uint32_t KeptDrawingChanges() { return s_keptDrawingChanges; }
  static void NoteKeptDrawingChange() { ++s_keptDrawingChanges; }
  void GetFlip(bool* flipX, bool* flipY) const;
  hgeVector GetHotSpot() const;
  hgeRect GetBoundingBox() const;
  std::uint32_t GetColor() const;
  void SetFont(std::shared_ptr<hgeFont> font);
  void SetText(const std::string& text);

  hgeSprite* GetSprite() const;
  hgeAnimation* GetAnimation() const;
  AnimationEx* GetAnimationEx() const;
  hgeParticleSystem* GetParticles() const;
  MagicParticles GetMagicParticles() const;
  // Stops the Magic Particles effect and plays it once from its start; a
  // given onFinish becomes the effect's own finish handler. False for an
  // entity that draws something else.
  bool RestartMagicParticles(const ScriptCallback* onFinish);
  int GetStrategyType() const { return m_strategyType; }
  AEntityStategy& GetStrategy() const { return *m_strategy; }

  // Strategy switches: the new strategy gets position, rotation and layer of
  // the old one (see each); colour, font and text start afresh.
  void SetNoneStrategy();
  // Also carries the hot spot; a kind without one gives the new sprite's own.
  void SetSprite(const hgeSprite* sprite);
  void SetAnimation(const hgeAnimation* animation);
  // The entity shares ownership of the animation.
  void SetAnimationEx(const std::shared_ptr<AnimationEx>& animation);
  void SetParticles(const hgeParticleSystem* particles);
  // Also carries the scale.
  void SetMagicParticles(const MagicParticles& effect, bool moveParticles);

  void SetProperty(const std::string& key, const std::string& value);
  // "" when absent.
  std::string GetProperty(const std::string& key) const;
  const std::map<std::string, std::string>& GetProperties() const { return m_properties; }

  // The GUI control holding the entity (borrowed; its id names it to Lua).
  // The entity may outlive it (a cursor drags it across screens): a holder
  // that goes lets go of its entities through ReleaseHolder.
  void SetHolder(IObject* holder) {
    m_holder = holder;
    m_holderGone = false;
  }
  IObject* GetHolder() const { return m_holder; }
  // From `holder`'s destructor: the entity names no holder from then on.
  void ReleaseHolder(const IObject* holder) {
    if (m_holder != holder || !holder) return;
    m_holder = nullptr;
    m_holderGone = true;
  }
  // The control that held the entity is gone.
  bool IsHolderGone() const { return m_holderGone; }
  // The mark of the screen the entity is held for: its extended animation,
  // this one or one installed later, hears no event once it is set.
  void SetReleaseMark(std::shared_ptr<const ReleaseMark> mark);

  // Runs from the next Update (also when added during one).
  void AddTransform(const std::shared_ptr<ITransform>& transform);
  // finish: each transform first ends at once (ITransform::Finish), its end
  // handling included.
  void RemoveTransforms(bool finish);
  bool HasTransforms() const { return !m_transforms.empty(); }
  // Entity::Update would advance nothing: hidden, or a still picture (or
  // none) with no transform to run.
  bool IsStill() const {
    return m_hidden || ((m_strategyType == kNone || m_strategyType == kSprite) &&
                        m_transforms.empty() && !m_transformFinished);
  }
  // Marks that a transform ran out, so that Update sweeps the list.
  void SetTransformFinished() {
    m_transformFinished = true;
    NoteChange();
  }

  // mode 0: the child is put on this entity's position; mode 1: on its
  // visual centre. An empty pointer detaches. Takes effect at the next move.
  void AttachEntity(const std::shared_ptr<Entity>& child, int mode);
  const std::shared_ptr<Entity>& GetAttachedEntity() const { return m_attached; }

 protected:
  void InstallStrategy(std::unique_ptr<AEntityStategy> strategy, int type);
  // A change that may set the entity going or alter what it draws.
  void NoteChange() {
    Stir();
    if (m_drawingKept) NoteKeptDrawingChange();
  }
  // For KeepDrawing when it keeps: the changes NoteChange and the strategy
  // see are reported from now on.
  void ReportDrawingChanges() { m_drawingKept = true; }
  // Whether Entity::Render draws only what AppendOwnDrawing appends, until
  // a change that is reported.
  bool CanKeepOwnDrawing(const HGE* engine) const;
  void AppendOwnDrawing(std::vector<hgeQuad>* quads);
  // For a quad kept from a sprite the entity does not own (a class-wide
  // panel): appended, and the sprite's changes reported; false when the
  // sprite draws to another engine.
  static bool AppendSharedQuad(const HGE* engine, hgeSprite& sprite, const KeptQuad& kept,
                               std::vector<hgeQuad>* quads) {
    if (!sprite.DrawsThrough(engine)) return false;
    sprite.ReportChanges();
    quads->push_back(kept.Quad());
    return true;
  }
  // Installs `next`, giving it the position, rotation, layer (and with
  // keepScale the scale) of the current strategy.
  void SwitchStrategy(std::unique_ptr<AEntityStategy> next, int type, bool keepScale);
  // Runs once each transform that is there when it starts, then sweeps
  // finished ones when one has run out.
  void UpdateTransforms(float dt);

 private:
  static int s_onTopLayer;
  static std::uint32_t s_stirs;
  static std::uint32_t s_keptDrawingChanges;
  // Set once KeepDrawing kept this entity's drawing.
  bool m_drawingKept = false;
  // Every change of m_layer goes through here, so the count stays true.
  void PutOnLayer(int layer) {
    s_onTopLayer += (layer == kTopLayer) - (m_layer == kTopLayer);
    m_layer = layer;
  }

  // What every frame's update and draw read comes first: the draw list's
  // walks touch one cache line of each entity.
  int m_strategyType = kNone;
  std::unique_ptr<AEntityStategy> m_strategy;
  // The entity's, not its strategy's: a switch keeps it.
  int m_layer = 0;
  bool m_hidden = false;
  bool m_transformFinished = false;
  std::vector<std::shared_ptr<ITransform>> m_transforms;
  // Moves whenever transforms leave the list, so a pass over it can tell.
  std::uint32_t m_transformRemovals = 0;
  IObject* m_holder = nullptr;
  bool m_holderGone = false;
  std::shared_ptr<const ReleaseMark> m_releaseMark;
  std::shared_ptr<Entity> m_attached;
  int m_attachMode = kAttachSamePoint;
  std::map<std::string, std::string> m_properties;
};

// The base of the drawing strategies: what every kind keeps the same way.
class Entity::AEntityStategy {
 public:
  AEntityStategy(const hgeVector& position, float scale, float rotation);
  AEntityStategy(const AEntityStategy&) = delete;
  AEntityStategy& operator=(const AEntityStategy&) = delete;
  virtual ~AEntityStategy();

  virtual void SetPosition(float x, float y);
  virtual void SetRotation(float radians);
  virtual void SetScale(float scaleX, float scaleY);
  virtual void SetColor(std::uint32_t argb);
  // Plain reads, the same for every kind, inline for the per-frame walks.
  hgeVector GetPosition() const { return hgeVector(m_x, m_y); }
  float GetRotation() const { return m_rotation; }
  void GetScale(float* scaleX, float* scaleY) const {
    if (scaleX) *scaleX = m_scaleX;
    if (scaleY) *scaleY = m_scaleY;
  }
  std::uint32_t GetColor() const { return m_color; }
  // Moves with every change of the position, rotation, scale or colour.
  std::uint32_t GetChanges() const { return m_changes; }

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

  // A null font keeps the current one; the strategy keeps a share of it.
  void SetFont(std::shared_ptr<hgeFont> font);
  hgeFont* GetFont() const { return m_font.get(); }
  void SetText(const std::string& text) { m_text = text; }
  const std::string& GetText() const { return m_text; }
  // Draws the kept quad again when nothing drawn changed since it was laid
  // out and there is no text to add; false leaves the drawing to Render.
  // Inline, so that a still picture costs its draw list no call to its kind.
  bool RedrawKept() const {
    if (!KeptQuadCurrent()) return false;
    m_kept.Redraw();
    return true;
  }
  bool KeptQuadCurrent() const {
    return m_keptSource && !m_font && m_keptChanges == m_changes && m_kept.Holds(*m_keptSource);
  }
  // The kept quad, for a drawer that replays it. From now on every change of
  // the strategy or of its sprite is reported (Entity::KeptDrawingChanges,
  // hgeSprite::ReportedChanges).
  const hgeQuad& KeepQuad() {
    m_reportsChanges = true;
    m_keptSource->ReportChanges();
    return m_kept.Quad();
  }
  // The kept quad is what Render draws, and goes to that engine.
  bool CanKeepQuad(const HGE* engine) const {
    return KeptQuadCurrent() && m_keptSource->DrawsThrough(engine);
  }
  // The text centred on the position, when there is a font and a text.
  void RenderText() {
    // The font first: most entities have none, and it is one load.
    if (m_font && !m_text.empty()) DrawText();
  }

 protected:
  // Every change of the position, rotation, scale or colour.
  void Changed();
  void DrawText();

  // What a redraw reads comes first, within one cache line.
  float m_x = 0.0f;
  float m_y = 0.0f;
  float m_scaleX = 1.0f;
  float m_scaleY = 1.0f;
  float m_rotation = 0.0f;
  std::uint32_t m_color = 0xFFFFFFFF;
  std::uint32_t m_changes = 0;
  // Set by KeepQuad.
  bool m_reportsChanges = false;
  // The changes count when m_kept was laid out.
  std::uint32_t m_keptChanges = 0;
  // What the kinds that keep their quad lay it out from; null for the others.
  hgeSprite* m_keptSource = nullptr;
  std::shared_ptr<hgeFont> m_font;
  KeptQuad m_kept;
  std::string m_text;
};

// Inline: the item kinds run them for every item every frame.
inline bool Entity::Update(float dt) {
  if (m_hidden) return false;
  // Nothing and a still sprite have nothing to advance.
  if (m_strategyType != kNone && m_strategyType != kSprite) m_strategy->Update(dt);
  // Most entities run no transform: skip the walk.
  if (!m_transforms.empty() || m_transformFinished) UpdateTransforms(dt);
  return false;
}

inline void Entity::Render() {
  if (!m_hidden && !m_strategy->RedrawKept()) m_strategy->Render();
}

inline bool Entity::CanKeepOwnDrawing(const HGE* engine) const {
  if (m_hidden || m_strategyType == kNone) return true;
  return m_strategyType == kSprite && m_transforms.empty() && !m_transformFinished &&
         m_strategy->CanKeepQuad(engine);
}

inline void Entity::AppendOwnDrawing(std::vector<hgeQuad>* quads) {
  if (!m_hidden && m_strategyType != kNone) quads->push_back(m_strategy->KeepQuad());
}

inline hgeVector Entity::GetPosition() const { return m_strategy->GetPosition(); }
inline float Entity::GetRotation() const { return m_strategy->GetRotation(); }
inline void Entity::GetScale(float* scaleX, float* scaleY) const {
  m_strategy->GetScale(scaleX, scaleY);
}
inline float Entity::GetScaleX() const {
  float sx, sy;
  m_strategy->GetScale(&sx, &sy);
  return sx;
}
inline float Entity::GetScaleY() const {
  float sx, sy;
  m_strategy->GetScale(&sx, &sy);
  return sy;
}
inline int Entity::GetLayer() const { return m_layer; }
inline std::uint32_t Entity::GetColor() const { return m_strategy->GetColor(); }

// An entity whose picture advances by the time a sound channel measured: its
// own Update only runs the transforms (hidden or not), one of which feeds
// SyncUpdate.
class SyncEntity : public Entity {
 public:
  SyncEntity();
  ~SyncEntity() override;

  bool Update(float dt) override;
  bool SyncUpdate(float dt) override;
};
