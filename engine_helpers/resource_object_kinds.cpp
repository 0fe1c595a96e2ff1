// Resource kinds that are helper objects: sprites, animations, fonts,
// particle systems, distortion meshes and string tables. Each entry owns what
// it created.
#include "hgeanim.h"
#include "hgedistort.h"
#include "hgefont.h"
#include "hgeparticle.h"
#include "hgeresource.h"
#include "hgesprite.h"
#include "hgestrings.h"

namespace {

// Large enough for any real mesh; a bigger grid in a script is a typo that
// would otherwise exhaust memory.
constexpr long kMaxDistortionNodes = 1 << 16;

template <class Sprite>
void ApplySpriteParams(Sprite& spr, const SpriteParams& p) {
  spr.SetColor(p.color);
  spr.SetZ(p.z);
  spr.SetBlendMode(p.blend);
  spr.SetHotSpot(p.hotX, p.hotY);
  spr.SetFlip(p.flipX, p.flipY, false);
}

}  // namespace

RSprite::RSprite(HGE* hge, std::string name) : ResDescOf(hge, std::move(name)) {}
RSprite::~RSprite() = default;

hgeSprite* RSprite::Get(hgeResourceManager* rm) {
  if (!m_sprite) {
    const HTEXTURE tex = rm->GetTexture(params.texture.c_str(), resgroup);
    m_sprite = std::make_unique<hgeSprite>(tex, params.x, params.y, params.w, params.h);
    ApplySpriteParams(*m_sprite, params);
  }
  return m_sprite.get();
}

void RSprite::Free() { m_sprite.reset(); }

RAnimation::RAnimation(HGE* hge, std::string name) : ResDescOf(hge, std::move(name)) {}
RAnimation::~RAnimation() = default;

hgeAnimation* RAnimation::Get(hgeResourceManager* rm) {
  if (!m_anim) {
    if (!hgeAnimation::IsValidLayout(params.frames, params.w)) {
      m_hge->System_Log("Animation '%s' has no frame to show (frames %d, width %g).",
                        name().c_str(), params.frames, static_cast<double>(params.w));
      return nullptr;
    }
    const HTEXTURE tex = rm->GetTexture(params.texture.c_str(), resgroup);
    m_anim = std::make_unique<hgeAnimation>(tex, params.frames, params.fps, params.x, params.y,
                                            params.w, params.h);
    ApplySpriteParams(*m_anim, params);
    m_anim->SetMode(params.mode);
  }
  return m_anim.get();
}

void RAnimation::Free() { m_anim.reset(); }

RFont::RFont(HGE* hge, std::string name) : ResDescOf(hge, std::move(name)) {}
RFont::~RFont() = default;

hgeFont* RFont::Get(hgeResourceManager*) {
  if (!m_font) {
    m_font = std::make_unique<hgeFont>(params.filename.c_str(), params.mipmap);
    // The alpha scale only applies to colours set after it.
    m_font->SetColor(params.color);
    m_font->SetAlphaScale(static_cast<float>(params.color >> 24) / 255.0f);
    m_font->SetZ(params.z);
    m_font->SetBlendMode(params.blend);
    m_font->SetScale(params.scale);
    m_font->SetProportion(params.proportion);
    m_font->SetTracking(params.tracking);
    m_font->SetSpacing(params.spacing);
    m_font->SetRotation(params.rotation);
  }
  return m_font.get();
}

void RFont::Free() { m_font.reset(); }

RParticle::RParticle(HGE* hge, std::string name) : ResDescOf(hge, std::move(name)) {}
RParticle::~RParticle() = default;

hgeParticleSystem* RParticle::Get(hgeResourceManager* rm) {
  hgeSprite* sprite = rm->SpriteFor(params.sprite.c_str());
  if (!m_system) {
    auto system = std::make_unique<hgeParticleSystem>(params.filename.c_str(), sprite);
    // A system without its parameter record must not be used.
    if (!system->IsLoaded()) return nullptr;
    m_system = std::move(system);
  }
  // The sprite may have been purged and loaded again since the system was made.
  m_system->info.sprite = sprite;
  return m_system.get();
}

void RParticle::Free() { m_system.reset(); }

RDistort::RDistort(HGE* hge, std::string name) : ResDescOf(hge, std::move(name)) {}
RDistort::~RDistort() = default;

hgeDistortionMesh* RDistort::Get(hgeResourceManager* rm) {
  if (!m_mesh) {
    const long nodes = static_cast<long>(params.cols) * params.rows;
    if (params.cols < 0 || params.rows < 0 || nodes > kMaxDistortionNodes) {
      m_hge->System_Log("Distortion mesh '%s' of %d x %d nodes is refused.", name().c_str(),
                        params.cols, params.rows);
      return nullptr;
    }
    m_mesh = std::make_unique<hgeDistortionMesh>(params.cols, params.rows);
    m_mesh->SetTexture(rm->GetTexture(params.texture.c_str(), resgroup));
    m_mesh->SetTextureRect(params.x, params.y, params.w, params.h);
    m_mesh->SetBlendMode(params.blend);
    m_mesh->Clear(params.color, params.z);
  }
  return m_mesh.get();
}

void RDistort::Free() { m_mesh.reset(); }

RStringTable::RStringTable(HGE* hge, std::string name) : ResDescOf(hge, std::move(name)) {}
RStringTable::~RStringTable() = default;

hgeStringTable* RStringTable::Get(hgeResourceManager*) {
  if (!m_table) m_table = std::make_unique<hgeStringTable>(params.filename.c_str());
  return m_table.get();
}

void RStringTable::Adopt(std::unique_ptr<hgeStringTable> table) { m_table = std::move(table); }

void RStringTable::Free() { m_table.reset(); }
