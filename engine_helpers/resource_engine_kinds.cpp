// Resource kinds loaded by the engine core: raw files, textures, sound
// effects, music, streams and render targets.
#include "resource_descriptions.h"

// A file already held, here or by any share still alive, is returned without loading again; a
// fresh load is wrapped by Adopt so that its last holder frees it.
void* RResource::Get(hgeResourceManager*) {
  if (LoadedFile* loaded = m_data.Get()) return loaded->data;
  void* data = m_hge->Resource_Load(params.filename.c_str());
  if (data) Adopt(data);
  return data;
}

void RResource::Adopt(void* data) { m_data.Set(std::make_shared<LoadedFile>(data)); }

HTEXTURE RTexture::Get(hgeResourceManager*) {
  if (hgeSharedTexture* loaded = m_tex.Get()) return loaded->Get();
  const HTEXTURE tex = m_hge->Texture_Load(params.filename.c_str(), 0, params.mipmap);
  if (tex) Adopt(tex);
  return tex;
}

void RTexture::Adopt(HTEXTURE tex) { m_tex.Set(std::make_shared<hgeSharedTexture>(tex)); }

// Get loads the texture when needed and stores it in m_tex, so Share then hands out a share of
// that same object.
hgeTextureShare RTexture::ShareTexture(hgeResourceManager* rm) {
  if (!Get(rm)) return nullptr;
  return m_tex.Share();
}

HEFFECT REffect::Get(hgeResourceManager*) {
  if (!m_eff) m_eff = m_hge->Effect_Load(params.filename.c_str());
  return m_eff;
}

// Effects, music and targets keep a bare handle rather than a share: Free releases it and zeroes
// it, so another Free or the destructor does nothing and the next Get loads anew.
void REffect::Free() {
  if (m_eff) m_hge->Effect_Free(m_eff);
  m_eff = 0;
}

// Amplification is set only on a fresh load, so a change to params.amplify after loading takes
// effect only after Free and the next Get.
HMUSIC RMusic::Get(hgeResourceManager*) {
  if (!m_mus) {
    m_mus = m_hge->Music_Load(params.filename.c_str());
    if (m_mus) m_hge->Music_SetAmplification(m_mus, params.amplify);
  }
  return m_mus;
}

void RMusic::Free() {
  if (m_mus) m_hge->Music_Free(m_mus);
  m_mus = 0;
}

HSTREAM RStream::Get(hgeResourceManager*) {
  if (LoadedStream* loaded = m_stream.Get()) return loaded->stream;
  const HSTREAM stream = m_hge->Stream_Load(params.filename.c_str());
  if (stream) Adopt(stream);
  return stream;
}

void RStream::Adopt(HSTREAM stream) { m_stream.Set(std::make_shared<LoadedStream>(stream)); }

std::shared_ptr<const LoadedStream> RStream::ShareStream(hgeResourceManager* rm) {
  if (!Get(rm)) return nullptr;
  return m_stream.Share();
}

HTARGET RTarget::Get(hgeResourceManager*) {
  if (!m_target) m_target = m_hge->Target_Create(params.width, params.height, params.zbuffer);
  return m_target;
}

void RTarget::Free() {
  if (m_target) m_hge->Target_Free(m_target);
  m_target = 0;
}
