// Scenes, quads, textures and render targets of the SDL engine.
#include <SDL.h>

#include <algorithm>
#include <cstdlib>
#include <vector>
#include <utility>

#include "sdl/sdl_engine.h"

namespace engine {

// Only the screen, target 0, can be drawn into: any other handle is logged and refused, and
// nothing is drawn. The renderer gets m_view, which UpdateView fits from the game's screen size to
// the window's drawable size.
bool SdlEngine::Gfx_BeginScene(HTARGET target) {
  if (target != 0) {
    System_LogText("Gfx_BeginScene: drawing into render targets is not supported");
    return false;
  }
  if (!m_renderer.Ready()) return false;
  m_renderer.BeginScene(m_view);
  m_inScene = true;
  return true;
}

// Order matters. Flush sends the queued drawing before any snapshot reads the back buffer. Both
// snapshots are taken before SDL_GL_SwapWindow, because OpenGL leaves the back buffer's contents
// undefined after a swap. The test snapshot (m_snapshotPending, which System_Start sets for the
// last test frame) is taken before the one asked for through System_Snapshot.
void SdlEngine::Gfx_EndScene() {
  if (!m_renderer.Ready()) return;
  m_renderer.Flush();
  if (m_snapshotPending) {
    m_snapshotPending = false;
    TakeSnapshot(m_testOptions.snapshot);
  }
  if (m_snapshotAsked) {
    // System_Snapshot keeps only the latest path, so three requests in one frame yield one picture
    // and lose two. m_snapshotsDroppedLogged makes the notice appear once per engine.
    if (m_snapshotsAskedInFrame > 1 && !m_snapshotsDroppedLogged) {
      m_snapshotsDroppedLogged = true;
      System_LogText("Snapshots: " + std::to_string(m_snapshotsAskedInFrame) +
                     " asked in one frame, only the last taken (logged once)");
    }
    TakeSnapshot(std::move(*m_snapshotAsked));
    m_snapshotAsked.reset();
  }
  // The count resets every frame, whether or not a snapshot was taken.
  m_snapshotsAskedInFrame = 0;
  // A window that another client destroyed takes no picture.
  if (!m_windowLost) SDL_GL_SwapWindow(m_window);
  m_renderer.EndFrame();
  m_inScene = false;
}

void SdlEngine::Gfx_Clear(std::uint32_t color) { m_renderer.Clear(color); }

void SdlEngine::Gfx_RenderLine(float x1, float y1, float x2, float y2, std::uint32_t color,
                               float) {
  m_renderer.Line(x1, y1, x2, y2, color);
}

// A null quad is ignored. A quad with tex 0 is drawn untextured, with texture left null. A handle
// that m_textures no longer knows skips the quad; m_staleLogged remembers each such handle, so
// each one is logged only the first time.
void SdlEngine::Gfx_RenderQuad(const hgeQuad* quad) {
  if (!quad) return;
  Texture* texture = nullptr;
  if (quad->tex) {
    texture = m_textures.Find(quad->tex);
    if (!texture) {
      if (m_staleLogged.insert(quad->tex).second)
        System_LogText("Gfx_RenderQuad: unknown texture " + std::to_string(quad->tex));
      return;
    }
  }
  m_renderer.Quad(*quad, texture);
}

// Sends every unlocked texture that has no GL name yet or is dirty. Locked textures are passed
// over until a later call.
void SdlEngine::Gfx_UploadTextures() {
  m_textures.ForEach([this](Texture& texture) {
    if (!texture.Locked() && (!texture.glName || texture.Dirty())) m_renderer.Upload(&texture);
  });
}

void SdlEngine::Gfx_UploadTexturesStep() {
  // About 1 MB of texels. Making a texture's device storage is the dear part
  // in a software renderer (it touches all of that memory): one a step.
  constexpr std::size_t kStepTexels = 256 * 1024;
  // Background decodes that have finished join the set first, so this step can upload them too.
  TakeDecodedAhead();
  std::size_t left = kStepTexels;
  m_textures.ForEach([&](Texture& texture) {
    // Once the budget is spent, every remaining texture is skipped until the next step.
    if (left == 0 || texture.Locked() || (texture.glName && !texture.Dirty())) return;
    const bool made = !texture.glName;
    // UploadPart gets the texels still allowed and returns how many it sent; std::min keeps `left`
    // from wrapping below zero. For example, 262144 left and 100000 sent leaves 162144.
    left -= std::min(left, m_renderer.UploadPart(&texture, left));
    // A texture that got its first GL name in this step ends the step. At most one new storage is
    // made per call, however many texels remain.
    if (made && texture.glName) left = 0;
  });
}

void SdlEngine::Gfx_SetTransform(float x, float y, float dx, float dy, float rot, float hscale,
                                 float vscale) {
  m_renderer.SetTransform(x, y, dx, dy, rot, hscale, vscale);
}

void SdlEngine::Gfx_SetClipping(int x, int y, int w, int h) { m_renderer.SetClipping(x, y, w, h); }

// The bool is ignored. The target's texture clamps to its edge. Target ids come from a rising
// counter. A failed texture yields 0, the same value Gfx_BeginScene treats as the screen.
HTARGET SdlEngine::Target_Create(int width, int height, bool) {
  const HTEXTURE texture = m_textures.Create(width, height, "target");
  if (!texture) return 0;
  m_textures.Find(texture)->clampToEdge = true;
  const HTARGET id = m_nextTargetId++;
  m_targets[id].texture = texture;
  return id;
}

// Unknown handles are ignored. The target's texture is freed with it, so a handle from
// Target_GetTexture goes stale.
void SdlEngine::Target_Free(HTARGET target) {
  auto it = m_targets.find(target);
  if (it == m_targets.end()) return;
  m_textures.Free(it->second.texture);
  m_targets.erase(it);
}

HTEXTURE SdlEngine::Target_GetTexture(HTARGET target) {
  auto it = m_targets.find(target);
  return it == m_targets.end() ? 0 : it->second.texture;
}

// Pictures the program makes (video frames, particle atlases) are drawn
// whole; loaded pictures keep repeating, for the bars that tile theirs.
HTEXTURE SdlEngine::Texture_Create(int width, int height) {
  const HTEXTURE texture = m_textures.Create(width, height, "created");
  if (texture) m_textures.Find(texture)->clampToEdge = true;
  return texture;
}

// Differs from Texture_Create only in the false passed to Create.
HTEXTURE SdlEngine::Texture_CreateUncleared(int width, int height) {
  const HTEXTURE texture = m_textures.Create(width, height, "created", false);
  if (texture) m_textures.Find(texture)->clampToEdge = true;
  return texture;
}

// A nonzero size means `filename` points at `size` bytes in memory, which are decoded directly.
// The bool is ignored.
HTEXTURE SdlEngine::Texture_Load(const char* filename, std::uint32_t size, bool) {
  if (!filename) return 0;
  if (size != 0) {
    const HTEXTURE tex = m_textures.Decode(filename, size, "memory");
    if (!tex) System_LogText("Can't load texture from memory (" + m_textures.DecodeError() + ")");
    return tex;
  }
  // A resource set asks again for a texture that failed, once for each of
  // its sprites: the log names each file once.
  if (m_decodeAhead.Pending(filename)) m_decodeAhead.Wait(filename);
  TakeDecodedAhead();
  const auto ahead = m_aheadTextures.find(filename);
  if (ahead != m_aheadTextures.end()) {
    const HTEXTURE tex = ahead->second;
    // A pre-decoded texture is handed over once: its entry is erased and its ahead flag cleared,
    // so Texture_DropAhead no longer frees it. If the handle was freed meanwhile, the file is
    // loaded afresh below.
    m_aheadTextures.erase(ahead);
    if (Texture* texture = m_textures.Find(tex)) {
      texture->ahead = false;
      return tex;
    }
  }
  // A failed background decode is reported with its stored reason and then forgotten, so the next
  // call reads the file from disk again.
  const auto failed = m_aheadFailures.find(filename);
  if (failed != m_aheadFailures.end()) {
    const std::string reason = failed->second;
    m_aheadFailures.erase(failed);
    if (m_failedTextures.insert(filename).second)
      System_LogText(std::string("Can't decode texture: ") + filename + " (" + reason + ")");
    return 0;
  }
  std::uint32_t length = 0;
  void* data = m_files.Load(filename, &length);
  if (!data) {
    if (m_failedTextures.insert(filename).second)
      System_LogText(std::string("Can't load texture: ") + filename);
    return 0;
  }
  const HTEXTURE tex = m_textures.Decode(data, length, filename);
  std::free(data);
  if (!tex && m_failedTextures.insert(filename).second)
    System_LogText(std::string("Can't decode texture: ") + filename + " (" +
                   m_textures.DecodeError() + ")");
  return tex;
}

// Skipped when the file is already decoded, has already failed, or is in flight. The bytes are
// copied into a vector, which lets the loaded buffer be freed right away. The current padding
// travels with the request so TakeDecodedAhead can discard results of an older setting.
void SdlEngine::Texture_LoadAhead(const char* filename) {
  if (!filename || m_aheadTextures.count(filename) || m_aheadFailures.count(filename) ||
      m_decodeAhead.Pending(filename))
    return;
  std::uint32_t length = 0;
  void* data = m_files.Load(filename, &length);
  if (!data) return;  // Texture_Load tells of it, if it is asked for
  const auto* bytes = static_cast<const unsigned char*>(data);
  m_decodeAhead.Request(filename, std::vector<unsigned char>(bytes, bytes + length),
                        m_textures.PowerOfTwoPadding());
  std::free(data);
}

// Moves finished decodes into the texture set, marked ahead and indexed by name; failures are
// stored by name with their error.
void SdlEngine::TakeDecodedAhead() {
  for (PictureDecodeAhead::Decoded& decoded : m_decodeAhead.TakeDecoded()) {
    // Pictures of a padding given up since are decoded again when loaded.
    if (decoded.pad != m_textures.PowerOfTwoPadding()) continue;
    if (!decoded.image.ok()) {
      m_aheadFailures[decoded.name] = decoded.image.error;
      continue;
    }
    const HTEXTURE tex = m_textures.Adopt(std::move(decoded.image), decoded.name);
    m_textures.Find(tex)->ahead = true;
    m_aheadTextures[decoded.name] = tex;
  }
}

// Pending decodes are cancelled, and only textures still marked ahead are freed. The recorded
// failures are cleared as well, so a later Texture_Load tries those files again.
void SdlEngine::Texture_DropAhead() {
  m_decodeAhead.Clear();
  for (const auto& entry : m_aheadTextures) {
    Texture* texture = m_textures.Find(entry.second);
    if (texture && texture->ahead) m_textures.Free(entry.second);
  }
  m_aheadTextures.clear();
  m_aheadFailures.clear();
}

void SdlEngine::Texture_Free(HTEXTURE tex) { m_textures.Free(tex); }

int SdlEngine::Texture_GetWidth(HTEXTURE tex, bool bOriginal) {
  return m_textures.Width(tex, bOriginal);
}

int SdlEngine::Texture_GetHeight(HTEXTURE tex, bool bOriginal) {
  return m_textures.Height(tex, bOriginal);
}

std::uint32_t* SdlEngine::Texture_Lock(HTEXTURE tex, bool bReadOnly, int left, int top,
                                       int width, int height) {
  return m_textures.Lock(tex, bReadOnly, left, top, width, height);
}

void SdlEngine::Texture_Unlock(HTEXTURE tex) { m_textures.Unlock(tex); }

bool SdlEngine::Texture_IsTexelTransparent(HTEXTURE tex, int x, int y, bool* transparent) {
  return m_textures.TexelTransparent(tex, x, y, transparent);
}

}  // namespace engine
