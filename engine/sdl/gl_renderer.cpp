/*
 * Draws the game's quads and lines with one OpenGL 3.3 shader program, batching vertices in memory
 * and sending each batch as a single draw. A batch is sent when its primitive, texture or blend
 * changes, when it fills, or when the clip rectangle, the scene or a read-back needs it. Init must
 * run with a current context first: until then, and after Shutdown, almost every call returns at
 * once because m_program is zero. Vertices stream into one buffer split into fenced segments, so a
 * batch is written without waiting on the GPU unless the GPU could still be reading that part, in
 * which case the buffer gets new storage. Textures upload lazily from their texels and dirty
 * rectangle, reuse spare storages of the same size, and take the current filter at their first
 * draw.
 */
#include "sdl/gl_renderer.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <utility>

namespace engine {
namespace {

// u_proj holds the scale in xy and the offset in zw, both set by BeginScene, so one multiply-add
// maps a game position to clip space.
const char* kVertexShader = R"(#version 330 core
layout(location = 0) in vec2 a_pos;
layout(location = 1) in vec4 a_col;
layout(location = 2) in vec2 a_uv;
uniform vec4 u_proj;
out vec4 v_col;
out vec2 v_uv;
void main() {
  gl_Position = vec4(a_pos * u_proj.xy + u_proj.zw, 0.0, 1.0);
  v_col = a_col.bgra;  // 0xAARRGGBB lies in memory as B, G, R, A
  v_uv = a_uv;
}
)";

// With u_colorAdd set, the vertex colour is added to the texel and clamped at 1 while the alphas
// still multiply; otherwise texel and colour multiply. Untextured draws sample the 1x1 white
// texture, so in the multiplying mode they show the vertex colour alone.
const char* kFragmentShader = R"(#version 330 core
uniform sampler2D u_tex;
uniform int u_colorAdd;
in vec4 v_col;
in vec2 v_uv;
out vec4 o_col;
void main() {
  vec4 t = texture(u_tex, v_uv);
  o_col = u_colorAdd != 0 ? vec4(min(t.rgb + v_col.rgb, 1.0), t.a * v_col.a) : t * v_col;
}
)";

// Returns the shader's name, or 0 with error set from the info log (at most 1023 characters). A
// shader that failed to compile is deleted here, and since 0 is never a working shader, callers
// test the result as a flag.
unsigned int Compile(GlApi& gl, GLenum type, const char* source, std::string* error) {
  const GLuint shader = gl.CreateShader(type);
  gl.ShaderSource(shader, 1, &source, nullptr);
  gl.CompileShader(shader);
  GLint ok = 0;
  gl.GetShaderiv(shader, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    char log[1024] = {};
    gl.GetShaderInfoLog(shader, sizeof log, nullptr, log);
    *error = std::string("shader: ") + log;
    gl.DeleteShader(shader);
    return 0;
  }
  return shader;
}

}  // namespace

