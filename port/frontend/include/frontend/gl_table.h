// The front end's OpenGL entry points, loaded from the current context (and
// again after a context loss).
#pragma once
#include <SDL_opengl.h>

// Keeps the OpenGL functions in one X-macro list, so that a function's return type, name and
// arguments are written once. Each use passes its own macro as X and gets one expansion per row;
// SimGL uses it to make one function pointer per row, and SimGLLoad fills the shared simgl table
// that callers go through. The argument list stays in its own parentheses because its commas would
// otherwise split it into several macro arguments. A row added at the end needs a backslash on the
// row before it, or the macro stops there.
#define SIMGL_FUNCS(X)                                                                  \
  X(void, Viewport, (GLint, GLint, GLsizei, GLsizei))                                   \
  X(void, ClearColor, (GLfloat, GLfloat, GLfloat, GLfloat))                             \
  X(void, Clear, (GLbitfield))                                                          \
  X(void, Enable, (GLenum))                                                             \
  X(void, Disable, (GLenum))                                                            \
  X(void, BlendFunc, (GLenum, GLenum))                                                  \
  X(GLenum, GetError, (void))                                                           \
  X(void, GetIntegerv, (GLenum, GLint *))                                               \
  X(const GLubyte *, GetString, (GLenum))                                               \
  X(void, Flush, (void))                                                                \
  X(void, Finish, (void))                                                               \
  X(void, ReadPixels, (GLint, GLint, GLsizei, GLsizei, GLenum, GLenum, void *))         \
  X(void, PixelStorei, (GLenum, GLint))                                                 \
  X(void, GenTextures, (GLsizei, GLuint *))                                             \
  X(void, DeleteTextures, (GLsizei, const GLuint *))                                    \
  X(void, BindTexture, (GLenum, GLuint))                                                \
  X(void, ActiveTexture, (GLenum))                                                      \
  X(void, TexParameteri, (GLenum, GLenum, GLint))                                       \
  X(void, TexImage2D, (GLenum, GLint, GLint, GLsizei, GLsizei, GLint, GLenum, GLenum, const void *)) \
  X(void, TexSubImage2D, (GLenum, GLint, GLint, GLint, GLsizei, GLsizei, GLenum, GLenum, const void *)) \
  X(GLuint, CreateShader, (GLenum))                                                     \
  X(void, ShaderSource, (GLuint, GLsizei, const GLchar *const *, const GLint *))       \
  X(void, CompileShader, (GLuint))                                                      \
  X(void, GetShaderiv, (GLuint, GLenum, GLint *))                                       \
  X(void, GetShaderInfoLog, (GLuint, GLsizei, GLsizei *, GLchar *))                     \
  X(void, DeleteShader, (GLuint))                                                       \
  X(GLuint, CreateProgram, (void))                                                      \
  X(void, AttachShader, (GLuint, GLuint))                                               \
  X(void, LinkProgram, (GLuint))                                                        \
  X(void, UseProgram, (GLuint))                                                         \
  X(GLint, GetUniformLocation, (GLuint, const GLchar *))                                \
  X(void, ProgramUniform1i, (GLuint, GLint, GLint))                                     \
  X(void, GenVertexArrays, (GLsizei, GLuint *))                                         \
  X(void, BindVertexArray, (GLuint))                                                    \
  X(void, GenBuffers, (GLsizei, GLuint *))                                              \
  X(void, BindBuffer, (GLenum, GLuint))                                                 \
  X(void, BufferData, (GLenum, GLsizeiptr, const void *, GLenum))                       \
  X(void, EnableVertexAttribArray, (GLuint))                                            \
  X(void, VertexAttribPointer, (GLuint, GLint, GLenum, GLboolean, GLsizei, const void *)) \
  X(void, DrawArrays, (GLenum, GLint, GLsizei))                                         \
  X(void, DebugMessageCallback, (GLDEBUGPROC, const void *))                           \
  X(void, GenQueries, (GLsizei, GLuint *))                                              \
  X(void, DeleteQueries, (GLsizei, const GLuint *))                                     \
  X(void, BeginQuery, (GLenum, GLuint))                                                 \
  X(void, EndQuery, (GLenum))                                                           \
  X(void, GetQueryObjectiv, (GLuint, GLenum, GLint *))                                  \
  X(void, GetQueryObjectui64v, (GLuint, GLenum, GLuint64 *))                            \
  X(void, GenFramebuffers, (GLsizei, GLuint *))                                         \
  X(void, DeleteFramebuffers, (GLsizei, const GLuint *))                                \
  X(void, BindFramebuffer, (GLenum, GLuint))                                            \
  X(void, FramebufferTexture2D, (GLenum, GLenum, GLenum, GLuint, GLint))                \
  X(GLenum, CheckFramebufferStatus, (GLenum))

// Holds nothing but the pointers made from the list, so a new row adds a field here without
// another edit. The fields carry no gl prefix, which keeps them apart from the functions that
// SDL_opengl.h declares: a call reads simgl.Clear(mask), not glClear(mask).
struct SimGL {
// Pastes args straight after the pointer declarator, parentheses included, so the row for Clear
// becomes void(APIENTRY *Clear)(GLbitfield); as a field. APIENTRY must stay in the type: it is the
// calling convention of the GL entry points, and on 32-bit Windows a pointer without it would
// unbalance the stack at a call.
#define SIMGL_FIELD(ret, name, args) ret(APIENTRY *name) args;
  // The semicolon comes from SIMGL_FIELD, so none follows here. Fields are laid out in row order,
  // and reordering rows moves them, so everything that includes this header has to be rebuilt
  // together.
  SIMGL_FUNCS(SIMGL_FIELD)
#undef SIMGL_FIELD
};

// One table serves the whole program. A call through a field is an ordinary indirect call with no
// check, so SimGLLoad has to run with a context current before the first one.
extern SimGL simgl;
// Loads every entry point through SDL; returns how many are missing.
int SimGLLoad(void);
