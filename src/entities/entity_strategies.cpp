/*
 * Implements the drawing strategies an Entity hands its drawing to: a base that holds position,
 * scale, rotation, colour, font and text, and kinds for nothing, a sprite, an animation, an
 * extended animation, a particle system and a Magic Particles effect. Each base setter counts a
 * change through Changed. The sprite and animation kinds compare that count with the one they last
 * drew at, so an unchanged entity sends its kept quad again instead of rebuilding it. Each kind
 * works on its own copy or a shared pointer of what it draws. An operation a kind cannot answer
 * throws crush_exception through Unsupported, tagged with the caller's line.
 */
#include "entities/entity_strategies.h"

#include "core/debug.h"
#include "entities/animation_ex.h"
#include "entities/entity_file.h"
#include "hgecolor.h"
#include "hgefont.h"
#include "hgeparticle.h"
#include "core/math_2d.h"
#include "core/pixel_hit_test.h"

namespace {

// Marked noreturn, so the kinds' unsupported getters, though declared to return a value, end here
// by throwing with this file's name and the calling line.
[[noreturn]] void Unsupported(int line, const char* message) {
  throw crush_exception(kEntityFile, line, message);
}

// The box of a sprite or animation drawn at (x, y), without scale or rotation.
hgeRect BoxAt(const hgeSprite& sprite, float x, float y) {
  float hotX, hotY;
  sprite.GetHotSpot(&hotX, &hotY);
  // The hot spot is the drawing point, so the box starts that far up and left: a 32x16 sprite with
  // hot spot (16, 8) drawn at (100, 50) gives (84, 42) to (116, 58).
  const float left = x - hotX;
  const float top = y - hotY;
  return hgeRect(left, top, left + sprite.GetWidth(), top + sprite.GetHeight());
}

}  // namespace

// --- base ---

Entity::AEntityStategy::AEntityStategy(const hgeVector& position, float scale, float rotation)
    : m_x(position.x), m_y(position.y), m_scaleX(scale), m_scaleY(scale), m_rotation(rotation) {}

Entity::AEntityStategy::~AEntityStategy() = default;

// Every base setter ends here. Render compares this counter with m_keptChanges, so a setter that
// skipped it would leave the old quad on screen. When m_reportsChanges is set, the change is also
// reported to Entity.
void Entity::AEntityStategy::Changed() {
  ++m_changes;
  if (m_reportsChanges) Entity::NoteKeptDrawingChange();
}

void Entity::AEntityStategy::SetPosition(float x, float y) {
  m_x = x;
  m_y = y;
  Changed();
}
void Entity::AEntityStategy::SetRotation(float radians) {
  m_rotation = radians;
  Changed();
}
void Entity::AEntityStategy::SetScale(float scaleX, float scaleY) {
  m_scaleX = scaleX;
  m_scaleY = scaleY;
  Changed();
}
void Entity::AEntityStategy::SetColor(std::uint32_t argb) {
  m_color = argb;
  Changed();
}

void Entity::AEntityStategy::SetFont(std::shared_ptr<hgeFont> font) {
  // A null font is ignored and the previous one stays.
  if (font) m_font = std::move(font);
}

void Entity::AEntityStategy::DrawText() {
  // Centres the text on the entity's position both ways.
  m_font->Render(m_x, m_y, HGETEXT_CENTER | HGETEXT_MIDDLE, m_text.c_str());
}

// --- none ---

Entity::NoneStrategy::NoneStrategy() : AEntityStategy(hgeVector(0.0f, 0.0f), 1.0f, 0.0f) {}

MagicParticles Entity::NoneStrategy::GetMagicParticles() { Unsupported(__LINE__, "not applicable."); }

// --- sprite ---

Entity::SpriteStrategy::SpriteStrategy(const hgeSprite* sprite)
    : AEntityStategy(hgeVector(0.0f, 0.0f), 1.0f, 0.0f), m_sprite(0, 0.0f, 0.0f, 0.0f, 0.0f) {
  // A null sprite leaves the empty sprite built in the initializer list: no texture and zero size.
  if (sprite) m_sprite = *sprite;
  // The base's kept source is this strategy's own copy, not the caller's sprite.
  m_keptSource = &m_sprite;
}

void Entity::SpriteStrategy::SetFlip(bool flipX, bool flipY, bool flipHotSpot) {
  m_sprite.SetFlip(flipX, flipY, flipHotSpot);
}
void Entity::SpriteStrategy::SetHotSpot(float x, float y) { m_sprite.SetHotSpot(x, y); }

void Entity::SpriteStrategy::Render() {
  // Nothing drawn moved since the quad was kept: the colour is on the sprite
  // already and the corners are where they were.
  if (m_keptChanges == m_changes && m_kept.Holds(m_sprite)) {
    m_kept.Redraw();
  } else {
    // With -1 the colour goes to all four corners; it is set before RenderEx so the kept quad
    // carries it.
    m_sprite.SetColor(m_color, -1);
    m_kept.RenderEx(m_sprite, m_x, m_y, m_rotation, m_scaleX, m_scaleY);
    // Records which change the kept quad reflects: the next Render with no setter called in
    // between takes the redraw branch.
    m_keptChanges = m_changes;
  }
  RenderText();
}