bool GlRenderer::Init(std::string* error) {
  const char* missing = nullptr;
  if (!m_gl.Load(&missing)) {
    *error = std::string("OpenGL function missing: ") + missing;
    return false;
  }
  const GLuint vs = Compile(m_gl, GL_VERTEX_SHADER, kVertexShader, error);
  // The fragment shader is only compiled when the vertex shader compiled, so error keeps the first
  // failure.
  const GLuint fs = vs ? Compile(m_gl, GL_FRAGMENT_SHADER, kFragmentShader, error) : 0;
  if (!fs) {
    if (vs) m_gl.DeleteShader(vs);
    return false;
  }
  const GLuint program = m_gl.CreateProgram();
  m_gl.AttachShader(program, vs);
  m_gl.AttachShader(program, fs);
  m_gl.LinkProgram(program);
  // Once a shader is attached, deleting it only marks it, and the linked program keeps what it
  // needs; on every failure path Init leaves no program or shader behind and m_program stays 0.
  m_gl.DeleteShader(vs);
  m_gl.DeleteShader(fs);
  GLint linked = 0;
  m_gl.GetProgramiv(program, GL_LINK_STATUS, &linked);
  if (!linked) {
    char log[1024] = {};
    m_gl.GetProgramInfoLog(program, sizeof log, nullptr, log);
    *error = std::string("shader link: ") + log;
    m_gl.DeleteProgram(program);
    return false;
  }
  m_program = program;
  // The program stays in use for the renderer's whole life: only u_proj and u_colorAdd are changed
  // after this point.
  m_gl.UseProgram(program);
  m_projLocation = m_gl.GetUniformLocation(program, "u_proj");
  m_colorAddLocation = m_gl.GetUniformLocation(program, "u_colorAdd");
  // Texture unit 0 is the only unit used, the one made active before the white texture is created
  // below.
  m_gl.Uniform1i(m_gl.GetUniformLocation(program, "u_tex"), 0);
  m_gl.Uniform1i(m_colorAddLocation, 0);

  // The VAO stays bound from here on; it records the attribute layout and the element buffer bound
  // below.
  m_gl.GenVertexArrays(1, &m_vao);
  m_gl.BindVertexArray(m_vao);
  m_gl.GenBuffers(1, &m_vbo);
  m_gl.BindBuffer(GL_ARRAY_BUFFER, m_vbo);
  // The vertex buffer must be bound and given storage before VertexAttribPointer, which records
  // the bound buffer in the VAO. The offsets below are within one vertex; Flush moves to the
  // batch's place by its first vertex instead.
  RenewStream(kStreamFirstBytes);
  m_gl.VertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                           reinterpret_cast<void*>(offsetof(Vertex, x)));
  // Colour is four unsigned bytes in memory order, normalised to 0..1 for the shader.
  m_gl.VertexAttribPointer(1, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(Vertex),
                           reinterpret_cast<void*>(offsetof(Vertex, col)));
  m_gl.VertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                           reinterpret_cast<void*>(offsetof(Vertex, u)));
  for (GLuint i = 0; i < 3; ++i) m_gl.EnableVertexAttribArray(i);

  // Triangles (0, 1, 2) and (2, 3, 0) of every quad.
  std::vector<std::uint16_t> indices;
  // Built once for the largest batch: quad q uses vertices 4q to 4q+3, so q = 1 gives 4, 5, 6, 6,
  // 7, 4. The 16-bit indices stay correct only while 4 * kMaxBatchQuads is at most 65536.
  indices.reserve(6 * kMaxBatchQuads);
  for (int q = 0; q < kMaxBatchQuads; ++q) {
    const auto b = static_cast<std::uint16_t>(q * 4);
    for (int k : {0, 1, 2, 2, 3, 0}) indices.push_back(static_cast<std::uint16_t>(b + k));
  }
  m_gl.GenBuffers(1, &m_ibo);
  m_gl.BindBuffer(GL_ELEMENT_ARRAY_BUFFER, m_ibo);
  m_gl.BufferData(GL_ELEMENT_ARRAY_BUFFER, indices.size() * sizeof(std::uint16_t),
                  indices.data(), GL_STATIC_DRAW);

  const std::uint32_t white = 0xFFFFFFFFu;
  m_gl.GenTextures(1, &m_white);
  m_gl.ActiveTexture(GL_TEXTURE0);
  m_gl.BindTexture(GL_TEXTURE_2D, m_white);
  // The white pixel goes in the same BGRA and 8_8_8_8_REV form as every texel upload, so a 32-bit
  // 0xAARRGGBB value is read unchanged.
  m_gl.TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV,
                  &white);
  m_gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  m_gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  // The white texture stays bound, so the cached name matches what GL has bound.
  m_boundTexture = m_white;

  m_gl.Enable(GL_BLEND);
  m_gl.Disable(GL_DEPTH_TEST);
  m_gl.Disable(GL_CULL_FACE);
  // The vertex array in memory outlives Shutdown, so a later Init on a new context reuses it.
  if (!m_vertices) m_vertices.reset(new Vertex[kBatchVertices]);
  m_count = 0;
  // -1 matches no blend value, so the first flush sets both the blend function and the colour-add
  // uniform.
  m_appliedBlend = -1;
  m_batchBlend = -1;
  return true;
}

