// Batched quad and line drawing on OpenGL 3.3 core with one shader.
// Consecutive quads with the same texture and blend mode go into one draw
// call from one streaming vertex buffer; a change of texture, blend mode or
// primitive flushes, and so do Flush and reading pixels back.
#pragma once

#include <hge.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "sdl/gl_api.h"
#include "sdl/spare_texture_storage.h"
#include "sdl/texture_store.h"
#include "sdl/view_transform.h"

namespace engine {

struct RenderStats {
  int drawCalls = 0;
  int quads = 0;
  int lines = 0;
  int uploads = 0;  // textures made or refreshed on the device
  int storagesMade = 0;  // device storages made fresh (not taken from a freed texture)
};

class GlRenderer {
 public:
  static constexpr int kMaxBatchQuads = 8192;  // 4 vertices each fit 16-bit indices
  // The streaming buffer holds several batches; each flush writes behind the
  // last one and, at the end, starts over at the front of the same storage.
  // It is fenced in segments: a segment is written again once the draws that
  // read it last time are done. When they are not, the buffer is too small
  // for the frames in flight and moves to a fresh storage twice as large (the
  // draws keep the old). It starts small: the driver clears and touches every
  // fresh storage on the spot, which at full size costs a visible stall.
  static constexpr std::size_t kStreamFirstBytes = 512u << 10;
  static constexpr std::size_t kStreamMaxBytes = 8u << 20;
  static constexpr std::size_t kSegmentBytes = 128u << 10;
  // The storage of a freed texture of at least 1 MiB is kept for the next
  // texture of its size, at most 4 MiB of them (a full-screen picture is
  // 3 MiB at 1024 x 768): a screen change's new backdrop then finds its
  // storage made (spare_texture_storage.h).
  static constexpr std::size_t kSpareMinBytes = 1u << 20;
  static constexpr std::size_t kSpareBudgetBytes = 4u << 20;

  // Needs a current context.
  bool Init(std::string* error);
  void Shutdown();
  bool Ready() const { return m_program != 0; }
  const char* Version() const;

  // Draws to the window's drawable; resets the counters. From the second
  // scene on, each scene first draws one more of the draw states the game
  // can meet, invisibly (WarmUpStep), until all are drawn.
  void BeginScene(const ViewTransform& view);
  // A software renderer builds the program of a draw state (blend mode,
  // texture size class, wrap and filter) in the first draw that uses it: a
  // stall of 15-40 ms without a warm on-disk shader cache. One quad of
  // alpha 0 for the next state not drawn yet, which leaves every pixel as
  // it was under either blend mode; false once every state is drawn.
  bool WarmUpStep();
  static int WarmUpStates();
  void WarmUpFromTheStart() { m_warmNext = 0; }
  void Clear(std::uint32_t color);
  // texture null: untextured (opaque white texels).
  void Quad(const hgeQuad& quad, Texture* texture);
  void Line(float x1, float y1, float x2, float y2, std::uint32_t color);
  void SetTransform(float x, float y, float dx, float dy, float rot, float hscale, float vscale);
  // Game units; all 0 clip nothing. Each scene starts unclipped.
  void SetClipping(int x, int y, int w, int h);
  void SetFilter(bool linear) { m_linear = linear; }
  void Flush();
  // Called once a frame is handed to the window: waits until the frame
  // before the last one is drawn, so the program never runs more than two
  // frames ahead of the driver (whose queued frames would otherwise pile up
  // in memory where the buffer swap does not block, and lag the input).
  void EndFrame();
  // Makes or refreshes the texture's GL copy now rather than at its next draw.
  void Upload(Texture* texture) {
    if (m_program) Prepare(texture);
  }
  // Hands over at most about `texels` of what Upload would (whole rows of the
  // region not handed over yet, from its top); returns the texels handed over.
  std::size_t UploadPart(Texture* texture, std::size_t texels);
  // Lets a freed texture's storage go, flushing first when the batch uses
  // it: kept for the next texture of its size, or deleted.
  void ReleaseTexture(unsigned int name, int width, int height);