MagicParticles Entity::SpriteStrategy::GetMagicParticles() {
  Unsupported(__LINE__, "not applicable.");
}
void Entity::SpriteStrategy::GetFlip(bool* flipX, bool* flipY) { m_sprite.GetFlip(flipX, flipY); }
hgeVector Entity::SpriteStrategy::GetHotSpot() {
  hgeVector hot;
  m_sprite.GetHotSpot(&hot.x, &hot.y);
  return hot;
}
bool Entity::SpriteStrategy::HitTest(float x, float y) {
  const hgeVector position(m_x, m_y);
  // Only the horizontal scale is passed, so a sprite scaled unevenly is hit-tested at its
  // horizontal scale.
  return TestPointOnSprite(x, y, &m_sprite, &position, m_scaleX, m_rotation);
}
// Scale and rotation are ignored, as BoxAt ignores them.
hgeRect Entity::SpriteStrategy::GetBoundingBox() { return BoxAt(m_sprite, m_x, m_y); }

// --- animation ---

Entity::AnimationStrategy::AnimationStrategy(const hgeAnimation* animation)
    : AEntityStategy(hgeVector(0.0f, 0.0f), 1.0f, 0.0f) {
  // A null animation leaves m_animation empty, and each member below checks for that before use.
  if (animation) {
    m_animation = std::make_shared<hgeAnimation>(*animation);
    // Playing the copy lets each entity run its own frames, independent of the animation it was
    // copied from.
    m_animation->Play();
    m_keptSource = m_animation.get();
  }
}

void Entity::AnimationStrategy::SetFlip(bool flipX, bool flipY, bool flipHotSpot) {
  if (m_animation) m_animation->SetFlip(flipX, flipY, flipHotSpot);
}
void Entity::AnimationStrategy::SetHotSpot(float x, float y) {
  if (m_animation) m_animation->SetHotSpot(x, y);
}
void Entity::AnimationStrategy::Update(float dt) {
  if (m_animation) m_animation->Update(dt);
}
void Entity::AnimationStrategy::Render() {
  if (m_animation) {
    if (m_keptChanges == m_changes && m_kept.Holds(*m_animation)) {
      m_kept.Redraw();
    } else {
      m_animation->SetColor(m_color, -1);
      m_kept.RenderEx(*m_animation, m_x, m_y, m_rotation, m_scaleX, m_scaleY);
      m_keptChanges = m_changes;
    }
  }
  RenderText();
}
MagicParticles Entity::AnimationStrategy::GetMagicParticles() {
  Unsupported(__LINE__, "not applicable.");
}
void Entity::AnimationStrategy::GetFlip(bool* flipX, bool* flipY) {
  if (m_animation) m_animation->GetFlip(flipX, flipY);
}
hgeVector Entity::AnimationStrategy::GetHotSpot() {
  hgeVector hot;
  if (m_animation) m_animation->GetHotSpot(&hot.x, &hot.y);
  return hot;
}
bool Entity::AnimationStrategy::HitTest(float x, float y) {
  const hgeVector position(m_x, m_y);
  return TestPointOnAnimation(x, y, m_animation.get(), &position, m_scaleX, m_rotation);
}
hgeRect Entity::AnimationStrategy::GetBoundingBox() {
  // With no animation the box is an empty hgeRect.
  return m_animation ? BoxAt(*m_animation, m_x, m_y) : hgeRect();
}

// --- extended animation ---

Entity::AnimationExStrategy::AnimationExStrategy(const std::shared_ptr<AnimationEx>& animation)
    : AEntityStategy(hgeVector(0.0f, 0.0f), 1.0f, 0.0f), m_animation(animation) {
  // The pointer is shared, so Play acts on the same animation its builder holds.
  if (m_animation) m_animation->Play();
}

Entity::AnimationExStrategy::~AnimationExStrategy() = default;

void Entity::AnimationExStrategy::SetFlip(bool, bool, bool) {
  Unsupported(__LINE__, "animationEx not support SetFlip method.");
}
void Entity::AnimationExStrategy::SetHotSpot(float, float) {
  Unsupported(__LINE__, "animationEx not support SetHotSpot method.");
}
void Entity::AnimationExStrategy::Update(float dt) {
  if (m_animation) m_animation->Update(dt);
}
void Entity::AnimationExStrategy::Render() {
  if (m_animation) {
    // No kept quad here: the colour is set and the current animation drawn on every Render.
    m_animation->GetCurrentAnimation()->SetColor(m_color, -1);
    // The horizontal factor scales both axes.
    m_animation->Render(m_x, m_y, m_rotation, m_scaleX);
  }
  RenderText();
}
MagicParticles Entity::AnimationExStrategy::GetMagicParticles() {
  Unsupported(__LINE__, "not applicable.");
}
void Entity::AnimationExStrategy::GetFlip(bool*, bool*) {
  Unsupported(__LINE__, "animationEx not support GetFlip method.");
}
hgeVector Entity::AnimationExStrategy::GetHotSpot() {
  return m_animation ? m_animation->GetHotSpot() : hgeVector(0.0f, 0.0f);
}
bool Entity::AnimationExStrategy::HitTest(float x, float y) {
  // Without an animation nothing is hit.
  if (!m_animation) return false;
  const hgeVector position(m_x, m_y);
  return TestPointOnAnimation(x, y, m_animation->GetCurrentAnimation(), &position, m_scaleX,
                              m_rotation);
}
hgeRect Entity::AnimationExStrategy::GetBoundingBox() {
  return m_animation ? m_animation->GetBoundingBox(m_x, m_y) : hgeRect();
}