// Frees every GL object this renderer made, deleting the fences first. Because m_program is zeroed
// at the end, a second call does nothing.
void GlRenderer::Shutdown() {
  if (!m_program) return;
  m_count = 0;
  for (GLsync& fence : m_frameFences) {
    if (fence) m_gl.DeleteSync(fence);
    fence = nullptr;
  }
  DropSegmentFences();
  DeleteTextures(m_spares.TakeAll());
  m_gl.DeleteTextures(1, &m_white);
  if (m_warmTextures[0]) m_gl.DeleteTextures(4, m_warmTextures);
  for (unsigned int& name : m_warmTextures) name = 0;
  m_gl.DeleteBuffers(1, &m_vbo);
  m_gl.DeleteBuffers(1, &m_ibo);
  m_gl.DeleteVertexArrays(1, &m_vao);
  m_gl.DeleteProgram(m_program);
  // With m_program at zero, every drawing method returns at once until the next Init.
  m_program = m_vao = m_vbo = m_ibo = m_white = 0;
  m_boundTexture = 0;
  // A new context has built none of the states.
  m_warmNext = 0;
  m_scenes = 0;
}

// GetString is only called while a program exists, which means a context was current at Init;
// otherwise the result is an empty string.
const char* GlRenderer::Version() const {
  return m_program ? reinterpret_cast<const char*>(m_gl.GetString(GL_VERSION)) : "";
}

// Flushes before the view changes, because the batched vertices belong to the previous projection,
// viewport and clip.
void GlRenderer::BeginScene(const ViewTransform& view) {
  if (!m_program) return;
  Flush();
  m_view = view;
  m_gl.Viewport(0, 0, view.drawableWidth, view.drawableHeight);
  m_gl.Disable(GL_SCISSOR_TEST);
  // All zeros is the value SetClipping reads as no clipping, so an unclipped scene skips a
  // needless SetClipping(0, 0, 0, 0).
  m_clipX = m_clipY = m_clipW = m_clipH = 0;
  // Game units straight to clip space, y down; the whole drawable is covered,
  // bars included.
  const float sx = 2.0f * view.scale / view.drawableWidth;
  const float sy = -2.0f * view.scale / view.drawableHeight;
  // For example, with a drawable width of 1280, a scale of 2 and offsetX 0, sx is 4/1280 and the x
  // offset is -1, so game x 320 lands at clip x 0, the centre of the drawable.
  m_gl.Uniform4f(m_projLocation, sx, sy, 2.0f * view.offsetX / view.drawableWidth - 1.0f,
                 1.0f - 2.0f * view.offsetY / view.drawableHeight);
  // The first scene is left alone: it is what start-up waits for.
  if (m_scenes++ > 0) WarmUpStep();
  // The counters cover one scene: they restart after the flush above, so the previous scene's last
  // draw was counted in that scene.
  m_stats = RenderStats{};
}

// The pending batch is drawn before the clear, which keeps the drawing order. The colour is
// 0xAARRGGBB, so 0xFF102030 clears to red 16/255, green 32/255, blue 48/255 and full alpha. An
// active scissor rectangle also limits the clear.
void GlRenderer::Clear(std::uint32_t color) {
  if (!m_program) return;
  Flush();
  m_gl.ClearColor(((color >> 16) & 0xFF) / 255.0f, ((color >> 8) & 0xFF) / 255.0f,
                  (color & 0xFF) / 255.0f, (color >> 24) / 255.0f);
  m_gl.Clear(GL_COLOR_BUFFER_BIT);
}

// Cache of the texture bound to unit 0. Every bind goes through here, so a deleted name must be
// cleared from the cache (DeleteTextures does this); otherwise a new texture given the same name
// would skip its bind.
void GlRenderer::BindTexture(unsigned int name) {
  if (m_boundTexture == name) return;
  m_gl.BindTexture(GL_TEXTURE_2D, name);
  m_boundTexture = name;
}

// Gives t a GL name: a spare storage of the same width and height when m_spares has one, otherwise
// a new one. It returns true only when a new storage was filled with texels as it was made; with a
// spare storage or null texels, the caller still has to upload. MAX_LEVEL 0 lets the texture
// sample from level 0 alone, with no mipmaps.
bool GlRenderer::MakeStorage(Texture* t, const void* texels) {
  t->glName = m_spares.Take(t->width, t->height);
  const bool fresh = t->glName == 0;
  if (fresh) m_gl.GenTextures(1, &t->glName);
  BindTexture(t->glName);
  if (fresh) {
    m_gl.TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, t->width, t->height, 0, GL_BGRA,
                    GL_UNSIGNED_INT_8_8_8_8_REV, texels);
    m_gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
    ++m_stats.storagesMade;
  }
  // A spare storage still wraps as the texture it served did.
  const GLint wrap = t->clampToEdge ? GL_CLAMP_TO_EDGE : GL_REPEAT;
  m_gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
  m_gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
  // Setting glFilter against m_linear makes Prepare set both filters at the first draw, also on a
  // spare storage that kept another texture's filter.
  t->glFilter = !m_linear;  // set at the first draw
  return fresh && texels;
}

