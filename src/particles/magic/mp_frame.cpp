/*
 * Builds the engine sprite for one particle frame and draws particles with it. Create stores the
 * frame information, asks the manager for the atlas of the frame's texture id (which also loads
 * the frame's picture), and cuts a sprite out of that atlas texture. Draw, DrawQuad and
 * SetIntensive do nothing when no sprite could be made.
 */
#include "particles/magic/mp_frame.h"

#include <algorithm>

#include "particles/magic/mp_atlas.h"
#include "particles/magic/mp_manager.h"

void MP_Frame_WRAP::Create(const MAGIC_TEXTURE_INFO* info) {
  MP_Frame::Create(info);
  auto* atlas = dynamic_cast<MP_Atlas_WRAP*>(m_manager->GetAtlas(info->texture_id, info));
  if (!atlas || !atlas->GetTexture()) return;
  // Texture coordinates are fractions of the atlas, and reversed pairs mean a mirrored frame: left
  // 0.5, right 0.25, width 512 gives x = 128 and a horizontal flip.
  const float x = std::min(info->left, info->right) * info->atlas_width;
  const float y = std::min(info->top, info->bottom) * info->atlas_height;
  m_sprite = std::make_unique<hgeSprite>(atlas->GetTexture(), x, y,
                                         static_cast<float>(info->frame_width),
                                         static_cast<float>(info->frame_height));
  m_sprite->SetFlip(info->left > info->right, info->top > info->bottom);
}

void MP_Frame_WRAP::Draw(const MAGIC_PARTICLE* particle) {
  MAGIC_PARTICLE_VERTEXES v;
  MagicParticleCorners(*particle, &v);
  DrawQuad(v, particle->color);
}

void MP_Frame_WRAP::SetIntensive(bool intensive) {
  if (m_sprite) {
    m_sprite->SetBlendMode(intensive ? BLEND_COLORMUL | BLEND_ALPHAADD | BLEND_NOZWRITE
                                     : BLEND_COLORMUL | BLEND_ALPHABLEND | BLEND_NOZWRITE);
  }
}