// --- particles ---

Entity::ParticlesStrategy::ParticlesStrategy(const hgeParticleSystem* particles)
    : AEntityStategy(hgeVector(0.0f, 0.0f), 1.0f, 0.0f) {
  if (particles) {
    m_particles = std::make_unique<hgeParticleSystem>(*particles);
    // The copy is fired at construction, so it emits from its first Update.
    m_particles->Fire();
  }
}

Entity::ParticlesStrategy::~ParticlesStrategy() = default;

void Entity::ParticlesStrategy::SetPosition(float x, float y) {
  AEntityStategy::SetPosition(x, y);
  // Passing true moves the particles already emitted along with the emitter, not only where new
  // ones start.
  if (m_particles) m_particles->MoveTo(x, y, true);
}
void Entity::ParticlesStrategy::SetFlip(bool, bool, bool) {
  Unsupported(__LINE__, "Particles Entry not support SetFlip method.");
}
void Entity::ParticlesStrategy::SetHotSpot(float, float) {
  Unsupported(__LINE__, "Particles Entry not support SetHotSpot method.");
}
void Entity::ParticlesStrategy::Update(float dt) {
  if (!m_particles) return;
  hgeVector at;
  m_particles->GetPosition(&at.x, &at.y);
  // The system drifted from where the entity put it: put it back.
  if (Distance(at, hgeVector(m_x, m_y)) >= 0.5f) SetPosition(m_x, m_y);
  m_particles->Update(dt);
}
void Entity::ParticlesStrategy::Render() {
  if (m_particles) m_particles->Render();
  // Text is drawn over the particles when there is a system and also when there is none.
  RenderText();
}
hgeSprite* Entity::ParticlesStrategy::GetSprite() {
  Unsupported(__LINE__, "Particles Entry not support GetSprite method.");
}
hgeAnimation* Entity::ParticlesStrategy::GetAnimation() {
  Unsupported(__LINE__, "Particles Entry not support GetAnimation method.");
}
AnimationEx* Entity::ParticlesStrategy::GetAnimationEx() {
  Unsupported(__LINE__, "Particles Entry not support GetAnimationEx method.");
}
MagicParticles Entity::ParticlesStrategy::GetMagicParticles() {
  Unsupported(__LINE__, "not applicable.");
}
void Entity::ParticlesStrategy::GetFlip(bool*, bool*) {
  Unsupported(__LINE__, "Particles Entry not support GetFlip method.");
}
hgeVector Entity::ParticlesStrategy::GetHotSpot() {
  Unsupported(__LINE__, "Particles Entry not support GetHotSpot method.");
}
hgeRect Entity::ParticlesStrategy::GetBoundingBox() {
  hgeRect box;
  // With no system the default rect is returned unchanged.
  if (m_particles) m_particles->GetBoundingBox(&box);
  return box;
}

// --- Magic Particles ---

Entity::MagicParticlesStrategy::MagicParticlesStrategy(const MagicParticles& effect,
                                                       bool moveParticles)
    : AEntityStategy(hgeVector(0.0f, 0.0f), 1.0f, 0.0f),
      m_effect(effect),
      m_moveParticles(moveParticles) {}

void Entity::MagicParticlesStrategy::SetPosition(float x, float y) {
  AEntityStategy::SetPosition(x, y);
  // m_moveParticles, fixed at construction, decides whether live particles follow the effect.
  if (m_effect.IsInitialized()) m_effect.SetPosition(x, y, m_moveParticles);
}
void Entity::MagicParticlesStrategy::Update(float dt) {
  // An effect that is not initialized neither updates nor renders.
  if (m_effect.IsInitialized()) m_effect.Update(dt);
}
void Entity::MagicParticlesStrategy::Render() {
  // Unlike the other drawing kinds, this one draws no text.
  if (m_effect.IsInitialized()) m_effect.Render();
}
hgeVector Entity::MagicParticlesStrategy::GetHotSpot() {
  Unsupported(__LINE__, "not applicable");
}
hgeRect Entity::MagicParticlesStrategy::GetBoundingBox() {
  Unsupported(__LINE__, "Unsupported action for Entity::MagicParticlesStrategy.");
}
