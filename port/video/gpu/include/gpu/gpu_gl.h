// The GPU renderer reaches GL only through this table, filled by gpu_gl_load.
#pragma once
#include <GL/glcorearb.h>

#include <stddef.h>

#include "gpu/gpu_gl_names.h"

struct GpuGl {
#define GPU_GL_SLOT(name, type) type name;
  GPU_GL_REQUIRED(GPU_GL_SLOT)
  int desktop; // 1 desktop GL, 0 GL ES: picks the shader header
  GPU_GL_OPTIONAL(GPU_GL_SLOT)
#undef GPU_GL_SLOT
};
static_assert(sizeof(GpuGl) == 108 * sizeof(void *), "gpu_gl: 108 pointer-sized slots");

extern GpuGl gpu_gl;

typedef void *(*GpuGlLoader)(const char *name);
typedef void (*GpuPassHook)(int pass, int begin);

enum { GPU_GL_REQUIRED_COUNT = 103, GPU_UNIFORM_SLOTS = 256, GPU_UNIFORM_KEEP = 192, GPU_GL_MAX_ERRORS = 16 };

int gpu_gl_load(GpuGlLoader loader, int api, char *message, size_t message_size);
GLint gpu_gl_uniform(GLuint program, const char *name);
void gpu_gl_uniforms_forget(); // empties the uniform location cache
int gpu_gl_uniform_cached();   // filled slots, for tests
int gpu_gl_errors(const char *label, char *message, size_t message_size);
const char *gpu_gl_error_name(GLenum code);
void gpu_set_pass_hook(GpuPassHook hook);
GpuPassHook gpu_pass_hook();
// Calls the hook when one is set.
void gpu_pass(int pass, int begin);
