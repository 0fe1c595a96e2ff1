// Resource kinds that are helper objects: sprites, animations, fonts,
// particle systems, distortion meshes and string tables. Each entry shares
// what it made with those a getter handed it to.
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

// A helper object made with the set's texture of that name, keeping it.
// Sprites and animations also keep it themselves, for their copies.
template <class Object, class Make>
HelperObject<Object>* MakeWithTexture(hgeResourceManager* rm, const std::string& texture,
                                      int resgroup, SharedLoad<HelperObject<Object>>& load,
                                      Make make) {
  auto made = std::make_shared<HelperObject<Object>>();
  hgeTextureShare tex = rm->ShareTexture(texture.c_str(), resgroup);
  made->object = make(tex);
  made->madeFrom = std::move(tex);
  load.Set(made);
  return made.get();
}

template <class Object>
HelperObject<Object>* StoreMade(SharedLoad<HelperObject<Object>>& load, std::unique_ptr<Object> object) {
  auto made = std::make_shared<HelperObject<Object>>();
  made->object = std::move(object);
  load.Set(made);
  return made.get();
}

}  // namespace

hgeSprite* RSprite::Get(hgeResourceManager* rm) {
  if (HelperObject<hgeSprite>* made = m_sprite.Get()) return made->object.get();
  return MakeWithTexture(rm, params.texture, resgroup, m_sprite, [this](const hgeTextureShare& tex) {
           auto sprite = std::make_unique<hgeSprite>(tex, params.x, params.y, params.w, params.h);
           ApplySpriteParams(*sprite, params);
           return sprite;
         })->object.get();
}

hgeAnimation* RAnimation::Get(hgeResourceManager* rm) {
  if (HelperObject<hgeAnimation>* made = m_anim.Get()) return made->object.get();
  if (!hgeAnimation::IsValidLayout(params.frames, params.w)) {
    m_hge->System_Log("Animation '%s' has no frame to show (frames %d, width %g).",
                      name().c_str(), params.frames, static_cast<double>(params.w));
    return nullptr;
  }
  return MakeWithTexture(rm, params.texture, resgroup, m_anim, [this](const hgeTextureShare& tex) {
           auto anim = std::make_unique<hgeAnimation>(tex ? tex->Get() : 0, params.frames,
                                                      params.fps, params.x, params.y, params.w,
                                                      params.h);
           anim->SetTexture(tex);
           ApplySpriteParams(*anim, params);
           anim->SetMode(params.mode);
           return anim;
         })->object.get();
}

hgeFont* RFont::Get(hgeResourceManager*) {
  if (HelperObject<hgeFont>* made = m_font.Get()) return made->object.get();
  auto font = std::make_unique<hgeFont>(params.filename.c_str(), params.mipmap);
  // The alpha scale only applies to colours set after it.
  font->SetColor(params.color);
  font->SetAlphaScale(static_cast<float>(params.color >> 24) / 255.0f);
  font->SetZ(params.z);
  font->SetBlendMode(params.blend);
  font->SetScale(params.scale);
  font->SetProportion(params.proportion);
  font->SetTracking(params.tracking);
  font->SetSpacing(params.spacing);
  font->SetRotation(params.rotation);
  return StoreMade(m_font, std::move(font))->object.get();
}

hgeParticleSystem* RParticle::Get(hgeResourceManager* rm) {
  if (HelperObject<hgeParticleSystem>* made = m_system.Get()) return made->object.get();
  auto system = std::make_unique<hgeParticleSystem>(params.filename.c_str(),
                                                    rm->GetSprite(params.sprite.c_str()));
  // A system without its parameter record must not be used.
  if (!system->IsLoaded()) return nullptr;
  // The system and its copies keep their sprite: none draws with one the set let go.
  return StoreMade(m_system, std::move(system))->object.get();
}

hgeDistortionMesh* RDistort::Get(hgeResourceManager* rm) {
  if (HelperObject<hgeDistortionMesh>* made = m_mesh.Get()) return made->object.get();
  const long nodes = static_cast<long>(params.cols) * params.rows;
  if (params.cols < 0 || params.rows < 0 || nodes > kMaxDistortionNodes) {
    m_hge->System_Log("Distortion mesh '%s' of %d x %d nodes is refused.", name().c_str(),
                      params.cols, params.rows);
    return nullptr;
  }
  return MakeWithTexture(rm, params.texture, resgroup, m_mesh, [this](const hgeTextureShare& tex) {
           auto mesh = std::make_unique<hgeDistortionMesh>(params.cols, params.rows);
           mesh->SetTexture(tex ? tex->Get() : 0);
           mesh->SetTextureRect(params.x, params.y, params.w, params.h);
           mesh->SetBlendMode(params.blend);
           mesh->Clear(params.color, params.z);
           return mesh;
         })->object.get();
}

hgeStringTable* RStringTable::Get(hgeResourceManager*) {
  if (HelperObject<hgeStringTable>* made = m_table.Get()) return made->object.get();
  auto table = std::make_unique<hgeStringTable>(params.filename.c_str());
  return StoreMade(m_table, std::move(table))->object.get();
}

void RStringTable::Adopt(std::unique_ptr<hgeStringTable> table) {
  StoreMade(m_table, std::move(table));
}
