#include "entities/entity.h"

#include <algorithm>

#include "core/debug.h"
#include "entities/animation_ex.h"
#include "entities/entity_strategies.h"
#include "hgecolor.h"
#include "lua/lua_call.h"
#include "core/math_2d.h"

Entity::Entity() : Object("empty entity"), m_strategy(std::make_unique<NoneStrategy>()) { Stir(); }

int Entity::s_onTopLayer = 0;
std::uint32_t Entity::s_stirs = 0;
std::uint32_t Entity::s_keptDrawingChanges = 0;

Entity::~Entity() { PutOnLayer(0); }

float Entity::GetAlpha() { return hgeColorRGB(GetColor()).a; }


bool Entity::SyncUpdate(float) { return false; }

void Entity::SetHidden(bool hidden) {
  if (hidden == m_hidden) return;
  m_hidden = hidden;
  NoteChange();
}
bool Entity::IsHidden() { return m_hidden; }
bool Entity::KeepDrawing(const HGE*, std::vector<hgeQuad>*) { return false; }
bool Entity::HitTest(float x, float y) { return m_strategy->HitTest(x, y); }
bool Entity::OnClick(float, float, int) { return false; }
void Entity::OnEvent(const Event&) {}

void Entity::SetPosition(float x, float y) {
  m_strategy->SetPosition(x, y);
  if (!m_attached) return;
  if (m_attachMode == kAttachSamePoint) {
    m_attached->SetPosition(x, y);
  } else if (m_attachMode == kAttachCentre) {
    const hgeRect box = GetBoundingBox();
    const float angle = GetRotation();
    hgeVector half((box.x2 - box.x1) * 0.5f, (box.y2 - box.y1) * 0.5f);
    half = RotatePointAround(hgeVector(0.0f, 0.0f), half, angle) * GetScaleX();
    const hgeVector hot = RotatePointAround(hgeVector(0.0f, 0.0f), GetHotSpot(), angle);
    m_attached->SetPosition(x + half.x - hot.x, y + half.y - hot.y);
  }
}

void Entity::SetAlpha(float alpha) {
  hgeColorRGB color(m_strategy->GetColor());
  color.a = alpha;
  m_strategy->SetColor(color.GetHWColor());
}

void Entity::OnTransformFinished(const ScriptCallback& onFinish) {
  if (!onFinish.empty()) {
    // An entity outside any control names no holder.
    const std::string holderId = m_holder ? m_holder->GetId() : std::string();
    call_callback(onFinish, "ss", holderId, GetId());
  }
  m_transformFinished = true;
  NoteChange();
}

void Entity::OnTransformStep() {}

// --- forwarders ---

void Entity::SetRotation(float radians) { m_strategy->SetRotation(radians); }
void Entity::SetScale(float scale) { m_strategy->SetScale(scale, scale); }
void Entity::SetScale(float scaleX, float scaleY) { m_strategy->SetScale(scaleX, scaleY); }
void Entity::SetScaleX(float scaleX) {
  float sx, sy;
  m_strategy->GetScale(&sx, &sy);
  m_strategy->SetScale(scaleX, sy);
}
void Entity::SetScaleY(float scaleY) {
  float sx, sy;
  m_strategy->GetScale(&sx, &sy);
  m_strategy->SetScale(sx, scaleY);
}
void Entity::SetLayer(int layer) {
  if (layer == m_layer) return;
  PutOnLayer(layer);
  // The draw passes choose by layer, kept or not.
  Stir();
  NoteKeptDrawingChange();
}
void Entity::SetFlip(bool flipX, bool flipY, bool flipHotSpot) {
  m_strategy->SetFlip(flipX, flipY, flipHotSpot);
}
void Entity::SetHotSpot(float x, float y) { m_strategy->SetHotSpot(x, y); }
void Entity::SetColor(std::uint32_t argb) { m_strategy->SetColor(argb); }
void Entity::GetFlip(bool* flipX, bool* flipY) const { m_strategy->GetFlip(flipX, flipY); }
hgeVector Entity::GetHotSpot() const { return m_strategy->GetHotSpot(); }
hgeRect Entity::GetBoundingBox() const { return m_strategy->GetBoundingBox(); }
void Entity::SetFont(std::shared_ptr<hgeFont> font) {
  if (!font || font.get() == m_strategy->GetFont()) return;
  m_strategy->SetFont(std::move(font));
  NoteChange();
}
void Entity::SetText(const std::string& text) { m_strategy->SetText(text); }

hgeSprite* Entity::GetSprite() const { return m_strategy->GetSprite(); }
hgeAnimation* Entity::GetAnimation() const { return m_strategy->GetAnimation(); }
AnimationEx* Entity::GetAnimationEx() const { return m_strategy->GetAnimationEx(); }
hgeParticleSystem* Entity::GetParticles() const { return m_strategy->GetParticles(); }
MagicParticles Entity::GetMagicParticles() const { return m_strategy->GetMagicParticles(); }

bool Entity::RestartMagicParticles(const ScriptCallback* onFinish) {
  auto* strategy = dynamic_cast<MagicParticlesStrategy*>(m_strategy.get());
  if (!strategy) return false;
  MagicParticles& effect = strategy->GetEffect();
  if (onFinish) effect.SetOnFinish(*onFinish);
  effect.Stop();
  effect.Start(false);
  return true;
}

