// Data textures (1024 texels wide, element i at (i & 1023, i >> 10)), the
// unpack buffers, framebuffer invalidation and the lost context.
#pragma once
#include "gpu/gpu_gl.h"

enum { GPU_DATA_W = 1024, GPU_DATA_CAPS = 64 };

void gpu_gl_data_tex(GLuint *texture, GLenum internal_format, GLenum format, GLenum type, int texel_bytes,
                     const void *data, int count);
void gpu_gl_data_tex_diff(GLuint *texture, GLenum internal_format, GLenum format, GLenum type, int texel_bytes,
                          const void *data, int count);
void gpu_gl_data_forget(GLuint texture);
// Rows recorded for a texture, -1 when it has no entry (for tests).
int gpu_gl_data_rows(GLuint texture);

void *gpu_gl_unpack_map(size_t size);
int gpu_gl_unpack_unmap();
void gpu_gl_unpack_done();
void gpu_gl_unpack_release();

void gpu_gl_invalidate(int count);

void gpu_gl_lost_begin();
void gpu_gl_lost_end();
