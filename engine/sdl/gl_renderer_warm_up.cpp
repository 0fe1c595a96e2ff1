// The warm-up of the draw states: each is drawn once, invisibly, in an early
// scene, so that no later frame builds a program for it (gl_renderer.h).
#include <cstdint>
#include <initializer_list>

#include "sdl/gl_renderer.h"

namespace engine {
namespace {

// What a draw state is made of, for a software renderer's program: the blend
// function (alpha blend or add; the colour mode is a uniform), and the
// sampler: untextured (the 1 x 1 white), or a texture of one of four size
// classes, repeating or stopping at its edges. The filter is the one in force.
constexpr int kBlends[] = {BLEND_COLORMUL | BLEND_ALPHABLEND, BLEND_COLORMUL | BLEND_ALPHAADD};
constexpr int kBlendCount = 2;
constexpr int kSizeClasses = 4;  // a power of two wide and high, or not (bit 0 width, bit 1 height)
constexpr int kWraps = 2;
constexpr int kUntexturedStates = kBlendCount;
constexpr int kStates = kUntexturedStates + kBlendCount * kWraps * kSizeClasses;

}  // namespace

int GlRenderer::WarmUpStates() { return kStates; }

void GlRenderer::MakeWarmUpTextures() {
  const std::uint32_t clear[9] = {};
  m_gl.GenTextures(kSizeClasses, m_warmTextures);
  for (int sizeClass = 0; sizeClass < kSizeClasses; ++sizeClass) {
    BindTexture(m_warmTextures[sizeClass]);
    const int width = (sizeClass & 1) ? 3 : 1, height = (sizeClass & 2) ? 3 : 1;
    m_gl.TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_BGRA,
                    GL_UNSIGNED_INT_8_8_8_8_REV, clear);
    m_gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
  }
}

bool GlRenderer::WarmUpStep() {
  if (!m_program || m_warmNext >= kStates) return false;
  const int state = m_warmNext++;
  unsigned int texture = m_white;
  int blend = kBlends[state % kBlendCount];
  if (state >= kUntexturedStates) {
    const int textured = state - kUntexturedStates;
    const int wrap = (textured / kBlendCount) % kWraps;
    const int sizeClass = textured / (kBlendCount * kWraps);
    if (!m_warmTextures[0]) MakeWarmUpTextures();
    texture = m_warmTextures[sizeClass];
    BindTexture(texture);
    const GLint mode = wrap ? GL_CLAMP_TO_EDGE : GL_REPEAT;
    m_gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, mode);
    m_gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, mode);
    const GLint filter = m_linear ? GL_LINEAR : GL_NEAREST;
    m_gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
    m_gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
  }
  // One pixel's quad of alpha 0, written as it is, whatever transform the
  // game left in force.
  Flush();
  StartBatch(Primitive::kQuads, texture, blend);
  constexpr std::uint32_t kInvisible = 0x00FFFFFFu;
  for (const Vertex corner : {Vertex{0, 0, kInvisible, 0, 0}, Vertex{1, 0, kInvisible, 1, 0},
                              Vertex{1, 1, kInvisible, 1, 1}, Vertex{0, 1, kInvisible, 0, 1}})
    m_vertices[m_count++] = corner;
  Flush();
  return true;
}

}  // namespace engine