// --- strategy switches ---

void Entity::InstallStrategy(std::unique_ptr<AEntityStategy> strategy, int type) {
  m_strategy = std::move(strategy);
  m_strategyType = type;
  NoteChange();
}

void Entity::SetNoneStrategy() {
  InstallStrategy(std::make_unique<NoneStrategy>(), kNone);
  PutOnLayer(0);
}

void Entity::SwitchStrategy(std::unique_ptr<AEntityStategy> next, int type, bool keepScale) {
  const hgeVector position = m_strategy->GetPosition();
  const float rotation = m_strategy->GetRotation();
  float scaleX, scaleY;
  m_strategy->GetScale(&scaleX, &scaleY);
  InstallStrategy(std::move(next), type);
  SetPosition(position.x, position.y);
  m_strategy->SetRotation(rotation);
  if (keepScale) m_strategy->SetScale(scaleX, scaleY);
}

void Entity::SetSprite(const hgeSprite* sprite) {
  hgeVector hot;
  if (m_strategyType == kParticles || m_strategyType == kMagicParticles) {
    // These kinds have no hot spot to carry over.
    if (sprite) sprite->GetHotSpot(&hot.x, &hot.y);
  } else {
    hot = m_strategy->GetHotSpot();
  }
  SwitchStrategy(std::make_unique<SpriteStrategy>(sprite), kSprite, false);
  m_strategy->SetHotSpot(hot.x, hot.y);
}

void Entity::SetAnimation(const hgeAnimation* animation) {
  SwitchStrategy(std::make_unique<AnimationStrategy>(animation), kAnimation, false);
}

void Entity::SetAnimationEx(const std::shared_ptr<AnimationEx>& animation) {
  if (animation && m_releaseMark) animation->SetReleaseMark(m_releaseMark);
  SwitchStrategy(std::make_unique<AnimationExStrategy>(animation), kAnimationEx, false);
}

void Entity::SetReleaseMark(std::shared_ptr<const ReleaseMark> mark) {
  m_releaseMark = std::move(mark);
  if (m_strategyType == kAnimationEx)
    if (AnimationEx* animation = GetAnimationEx()) animation->SetReleaseMark(m_releaseMark);
}

void Entity::SetParticles(const hgeParticleSystem* particles) {
  SwitchStrategy(std::make_unique<ParticlesStrategy>(particles), kParticles, false);
}

void Entity::SetMagicParticles(const MagicParticles& effect, bool moveParticles) {
  SwitchStrategy(std::make_unique<MagicParticlesStrategy>(effect, moveParticles),
                 kMagicParticles, true);
}

// --- properties ---

void Entity::SetProperty(const std::string& key, const std::string& value) {
  m_properties[key] = value;
}

std::string Entity::GetProperty(const std::string& key) const {
  const auto it = m_properties.find(key);
  return it == m_properties.end() ? std::string() : it->second;
}

// --- transforms and attachment ---

void Entity::AddTransform(const std::shared_ptr<ITransform>& transform) {
  if (!transform) return;
  m_transforms.push_back(transform);
  NoteChange();
}

void Entity::RemoveTransforms(bool finish) {
  if (finish) {
    // End handlers may change the list: walk a copy.
    const std::vector<std::shared_ptr<ITransform>> running = m_transforms;
    // Each ends at once, whatever time it had left: stepped there, a long
    // time line would take for ever (and past 2^18 s a float step adds
    // nothing), and one that follows a looping sound never ends.
    for (const std::shared_ptr<ITransform>& transform : running) transform->Finish();
  }
  m_transforms.clear();
  m_transformFinished = false;
  ++m_transformRemovals;
}

void Entity::UpdateTransforms(float dt) {
  // Only the transforms there when the pass starts run in it: one added
  // meanwhile (a finish handler starting the next move) starts next frame.
  // Run at once, a transform that ends within the frame and starts the next
  // would go on for ever inside one frame.
  const std::size_t count = m_transforms.size();
  const std::uint32_t removals = m_transformRemovals;
  for (std::size_t i = 0; i < count; ++i) {
    // A handler that removed transforms (and maybe added others in their
    // place) ends the pass: the places no longer hold what was counted.
    if (removals != m_transformRemovals) break;
    // A handler may erase the transform while it runs: keep it alive.
    const std::shared_ptr<ITransform> transform = m_transforms[i];
    transform->Update(dt);
  }
  if (m_transformFinished) {
    m_transforms.erase(
        std::remove_if(m_transforms.begin(), m_transforms.end(),
                       [](const std::shared_ptr<ITransform>& t) { return t->IsFinished(); }),
        m_transforms.end());
    m_transformFinished = false;
    ++m_transformRemovals;
  }
}

void Entity::AttachEntity(const std::shared_ptr<Entity>& child, int mode) {
  m_attached = child;
  m_attachMode = mode;
}

// --- SyncEntity ---

SyncEntity::SyncEntity() = default;
SyncEntity::~SyncEntity() = default;

bool SyncEntity::Update(float) {
  UpdateTransforms(0.0f);
  return false;
}

bool SyncEntity::SyncUpdate(float dt) {
  GetStrategy().Update(dt);
  return false;
}
