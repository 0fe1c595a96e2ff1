// The OpenGL 3.3 core entry points the renderer uses, loaded through SDL
// from the current context (EGL or GLX alike).
#pragma once

#include <GL/glcorearb.h>

namespace engine {

// The single list of every OpenGL entry point the renderer calls. Each entry pairs a
// function-pointer type from glcorearb.h with the function's name without its gl prefix. The list
// is expanded twice, once into the members of GlApi and once into the lookups in Load, so adding
// an entry here gives both the member and its loading, and the two can never disagree. A name must
// match the real GL function once "gl" is put in front of it: GetString is looked up as
// glGetString, and a misspelt name makes Load fail and report it. The order of the list is the
// order in which Load looks the functions up, so it decides which missing function is reported
// first when a context lacks several. The list covers state and clearing, readback, textures,
// shaders and programs, vertex arrays and buffers, indexed and plain draws, buffer mapping, and
// fence syncs.
#define HARROWMERE_GL_FUNCTIONS(X)                                               \
  X(PFNGLGETSTRINGPROC, GetString)                                               \
  X(PFNGLGETERRORPROC, GetError)                                                 \
  X(PFNGLENABLEPROC, Enable)                                                     \
  X(PFNGLDISABLEPROC, Disable)                                                   \
  X(PFNGLBLENDFUNCPROC, BlendFunc)                                               \
  X(PFNGLVIEWPORTPROC, Viewport)                                                 \
  X(PFNGLSCISSORPROC, Scissor)                                                   \
  X(PFNGLCLEARCOLORPROC, ClearColor)                                             \
  X(PFNGLCLEARPROC, Clear)                                                       \
  X(PFNGLFINISHPROC, Finish)                                                     \
  X(PFNGLREADBUFFERPROC, ReadBuffer)                                             \
  X(PFNGLREADPIXELSPROC, ReadPixels)                                             \
  X(PFNGLPIXELSTOREIPROC, PixelStorei)                                           \
  X(PFNGLGENTEXTURESPROC, GenTextures)                                           \
  X(PFNGLDELETETEXTURESPROC, DeleteTextures)                                     \
  X(PFNGLBINDTEXTUREPROC, BindTexture)                                           \
  X(PFNGLACTIVETEXTUREPROC, ActiveTexture)                                       \
  X(PFNGLTEXIMAGE2DPROC, TexImage2D)                                             \
  X(PFNGLTEXSUBIMAGE2DPROC, TexSubImage2D)                                       \
  X(PFNGLTEXPARAMETERIPROC, TexParameteri)                                       \
  X(PFNGLGETTEXIMAGEPROC, GetTexImage)                                           \
  X(PFNGLCREATESHADERPROC, CreateShader)                                         \
  X(PFNGLSHADERSOURCEPROC, ShaderSource)                                         \
  X(PFNGLCOMPILESHADERPROC, CompileShader)                                       \
  X(PFNGLGETSHADERIVPROC, GetShaderiv)                                           \
  X(PFNGLGETSHADERINFOLOGPROC, GetShaderInfoLog)                                 \
  X(PFNGLDELETESHADERPROC, DeleteShader)                                         \
  X(PFNGLCREATEPROGRAMPROC, CreateProgram)                                       \
  X(PFNGLATTACHSHADERPROC, AttachShader)                                         \
  X(PFNGLBINDATTRIBLOCATIONPROC, BindAttribLocation)                             \
  X(PFNGLLINKPROGRAMPROC, LinkProgram)                                           \
  X(PFNGLGETPROGRAMIVPROC, GetProgramiv)                                         \
  X(PFNGLGETPROGRAMINFOLOGPROC, GetProgramInfoLog)                               \
  X(PFNGLDELETEPROGRAMPROC, DeleteProgram)                                       \
  X(PFNGLUSEPROGRAMPROC, UseProgram)                                             \
  X(PFNGLGETUNIFORMLOCATIONPROC, GetUniformLocation)                             \
  X(PFNGLUNIFORM1IPROC, Uniform1i)                                               \
  X(PFNGLUNIFORM4FPROC, Uniform4f)                                               \
  X(PFNGLGENVERTEXARRAYSPROC, GenVertexArrays)                                   \
  X(PFNGLBINDVERTEXARRAYPROC, BindVertexArray)                                   \
  X(PFNGLDELETEVERTEXARRAYSPROC, DeleteVertexArrays)                             \
  X(PFNGLGENBUFFERSPROC, GenBuffers)                                             \
  X(PFNGLBINDBUFFERPROC, BindBuffer)                                             \
  X(PFNGLBUFFERDATAPROC, BufferData)                                             \
  X(PFNGLBUFFERSUBDATAPROC, BufferSubData)                                       \
  X(PFNGLDELETEBUFFERSPROC, DeleteBuffers)                                       \
  X(PFNGLVERTEXATTRIBPOINTERPROC, VertexAttribPointer)                           \
  X(PFNGLENABLEVERTEXATTRIBARRAYPROC, EnableVertexAttribArray)                   \
  X(PFNGLDRAWELEMENTSPROC, DrawElements)                                         \
  X(PFNGLDRAWELEMENTSBASEVERTEXPROC, DrawElementsBaseVertex)                     \
  X(PFNGLMAPBUFFERRANGEPROC, MapBufferRange)                                     \
  X(PFNGLUNMAPBUFFERPROC, UnmapBuffer)                                           \
  X(PFNGLDRAWARRAYSPROC, DrawArrays)                                             \
  X(PFNGLFENCESYNCPROC, FenceSync)                                               \
  X(PFNGLCLIENTWAITSYNCPROC, ClientWaitSync)                                     \
  X(PFNGLDELETESYNCPROC, DeleteSync)

// A table of function pointers that callers use like the GL functions themselves, as
// gl.Clear(GL_COLOR_BUFFER_BIT). It holds no context and no other state. Until Load has returned
// true, some or all members are null, and calling through one of those is not possible; every
// renderer entry point therefore checks its own readiness before any call made through this table.
struct GlApi {
// Each entry becomes a member of its own pointer type, initialised to null, so a GlApi that was
// never loaded holds no function to call.
#define HARROWMERE_GL_MEMBER(type, name) type name = nullptr;
  HARROWMERE_GL_FUNCTIONS(HARROWMERE_GL_MEMBER)
#undef HARROWMERE_GL_MEMBER

  // Needs a current context; false and the first missing name otherwise.
  bool Load(const char** missing);
};

}  // namespace engine
