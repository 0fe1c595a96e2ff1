// Atlas textures the wrapper fills with particle pictures.
#pragma once

#include <hge.h>

#include "hge_engine_ref.h"
#include "particles/magic/mp_string.h"
#include "particles/magic/runtime/magic.h"

class MP_Atlas {
 public:
  virtual ~MP_Atlas() = default;
  // Copies the frame's picture into its place in the atlas.
  virtual void LoadFrame(const MAGIC_TEXTURE_INFO* info, const MP_String& folder) = 0;
};

// An atlas over an engine texture of its own.
class MP_Atlas_WRAP : public MP_Atlas {
 public:
  MP_Atlas_WRAP(int width, int height);
  ~MP_Atlas_WRAP() override;
  MP_Atlas_WRAP(const MP_Atlas_WRAP&) = delete;
  MP_Atlas_WRAP& operator=(const MP_Atlas_WRAP&) = delete;

  void LoadFrame(const MAGIC_TEXTURE_INFO* info, const MP_String& folder) override;
  HTEXTURE GetTexture() const { return m_texture; }

 private:
  hgeEngineRef m_hge;
  HTEXTURE m_texture = 0;
};
