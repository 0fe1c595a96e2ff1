// A share of an engine texture: the texture is freed when the last share
// goes. Sprites made from it, their copies and the set that loaded it each
// keep one, so a picture never outlives what it draws with.
#pragma once

#include <hge.h>

#include <memory>

#include "hge_engine_ref.h"

class hgeSharedTexture {
 public:
  explicit hgeSharedTexture(HTEXTURE tex) : tex_(tex) {}
  hgeSharedTexture(const hgeSharedTexture&) = delete;
  hgeSharedTexture& operator=(const hgeSharedTexture&) = delete;
  // A texture already freed otherwise is a stale handle: harmless.
  ~hgeSharedTexture() { hge_->Texture_Free(tex_); }

  HTEXTURE Get() const { return tex_; }

 private:
  // Its own reference: a share may outlive the set that loaded the texture.
  hgeEngineRef hge_;
  HTEXTURE tex_;
};

using hgeTextureShare = std::shared_ptr<const hgeSharedTexture>;

// Takes over a texture the caller loaded (null for 0).
inline hgeTextureShare ShareTexture(HTEXTURE tex) {
  return tex ? std::make_shared<const hgeSharedTexture>(tex) : nullptr;
}
