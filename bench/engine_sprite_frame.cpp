// A frame of N textured, alpha-blended 64 x 64 sprites at 1024 x 768 drawn
// offscreen through Gfx_RenderQuad, with all sprites on one texture or with
// half on one texture and half alternating between two more. Reported in ms
// per frame and as a ratio against the floor: the same vertices prepared
// once in a buffer and drawn with one draw call.
#include <benchmark/benchmark.h>

#include <SDL.h>

#include <chrono>
#include <cstdlib>
#include <vector>

#include "sdl/gl_api.h"
#include "offscreen_engine.h"

namespace {

using Clock = std::chrono::steady_clock;

engine::SdlEngine& Engine() { return OffscreenEngine(); }

HTEXTURE SpriteTexture(std::uint32_t colour) {
  engine::SdlEngine& hge = Engine();
  const HTEXTURE tex = hge.Texture_Create(64, 64);
  std::uint32_t* p = hge.Texture_Lock(tex, false);
  for (int i = 0; i < 64 * 64; ++i) p[i] = (i % 7 ? 0xC0000000u : 0x40000000u) | colour;
  hge.Texture_Unlock(tex);
  return tex;
}

std::vector<hgeQuad> Sprites(int n, bool mixed) {
  static const HTEXTURE shared = SpriteTexture(0xFF8040);
  static const HTEXTURE second = SpriteTexture(0x40FF80);
  static const HTEXTURE third = SpriteTexture(0x8040FF);
  std::vector<hgeQuad> quads(static_cast<std::size_t>(n));
  for (int i = 0; i < n; ++i) {
    const float x = static_cast<float>((i * 37) % 960), y = static_cast<float>((i * 53) % 704);
    hgeQuad& q = quads[static_cast<std::size_t>(i)];
    const float xs[4] = {x, x + 64, x + 64, x}, ys[4] = {y, y, y + 64, y + 64};
    const float us[4] = {0, 1, 1, 0}, vs[4] = {0, 0, 1, 1};
    for (int k = 0; k < 4; ++k) q.v[k] = hgeVertex{xs[k], ys[k], 0.5f, 0xFFFFFFFF, us[k], vs[k]};
    q.blend = BLEND_DEFAULT;
    q.tex = shared;
    if (mixed && i >= n / 2) q.tex = i % 2 ? second : third;
  }
  return quads;
}

// Waits until the frame is drawn: reading a pixel back finishes the work.
void FinishFrame(engine::SdlEngine& hge) {
  benchmark::DoNotOptimize(hge.Gfx_ReadPixels(0, 0, 1, 1));
  hge.Gfx_EndScene();
}

// The floor: the same quads in one static buffer, one draw call a frame.
class FloorDraw {
 public:
  explicit FloorDraw(const std::vector<hgeQuad>& quads) {
    const char* missing = nullptr;
    if (!gl_.Load(&missing)) std::abort();
    getInteger_ = reinterpret_cast<PFNGLGETINTEGERVPROC>(SDL_GL_GetProcAddress("glGetIntegerv"));
    struct Vertex {
      float x, y;
      std::uint32_t col;
      float u, v;
    };
    std::vector<Vertex> vertices;
    std::vector<std::uint32_t> indices;
    for (const hgeQuad& q : quads) {
      const auto base = static_cast<std::uint32_t>(vertices.size());
      for (const hgeVertex& v : q.v) vertices.push_back({v.x, v.y, v.col, v.tx, v.ty});
      for (std::uint32_t k : {0u, 1u, 2u, 2u, 3u, 0u}) indices.push_back(base + k);
    }
    count_ = static_cast<GLsizei>(indices.size());
    GLint previous = 0, previousBuffer = 0;
    getInteger_(GL_VERTEX_ARRAY_BINDING, &previous);
    getInteger_(GL_ARRAY_BUFFER_BINDING, &previousBuffer);
    gl_.GenVertexArrays(1, &vao_);
    gl_.BindVertexArray(vao_);
    gl_.GenBuffers(1, &vbo_);
    gl_.BindBuffer(GL_ARRAY_BUFFER, vbo_);
    gl_.BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(Vertex)),
                   vertices.data(), GL_STATIC_DRAW);
    gl_.GenBuffers(1, &ibo_);
    gl_.BindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo_);
    gl_.BufferData(GL_ELEMENT_ARRAY_BUFFER,
                   static_cast<GLsizeiptr>(indices.size() * sizeof(std::uint32_t)),
                   indices.data(), GL_STATIC_DRAW);
    gl_.VertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), nullptr);
    gl_.VertexAttribPointer(1, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(Vertex),
                            reinterpret_cast<void*>(8));
    gl_.VertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                            reinterpret_cast<void*>(12));
    for (GLuint i = 0; i < 3; ++i) gl_.EnableVertexAttribArray(i);
    gl_.BindVertexArray(static_cast<GLuint>(previous));
    gl_.BindBuffer(GL_ARRAY_BUFFER, static_cast<GLuint>(previousBuffer));
  }

  // Draws with the engine's shader and texture state, as the engine left them.
  void Draw() {
    GLint previous = 0;
    getInteger_(GL_VERTEX_ARRAY_BINDING, &previous);
    gl_.BindVertexArray(vao_);
    gl_.DrawElements(GL_TRIANGLES, count_, GL_UNSIGNED_INT, nullptr);
    gl_.BindVertexArray(static_cast<GLuint>(previous));
  }

  ~FloorDraw() {
    gl_.DeleteBuffers(1, &vbo_);
    gl_.DeleteBuffers(1, &ibo_);
    gl_.DeleteVertexArrays(1, &vao_);
  }

 private:
  engine::GlApi gl_;
  PFNGLGETINTEGERVPROC getInteger_ = nullptr;
  GLuint vao_ = 0, vbo_ = 0, ibo_ = 0;
  GLsizei count_ = 0;
};

double FloorMsPerFrame(const std::vector<hgeQuad>& quads) {
  engine::SdlEngine& hge = Engine();
  FloorDraw floor(quads);
  constexpr int kFrames = 20;
  Clock::time_point start;
  for (int frame = -2; frame < kFrames; ++frame) {  // two frames to warm up
    if (frame == 0) start = Clock::now();
    hge.Gfx_BeginScene();
    hge.Gfx_Clear(0);
    hge.Gfx_RenderQuad(&quads[0]);  // leaves the engine's texture and blend state set
    hge.Gfx_ReadPixels(0, 0, 1, 1);
    floor.Draw();
    FinishFrame(hge);
  }
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count() / kFrames;
}

void BM_SpriteFrame(benchmark::State& state, bool mixed) {
  engine::SdlEngine& hge = Engine();
  const std::vector<hgeQuad> quads = Sprites(static_cast<int>(state.range(0)), mixed);
  const double floor = FloorMsPerFrame(quads);
  int drawCalls = 0;
  const Clock::time_point start = Clock::now();
  for (auto _ : state) {
    hge.Gfx_BeginScene();
    hge.Gfx_Clear(0);
    for (const hgeQuad& q : quads) hge.Gfx_RenderQuad(&q);
    FinishFrame(hge);
    drawCalls = hge.Gfx_GetStats().drawCalls;
  }
  const double ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count() /
                    static_cast<double>(state.iterations());
  state.counters["frame_ms"] = ms;
  state.counters["floor_ms"] = floor;
  state.counters["x_floor"] = ms / floor;
  state.counters["draw_calls"] = drawCalls;
}

BENCHMARK_CAPTURE(BM_SpriteFrame, one_texture, false)
    ->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_SpriteFrame, half_alternating, true)
    ->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
