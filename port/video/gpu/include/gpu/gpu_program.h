// Shader programs assembled from the compiled-in table, their cache and the
// shared uniform block GpuU with its upload ring.
#pragma once
#include <stddef.h>

#include "gpu/gpu_gl.h"

// Declares how shader programs are built by name from a table of sources and how they receive
// their parameters. Vertex and fragment names select table entries, and the resulting programs
// share one uniform block, GpuU, whose byte layout is fixed at compile time.
struct GpuShaderSrc {
  const char *name;
  const char *text;
};
// Ends with an entry whose name is null.
extern const GpuShaderSrc gpu_shader_src[];

enum { GPU_PROGRAM_CACHE = 24, GPU_STRIP_MEMO = 16, GPU_UNIFORM_RING = 32, GPU_U_BYTES = 848 };

// Mirrors a std140 block, so the order, size and padding of fields are part of the shader
// interface; a change here needs the same change in the shaders' block.
struct GpuU {
  struct {
    // std140 gives array elements a 16-byte stride, hence three pad words per value: 8 edge
    // colours take 128 bytes and 32 fog entries 512, which puts aMetrics at 640.
    unsigned v, pad[3];
  } uEdgeCol[8], uFogTab[32];
  float aMetrics[4];
  int uScale, uSnap, uBandRows;
  unsigned uDisp3d, uSwap, uClearColor, uClearDepth, uAlphaRef;
  int uTilesX, uTileW;
  unsigned uFlat, uFilter, uClrOff;
  int uStage;
  unsigned uFogColor, uFogOffset, uEdgeFine;
  int cScale, cScale3d;
  unsigned cHave3d, cSmaaOn, cCompose, cATop, cObjOn, cPrios, cBld;
  int cEva, cEvb, cEvy;
  unsigned cBackdrop;
  int cHofs;
  unsigned cBright;
  int uNFind;
  unsigned uZero;
  int uFirst, uPart, uN, uR;
  float aLuma;
  unsigned uHiPrec, cCapBg;
  int cCapOx, cCapOy, cCapY0, cCapY1;
  // uPad1 fills bytes 844 to 847, rounding the block up to 848, a multiple of 16.
  unsigned cCapSer, uExp, uPad1;
};
static_assert(sizeof(GpuU) == GPU_U_BYTES, "GpuU is GL's 848-byte std140 block");
// The size check alone would miss two swapped fields, so these pin offsets at points along the
// block.
static_assert(offsetof(GpuU, uFogTab) == 128 && offsetof(GpuU, aMetrics) == 640 && offsetof(GpuU, uScale) == 656 &&
                  offsetof(GpuU, uClrOff) == 704 && offsetof(GpuU, cScale) == 724 && offsetof(GpuU, uNFind) == 784 &&
                  offsetof(GpuU, aLuma) == 808 && offsetof(GpuU, cCapSer) == 836 && offsetof(GpuU, uExp) == 840,
              "GpuU offsets");

GLuint gpu_gl_program(const char *vertex, const char *fragment, char *message, size_t message_size);
GLuint gpu_gl_program_tf(const char *vertex, const char *fragment, const char *const *varyings, int count,
                         char *message, size_t message_size);
void gpu_gl_program_done(GLuint program);
void gpu_gl_programs_forget();
void gpu_gl_uniforms(const GpuU *block);
void gpu_gl_uniforms_release();
int gpu_gl_program_text(const char *vertex, const char *fragment, int transform_feedback, char **vertex_text,
                        char **fragment_text, char *message, size_t message_size);
// The same over any table, with the desktop flag given (tools and tests).
int gpu_shader_assemble(const GpuShaderSrc *table, int desktop, const char *vertex, const char *fragment,
                        int transform_feedback, char **vertex_text, char **fragment_text, char *message,
                        size_t message_size);
