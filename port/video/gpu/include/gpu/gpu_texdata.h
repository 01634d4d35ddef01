// The frame's texture and palette slots as raw words for the shaders, and
// the rear-plane clear image.
#pragma once
#include <stdint.h>

#include "gpu/gpu_gl.h"

struct vc_frame;

enum : uint32_t {
  GPU_TEX_BYTES = 512 * 1024,
  GPU_PAL_BYTES = 96 * 1024,
  GPU_PIECE = 16 * 1024,
  GPU_TEX_WORDS = GPU_TEX_BYTES / 4,
  GPU_PAL_WORDS = GPU_PAL_BYTES / 4 + 16, // the toon table follows the palettes
  GPU_CLR_TEXELS = 65536,
};

struct GpuTexData {
  uint8_t tex[GPU_TEX_BYTES];
  uint8_t pal[GPU_PAL_BYTES];
  uint16_t toon[32];
  int32_t serial;
};

GpuTexData *gpu_texdata_create();
void gpu_texdata_destroy(GpuTexData *texdata);
int gpu_texdata_build(GpuTexData *texdata, const vc_frame *frame_state);
int gpu_texdata_serial(const GpuTexData *texdata);
int gpu_texdata_same(const GpuTexData *a, const GpuTexData *b);
void gpu_texdata_bytes(const GpuTexData *texdata, const uint32_t **texture_words, int *texture_word_count,
                       const uint16_t **palette_halfwords, int *palette_word_count, int *serial);

void gpu_g04_upload(GLuint texture_ring[3], GLuint palette_ring[3], int serial_ring[3], int *cursor,
                    const GpuTexData *texdata);
void gpu_g04_bind(GLuint program, int unit, GLuint texture, GLuint palette);

struct GpuU;
void gpu_g06_uni_raster(GpuU *block, const vc_frame *frame_state);
void gpu_g06_uni_post(GpuU *block, const vc_frame *frame_state, int edge_fine, int smooth_edges);
// The 65,536 clear-image texels (slot 2 colour | slot 3 depth and fog << 16).
void gpu_g06_clr_image(const vc_frame *frame_state, uint32_t *out);
void gpu_g06_bind_raster(GLuint program, const vc_frame *frame_state);
void gpu_g06_release();