// Runs before each textured quad: it makes storage if there is none, uploads the dirty rectangle,
// then brings the filter up to date. Each step flushes first when the pending batch samples this
// texture, so vertices already batched draw with the old texels and filter.
void GlRenderer::Prepare(Texture* t) {
  if (!t->glName) {
    if (MakeStorage(t, t->texels.data())) {
      // A zero-width region (dirtyRight equal to dirtyLeft) is how the texture records that
      // nothing is left to upload; the texels just went in whole.
      t->dirtyRight = t->dirtyLeft;
      ++m_stats.uploads;
    } else {
      // A spare or storage-only texture has the wrong texels or none, so the whole image is
      // uploaded just below.
      t->MarkDirty(0, 0, t->width, t->height);
    }
  }
  if (t->Dirty()) {
    if (m_batchTexture == t->glName) Flush();
    BindTexture(t->glName);
    // ROW_LENGTH lets a sub-rectangle be read from the full-width texel array. For a texture 256
    // wide with a dirty region from (10, 20) to (50, 30), the upload is 40 by 10 texels starting
    // at texel 20 * 256 + 10 = 5130. It is reset to 0 afterwards so that other uploads read
    // tightly packed rows.
    m_gl.PixelStorei(GL_UNPACK_ROW_LENGTH, t->width);
    m_gl.TexSubImage2D(GL_TEXTURE_2D, 0, t->dirtyLeft, t->dirtyTop, t->dirtyRight - t->dirtyLeft,
                       t->dirtyBottom - t->dirtyTop, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV,
                       &t->texels[static_cast<std::size_t>(t->dirtyTop) * t->width +
                                  t->dirtyLeft]);
    m_gl.PixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    t->dirtyRight = t->dirtyLeft;
    ++m_stats.uploads;
  }
  if (t->dropsTexels) t->DropTexelsIfDone();
  // m_linear may have changed since this texture last drew; each texture catches up at its next
  // draw rather than all at once.
  if (t->glFilter != m_linear) {
    if (m_batchTexture == t->glName) Flush();
    BindTexture(t->glName);
    const GLint filter = m_linear ? GL_LINEAR : GL_NEAREST;
    m_gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
    m_gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
    t->glFilter = m_linear;
  }
}

// Uploads roughly `texels` texels of the dirty region in whole rows, top rows first, and returns
// how many went, so a caller can spread a large image over several frames. At least one row always
// goes: with a region 512 wide and 100 rows high, a texels value of 2000 sends 3 rows (1536
// texels), and a value of 0 sends 1.
std::size_t GlRenderer::UploadPart(Texture* t, std::size_t texels) {
  if (!m_program) return 0;
  if (!t->glName) {
    // The storage only; every texel is then the region still to hand over.
    MakeStorage(t, nullptr);
    t->MarkDirty(0, 0, t->width, t->height);
  }
  if (!t->Dirty()) return 0;
  const int width = t->dirtyRight - t->dirtyLeft;
  const int rows = static_cast<int>(
      std::min<std::size_t>(std::max<std::size_t>(texels / static_cast<std::size_t>(width), 1),
                            static_cast<std::size_t>(t->dirtyBottom - t->dirtyTop)));
  if (m_batchTexture == t->glName) Flush();
  BindTexture(t->glName);
  m_gl.PixelStorei(GL_UNPACK_ROW_LENGTH, t->width);
  m_gl.TexSubImage2D(GL_TEXTURE_2D, 0, t->dirtyLeft, t->dirtyTop, width, rows, GL_BGRA,
                     GL_UNSIGNED_INT_8_8_8_8_REV,
                     &t->texels[static_cast<std::size_t>(t->dirtyTop) * t->width + t->dirtyLeft]);
  m_gl.PixelStorei(GL_UNPACK_ROW_LENGTH, 0);
  t->dirtyTop += rows;
  // When the top passes the bottom, the region is emptied in the usual zero-width way.
  if (t->dirtyTop >= t->dirtyBottom) t->dirtyRight = t->dirtyLeft;
  ++m_stats.uploads;
  t->DropTexelsIfDone();
  return static_cast<std::size_t>(rows) * static_cast<std::size_t>(width);
}