  // The texture's GL copy into its texels (width * height, sized by the
  // caller); false when it has none.
  bool ReadTexture(Texture* texture);
  // Drawable pixels, top-left origin, as 0xAARRGGBB; flushes first.
  bool ReadPixels(int x, int y, int width, int height, std::uint32_t* out);
  const RenderStats& Stats() const { return m_stats; }

 private:
  struct Vertex {
    float x, y;
    std::uint32_t col;
    float u, v;
  };
  enum class Primitive { kQuads, kLines };

  void Prepare(Texture* texture);
  // Gives the texture its device storage, a spare one when there is one of
  // its size; `texels` (or null) fill a storage made fresh. True when the
  // storage holds the texture's texels.
  bool MakeStorage(Texture* texture, const void* texels);
  void DeleteTextures(const std::vector<unsigned int>& names);
  void StartBatch(Primitive primitive, unsigned int texture, int blend);
  void Push(float x, float y, std::uint32_t col, float u, float v);
  void BindTexture(unsigned int name);
  void ApplyBlend(int blend);
  // Where the next `bytes` go in the stream buffer: in segments free of
  // earlier draws, in a larger storage when the draws on them are not done.
  std::size_t StreamPlace(std::size_t bytes);
  // True once the draws that read the segment are done; waits for them only
  // when `wait`. A segment found done forgets its fence.
  bool SegmentDone(std::size_t segment, bool wait);
  void FenceSegment(std::size_t segment);
  // A fresh storage of that size, with no draws on it.
  void RenewStream(std::size_t bytes);
  void DropSegmentFences();
  void MakeWarmUpTextures();

  GlApi m_gl;
  unsigned int m_program = 0, m_vao = 0, m_vbo = 0, m_ibo = 0, m_white = 0;
  int m_projLocation = -1, m_colorAddLocation = -1;
  // The batch, written in place: building each vertex in a temporary first
  // costs more than the copy itself.
  static constexpr std::size_t kBatchVertices = 4 * kMaxBatchQuads;
  static_assert(kStreamMaxBytes >= kBatchVertices * sizeof(Vertex), "a full batch fits");
  static_assert(kStreamFirstBytes % kSegmentBytes == 0, "whole segments");
  std::unique_ptr<Vertex[]> m_vertices;
  std::size_t m_count = 0;
  std::size_t m_streamBytes = 0;
  std::size_t m_streamOffset = 0;   // where the next batch goes
  std::size_t m_streamSegment = 0;  // the segment being written, not fenced yet
  std::vector<GLsync> m_segmentFences;  // placed when the writing left each segment
  Primitive m_primitive = Primitive::kQuads;
  unsigned int m_batchTexture = 0;
  int m_batchBlend = -1;
  unsigned int m_boundTexture = 0;
  int m_appliedBlend = -1;
  bool m_linear = true;
  ViewTransform m_view;
  // The clipping rectangle in force (game units); w and h 0 with x and y 0: none.
  int m_clipX = 0, m_clipY = 0, m_clipW = 0, m_clipH = 0;
  // Gfx_SetTransform, applied to vertices as they come in.
  bool m_transformed = false;
  float m_cx = 0, m_cy = 0, m_tx = 0, m_ty = 0, m_m00 = 1, m_m01 = 0, m_m10 = 0, m_m11 = 1;
  RenderStats m_stats;
  SpareTextureStorage m_spares{kSpareMinBytes, kSpareBudgetBytes};
  static constexpr int kFramesInFlight = 2;
  GLsync m_frameFences[kFramesInFlight] = {};
  int m_frameFence = 0;
  // Textures of each size class a sampler tells apart (a power of two wide
  // and high or not), drawn by the warm-up; the scenes begun; the next
  // state to warm up.
  unsigned int m_warmTextures[4] = {};
  long m_scenes = 0;
  int m_warmNext = 0;
};

}  // namespace engine
