/*
 * Owns an engine texture of the given size and copies particle pictures into it frame by frame.
 * LoadFrame takes a picture from memory when the runtime supplies its data, else from a file under
 * the folder. It then scales the picture by nearest pixel into the frame's rectangle, clipped to
 * the atlas.
 */
#include "particles/magic/mp_atlas.h"

#include <algorithm>
#include <cmath>

MP_Atlas_WRAP::MP_Atlas_WRAP(int width, int height) {
  // With no engine or a non-positive size there is no texture, and LoadFrame then returns at once.
  if (m_hge && width > 0 && height > 0) m_texture = m_hge->Texture_Create(width, height);
}

MP_Atlas_WRAP::~MP_Atlas_WRAP() {
  if (m_hge && m_texture) m_hge->Texture_Free(m_texture);
}

void MP_Atlas_WRAP::LoadFrame(const MAGIC_TEXTURE_INFO* info, const MP_String& folder) {
  if (!m_hge || !m_texture || !info || info->frame_width <= 0 || info->frame_height <= 0) return;
  HTEXTURE picture = 0;
  if (info->data && info->length > 0) {
    picture = m_hge->Texture_Load(static_cast<const char*>(info->data), info->length, false);
  } else if (info->file) {
    picture = m_hge->Texture_Load((folder + MP_String(info->file)).c_str(), 0, false);
  }
  if (!picture) {
    m_hge->System_Log("can't load particle picture %s", info->file ? info->file : "(memory)");
    return;
  }
  const int pw = m_hge->Texture_GetWidth(picture, true);
  const int ph = m_hge->Texture_GetHeight(picture, true);
  const int picture_pitch = m_hge->Texture_GetWidth(picture);
  const int atlas_w = m_hge->Texture_GetWidth(m_texture, true);
  const int atlas_h = m_hge->Texture_GetHeight(m_texture, true);
  const int atlas_pitch = m_hge->Texture_GetWidth(m_texture);
  // The runtime reports whole pixels as fractions: round back to them.
  const int x0 = static_cast<int>(std::lround(std::min(info->left, info->right) * info->atlas_width));
  const int y0 = static_cast<int>(std::lround(std::min(info->top, info->bottom) * info->atlas_height));
  // E.g. left 0.25 on a 1024-wide atlas gives x0 = 256. The right and bottom edges are clipped
  // here, the left and top by the loops starting at 0.
  const int x1 = std::min(x0 + info->frame_width, atlas_w);
  const int y1 = std::min(y0 + info->frame_height, atlas_h);
  std::uint32_t* dst = m_hge->Texture_Lock(m_texture, false);
  const std::uint32_t* src = dst ? m_hge->Texture_Lock(picture, true) : nullptr;
  if (dst && src && pw > 0 && ph > 0) {
    for (int y = std::max(0, y0); y < y1; ++y) {
      // Nearest-pixel scaling: a 64-pixel picture in a 32-pixel frame takes every second source
      // pixel (sx = x·64/32).
      const int sy = (y - y0) * ph / info->frame_height;
      for (int x = std::max(0, x0); x < x1; ++x) {
        const int sx = (x - x0) * pw / info->frame_width;
        // Rows step by each locked texture's pitch, its possibly padded width, not by its original
        // width.
        dst[y * atlas_pitch + x] = src[sy * picture_pitch + sx];
      }
    }
  }
  if (src) m_hge->Texture_Unlock(picture);
  if (dst) m_hge->Texture_Unlock(m_texture);
  m_hge->Texture_Free(picture);
}