void GlRenderer::StartBatch(Primitive primitive, unsigned int texture, int blend) {
  // Line batches are capped at 16384 vertices (8192 lines); quad batches at the size of the vertex
  // array. The count is checked before the new vertices are pushed.
  const std::size_t limit = primitive == Primitive::kQuads ? kBatchVertices : 2 * 8192;
  if (m_count == 0 || m_primitive != primitive || m_batchTexture != texture ||
      m_batchBlend != blend || m_count >= limit) {
    // With an empty batch this flush does nothing; it is there so the batch's primitive, texture
    // and blend are set.
    Flush();
    m_primitive = primitive;
    m_batchTexture = texture;
    m_batchBlend = blend;
  }
}

// While a transform is set, each vertex is turned and scaled about (m_cx, m_cy) and then moved to
// (m_tx, m_ty). There is no bound check here: room comes from StartBatch.
inline void GlRenderer::Push(float x, float y, std::uint32_t col, float u, float v) {
  if (m_transformed) {
    const float px = x - m_cx, py = y - m_cy;
    x = m_m00 * px + m_m01 * py + m_tx;
    y = m_m10 * px + m_m11 * py + m_ty;
  }
  Vertex& out = m_vertices[m_count++];
  out.x = x;
  out.y = y;
  out.col = col;
  out.u = u;
  out.v = v;
}

void GlRenderer::Quad(const hgeQuad& quad, Texture* texture) {
  if (!m_program) return;
  unsigned int name = m_white;
  if (texture) {
    Prepare(texture);
    name = texture->glName;
  }
  // The z-write bit means nothing without a depth buffer.
  StartBatch(Primitive::kQuads, name, quad.blend & (BLEND_COLORADD | BLEND_ALPHABLEND));
  // Four vertices per quad, in order 0 to 3, to match the index pattern built in Init.
  for (const hgeVertex& v : quad.v) Push(v.x, v.y, v.col, v.tx, v.ty);
  ++m_stats.quads;
}

void GlRenderer::Line(float x1, float y1, float x2, float y2, std::uint32_t color) {
  if (!m_program) return;
  // Lines always use the white texture and BLEND_DEFAULT, so a run of lines shares one batch.
  StartBatch(Primitive::kLines, m_white, BLEND_DEFAULT);
  Push(x1, y1, color, 0.0f, 0.0f);
  Push(x2, y2, color, 0.0f, 0.0f);
  // A line at a whole coordinate lies on a pixel boundary, where GL may put
  // it on either side. Its ends go to the centre of the pixel a quad edge at
  // the same place starts on, so a line at x covers column x: an edge line
  // stays inside what it edges. GL leaves out the end pixel, so the line
  // runs from its lower end to its higher one along its longer axis: it
  // covers the pixels a quad from one end to the other would, whichever way
  // it was given.
  const auto centre = [](float at, float offset, float scale) {
    // With offset 0 and scale 2, a line at x = 3 gives ceil(5.5) + 0.5 = 6.5, which maps back to
    // 3.25 game units: the centre of pixel column 6, where a quad starting at x = 3 begins. Any x
    // up to 3.25 lands on the same pixel.
    const float pixel = std::ceil(offset + at * scale - 0.5f) + 0.5f;
    return (pixel - offset) / scale;
  };
  // The two vertices just pushed, already through any transform.
  Vertex* ends = &m_vertices[m_count - 2];
  // With a scale of zero or less (no scene begun yet), the ends are left as given, which also
  // avoids dividing by the scale.
  if (m_view.scale > 0.0f) {
    for (int i = 0; i < 2; ++i) {
      ends[i].x = centre(ends[i].x, m_view.offsetX, m_view.scale);
      ends[i].y = centre(ends[i].y, m_view.offsetY, m_view.scale);
    }
  }
  const bool alongX = std::fabs(ends[1].x - ends[0].x) >= std::fabs(ends[1].y - ends[0].y);
  // For example, (10, 5) to (2, 6) runs mostly along x and is swapped, so it is drawn from x = 2
  // to x = 10.
  if (alongX ? ends[1].x < ends[0].x : ends[1].y < ends[0].y) std::swap(ends[0], ends[1]);
  ++m_stats.lines;
}

void GlRenderer::SetTransform(float x, float y, float dx, float dy, float rot, float hscale,
                              float vscale) {
  // Vertices are transformed as they arrive, so the batch can go on.
  if (vscale == 0.0f) {
    // A vertical scale of zero is the value that turns the transform off; later vertices pass
    // through untouched, whatever the other arguments are.
    m_transformed = false;
    return;
  }
  // The rotation sense of sprites: positive turns clockwise on screen.
  const float c = std::cos(rot), s = std::sin(rot);
  m_transformed = true;
  m_cx = x;
  m_cy = y;
  m_tx = x + dx;
  m_ty = y + dy;
  // With a rotation of pi/2 and both scales 1, the point one unit to the right of the centre goes
  // to one unit below it, which is clockwise with y pointing down.
  m_m00 = c * hscale;
  m_m01 = -s * vscale;
  m_m10 = s * hscale;
  m_m11 = c * vscale;
}

// All zeros turns clipping off; any other value is a rectangle in game units, turned into drawable
// pixels under the current view.
void GlRenderer::SetClipping(int x, int y, int w, int h) {
  if (!m_program) return;
  // Asking again for the same rectangle keeps the batch going without a flush.
  if (x == m_clipX && y == m_clipY && w == m_clipW && h == m_clipH) return;
  // What is batched was drawn under the rectangle before.
  Flush();
  m_clipX = x;
  m_clipY = y;
  m_clipW = w;
  m_clipH = h;
  if (x == 0 && y == 0 && w == 0 && h == 0) {
    m_gl.Disable(GL_SCISSOR_TEST);
    return;
  }
  // Edges to the nearest pixel boundary, as quads cover the pixels whose
  // centres they hold; kept on the drawable, bottom-up as GL counts rows.
  const auto pixel = [](double at, int limit) {
    // For example, offsetX 40, scale 1.5 and x = 10 give 55, so the left edge is pixel 55. Edges
    // outside the drawable are clamped to 0 or to its size.
    return static_cast<GLint>(std::clamp(std::round(at), 0.0, static_cast<double>(limit)));
  };
  const double scale = m_view.scale;
  const GLint left = pixel(m_view.offsetX + x * scale, m_view.drawableWidth);
  const GLint top = pixel(m_view.offsetY + y * scale, m_view.drawableHeight);
  const GLint right =
      pixel(m_view.offsetX + (static_cast<double>(x) + std::max(w, 0)) * scale,
            m_view.drawableWidth);
  const GLint bottom =
      pixel(m_view.offsetY + (static_cast<double>(y) + std::max(h, 0)) * scale,
            m_view.drawableHeight);
  // GL counts scissor rows from the bottom: with a drawable 720 high, top 100 and bottom 300 give
  // y = 420 and a height of 200. A negative w or h counts as 0, which leaves an empty rectangle
  // that clips everything.
  m_gl.Scissor(left, m_view.drawableHeight - bottom, right - left, bottom - top);
  m_gl.Enable(GL_SCISSOR_TEST);
}

// The source is always weighted by its alpha: the alpha-blend bit chooses one minus source alpha
// for the destination, and without it the source is added. The colour-add uniform is only written
// the first time or when that bit changes.
void GlRenderer::ApplyBlend(int blend) {
  if (m_appliedBlend == blend) return;
  m_gl.BlendFunc(GL_SRC_ALPHA, (blend & BLEND_ALPHABLEND) ? GL_ONE_MINUS_SRC_ALPHA : GL_ONE);
  if (m_appliedBlend < 0 || ((m_appliedBlend ^ blend) & BLEND_COLORADD))
    m_gl.Uniform1i(m_colorAddLocation, (blend & BLEND_COLORADD) ? 1 : 0);
  m_appliedBlend = blend;
}

// Copies the batch into the stream buffer at the place StreamPlace picks, draws it, and then
// fences the segments this write has finished with. The mapping is unsynchronised, so GL does not
// wait for earlier draws that read the range; the segment fences are what keep StreamPlace from
// handing out a range still in use.
void GlRenderer::Flush() {
  if (m_count == 0 || !m_program) return;
  BindTexture(m_batchTexture);
  ApplyBlend(m_batchBlend);
  const std::size_t bytes = m_count * sizeof(Vertex);
  m_gl.BindBuffer(GL_ARRAY_BUFFER, m_vbo);
  const std::size_t offset = StreamPlace(bytes);
  void* target = m_gl.MapBufferRange(
      GL_ARRAY_BUFFER, static_cast<GLintptr>(offset), static_cast<GLsizeiptr>(bytes),
      GL_MAP_WRITE_BIT | GL_MAP_INVALIDATE_RANGE_BIT | GL_MAP_UNSYNCHRONIZED_BIT);
  // If the map fails, the batch is dropped and nothing is drawn.
  if (!target) {
    m_count = 0;
    return;
  }
  std::memcpy(target, m_vertices.get(), bytes);
  m_gl.UnmapBuffer(GL_ARRAY_BUFFER);
  // Every offset is a sum of whole batches starting from 0, so it divides evenly into vertices.
  const auto first = static_cast<GLint>(offset / sizeof(Vertex));
  m_streamOffset = offset + bytes;
  if (m_primitive == Primitive::kQuads) {
    // Six indices for every four vertices from the fixed index buffer; the base vertex shifts them
    // to where this batch sits in the stream.
    m_gl.DrawElementsBaseVertex(GL_TRIANGLES, static_cast<GLsizei>(m_count / 4 * 6),
                                GL_UNSIGNED_SHORT, nullptr, first);
  } else {
    m_gl.DrawArrays(GL_LINES, first, static_cast<GLsizei>(m_count));
  }
  ++m_stats.drawCalls;
  m_count = 0;
  // The segments the writing has left are read by no draw after their fence.
  const std::size_t firstSegment = offset / kSegmentBytes;
  const std::size_t lastSegment = (m_streamOffset - 1) / kSegmentBytes;
  if (firstSegment != m_streamSegment && lastSegment != m_streamSegment)
    FenceSegment(m_streamSegment);
  for (std::size_t segment = firstSegment; segment < lastSegment; ++segment)
    FenceSegment(segment);
  m_streamSegment = lastSegment;
}

// Replaces any older fence on the segment; a fence signals once every command issued before it has
// completed, including the draw just made.
void GlRenderer::FenceSegment(std::size_t segment) {
  GLsync& fence = m_segmentFences[segment];
  if (fence) m_gl.DeleteSync(fence);
  fence = m_gl.FenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0);
}

// Returns an offset where `bytes` can be written: at the current offset, or at 0 when the tail is
// too short. Each segment the range touches is checked. If one is still busy, the buffer gets new
// storage twice as large, up to kStreamMaxBytes, which also starts writing again at offset 0 with
// no fences. At the largest size, SegmentDone waits and then drops the fence, so the loop comes to
// an end.
std::size_t GlRenderer::StreamPlace(std::size_t bytes) {
  for (;;) {
    if (bytes > m_streamBytes) RenewStream(std::min(2 * m_streamBytes, kStreamMaxBytes));
    const bool wraps = m_streamOffset + bytes > m_streamBytes;
    const std::size_t offset = wraps ? 0 : m_streamOffset;
    const bool largest = m_streamBytes >= kStreamMaxBytes;
    bool free = true;
    for (std::size_t s = offset / kSegmentBytes; free && s <= (offset + bytes - 1) / kSegmentBytes;
         ++s) {
      // Going on in the segment being written is free; coming back to it from
      // the front is not: its draws have no fence yet.
      free = s == m_streamSegment ? !wraps : SegmentDone(s, largest);
    }
    if (free) return offset;
    // At the largest size the draws would not finish (or the driver would
    // not say so): they keep the old storage all the same.
    RenewStream(std::min(2 * m_streamBytes, kStreamMaxBytes));
  }
}

// Without wait it polls with a zero timeout. With wait it flushes and waits up to 1000000000 ns,
// one second. A waited-on fence is dropped even when the wait timed out, so the segment then
// counts as done.
bool GlRenderer::SegmentDone(std::size_t segment, bool wait) {
  GLsync& fence = m_segmentFences[segment];
  if (!fence) return true;
  const GLenum result = wait ? m_gl.ClientWaitSync(fence, GL_SYNC_FLUSH_COMMANDS_BIT,
                                                   GLuint64{1000000000})
                             : m_gl.ClientWaitSync(fence, 0, 0);
  const bool done = result == GL_ALREADY_SIGNALED || result == GL_CONDITION_SATISFIED;
  if (done || wait) {
    m_gl.DeleteSync(fence);
    fence = nullptr;
  }
  return done;
}

// BufferData with null data gives the buffer new storage, and draws already queued keep reading
// the old storage. So every segment fence goes and writing starts again at offset 0. The number of
// segments is bytes / kSegmentBytes, rounded down.
void GlRenderer::RenewStream(std::size_t bytes) {
  m_gl.BindBuffer(GL_ARRAY_BUFFER, m_vbo);
  m_gl.BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(bytes), nullptr, GL_STREAM_DRAW);
  DropSegmentFences();
  m_segmentFences.assign(bytes / kSegmentBytes, nullptr);
  m_streamBytes = bytes;
  m_streamOffset = 0;
  m_streamSegment = 0;
}

void GlRenderer::DropSegmentFences() {
  for (GLsync& fence : m_segmentFences) {
    if (fence) m_gl.DeleteSync(fence);
    fence = nullptr;
  }
}

// Limits how far the CPU runs ahead: before fencing this frame, it waits up to a second on the
// fence placed kFramesInFlight frames ago in the same slot. With two slots, frame 5 waits for
// frame 3's commands.
void GlRenderer::EndFrame() {
  if (!m_program) return;
  GLsync& slot = m_frameFences[m_frameFence];
  if (slot) {
    m_gl.ClientWaitSync(slot, GL_SYNC_FLUSH_COMMANDS_BIT, GLuint64{1000000000});
    m_gl.DeleteSync(slot);
  }
  slot = m_gl.FenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0);
  m_frameFence = (m_frameFence + 1) % kFramesInFlight;
}

// Hands the storage to m_spares so a later texture of the same size can reuse it, and deletes
// whatever names m_spares gives back. The flush first draws any pending batch that still samples
// this texture, before another texture's texels are written into the storage.
void GlRenderer::ReleaseTexture(unsigned int name, int width, int height) {
  if (!m_program || !name) return;
  // Drawn before the storage takes another texture's texels.
  if (m_batchTexture == name) Flush();
  if (m_batchTexture == name) m_batchTexture = 0;
  DeleteTextures(m_spares.Keep(name, width, height));
}

// Both caches are cleared for each name, because GL may hand out a deleted name again.
void GlRenderer::DeleteTextures(const std::vector<unsigned int>& names) {
  for (const unsigned int name : names) {
    if (m_batchTexture == name) m_batchTexture = 0;
    if (m_boundTexture == name) m_boundTexture = 0;
    m_gl.DeleteTextures(1, &name);
  }
}

// Reads level 0 back into t->texels, which must already hold width * height texels; a pack
// alignment of 4 fits 4-byte texels exactly.
bool GlRenderer::ReadTexture(Texture* t) {
  if (!m_program || !t->glName) return false;
  BindTexture(t->glName);
  m_gl.PixelStorei(GL_PACK_ALIGNMENT, 4);
  m_gl.GetTexImage(GL_TEXTURE_2D, 0, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV, t->texels.data());
  return m_gl.GetError() == GL_NO_ERROR;
}

// x and y are drawable pixels counted from the top, and out must hold width * height values. The
// flush makes pending draws part of the read. With a drawable 720 high, y = 100 and a height of 50
// read GL rows from 570 up.
bool GlRenderer::ReadPixels(int x, int y, int width, int height, std::uint32_t* out) {
  if (!m_program || width <= 0 || height <= 0) return false;
  Flush();
  std::vector<std::uint32_t> rows(static_cast<std::size_t>(width) * height);
  m_gl.PixelStorei(GL_PACK_ALIGNMENT, 4);
  m_gl.ReadPixels(x, m_view.drawableHeight - y - height, width, height, GL_BGRA,
                  GL_UNSIGNED_INT_8_8_8_8_REV, rows.data());
  // GL rows run bottom up.
  for (int r = 0; r < height; ++r) {
    // Row r of the result comes from GL row height - 1 - r: with a height of 3, the top row comes
    // from GL row 2.
    const std::uint32_t* src = &rows[static_cast<std::size_t>(height - 1 - r) * width];
    std::copy(src, src + width, out + static_cast<std::size_t>(r) * width);
  }
  return m_gl.GetError() == GL_NO_ERROR;
}

}  // namespace engine
