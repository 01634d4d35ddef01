// Texture-slot snapshots and their upload, the clear image and the clear's uniforms.
#include "gpu/gpu_texdata.h"

#include <atomic>
#include <stdlib.h>
#include <string.h>

#include "gpu/gpu_data.h"
#include "gpu/gpu_program.h"
#include "video/frame.h"

namespace {

// Flattens the banked texture and palette memory of a frame, with its toon table, into one
// snapshot, and uploads snapshots into a ring of three texture pairs. Each build draws a new
// serial from a process-wide counter, and gpu_g04_upload compares serials to skip a snapshot that
// its current slot already holds. The gpu_g06 functions read the clear, fog and edge registers out
// of the frame's I/O bytes into uniforms. They also keep one process-wide clear image texture,
// filled by gpu_g06_bind_raster and dropped by gpu_g06_release.
std::atomic<int32_t> sSerial{0};
GLuint sClrTex;
uint32_t sClrImg[GPU_CLR_TEXELS];

// One 16 KB piece: a single bank copied, several ORed, none zero.
void Piece(const vc_vram_page &pg, uint8_t *out) {
  if (pg.count == 1 && pg.src[0]) {
    memcpy(out, pg.src[0], GPU_PIECE);
    return;
  }
  // The OR below needs a zeroed start, and a page without banks ends up as these zeros.
  memset(out, 0, GPU_PIECE);
  for (int b = 0; b < pg.count && b < 4; b++) {
    const uint8_t *s = pg.src[b];
    if (!s) continue;
    for (uint32_t i = 0; i < GPU_PIECE; i += 8) {
      uint64_t x, y;
      memcpy(&x, out + i, 8);
      memcpy(&y, s + i, 8);
      x |= y;
      memcpy(out + i, &x, 8);
    }
  }
}

// Reads one little-endian halfword the way Piece would combine it, without building the piece. The
// early return also keeps the modulo from dividing by zero.
uint16_t Half(const vc_vram_view &v, uint32_t piece, uint32_t off) {
  if (!v.pages) return 0;
  const vc_vram_page &pg = v.page[piece % v.pages];
  uint16_t r = 0;
  for (int b = 0; b < pg.count && b < 4; b++)
    if (pg.src[b]) r |= (uint16_t)(pg.src[b][off] | pg.src[b][off + 1] << 8);
  return r;
}

uint16_t Reg16(const vc_frame *c, uint32_t off) { return (uint16_t)(c->io[off] | c->io[off + 1] << 8); }
uint32_t Reg32(const vc_frame *c, uint32_t off) { return Reg16(c, off) | (uint32_t)Reg16(c, off + 2) << 16; }

} // namespace

GpuTexData *gpu_texdata_create() { return static_cast<GpuTexData *>(calloc(1, sizeof(GpuTexData))); }
void gpu_texdata_destroy(GpuTexData *texdata) { free(texdata); }

int gpu_texdata_build(GpuTexData *td, const vc_frame *c) {
  const vc_vram_view &tv = c->views[VC_VIEW_TEX];
  for (uint32_t i = 0; i < GPU_TEX_BYTES / GPU_PIECE; i++) {
    // Texture memory repeats when the view has fewer pages than the snapshot; the palettes below
    // do not repeat and read as zero past their last page.
    if (!tv.pages) memset(td->tex + i * GPU_PIECE, 0, GPU_PIECE);
    else Piece(tv.page[i % tv.pages], td->tex + i * GPU_PIECE);
  }
  const vc_vram_view &pv = c->views[VC_VIEW_TEXPAL];
  for (uint32_t i = 0; i < GPU_PAL_BYTES / GPU_PIECE; i++) {
    if (i < pv.pages) Piece(pv.page[i], td->pal + i * GPU_PIECE);
    else memset(td->pal + i * GPU_PIECE, 0, GPU_PIECE);
  }
  memcpy(td->toon, c->io + 0x380, sizeof td->toon);
  // The first serial is 1, so 0 is left for a snapshot never built and for the null case of
  // gpu_texdata_serial. Relaxed order is enough, as only uniqueness matters.
  td->serial = sSerial.fetch_add(1, std::memory_order_relaxed) + 1;
  return td->serial;
}

int gpu_texdata_serial(const GpuTexData *td) { return td ? td->serial : 0; }

// Compares contents and ignores the serials, which differ between two builds of the same memory.
int gpu_texdata_same(const GpuTexData *a, const GpuTexData *b) {
  return memcmp(a->tex, b->tex, sizeof a->tex) == 0 && memcmp(a->pal, b->pal, sizeof a->pal) == 0 &&
         memcmp(a->toon, b->toon, sizeof a->toon) == 0;
}

// The pointers lead into td itself, so they last no longer than it does and change with its next
// build.
void gpu_texdata_bytes(const GpuTexData *td, const uint32_t **tw, int *twc, const uint16_t **ph, int *pwc,
                       int *serial) {
  static_assert(offsetof(GpuTexData, pal) + GPU_PAL_BYTES == offsetof(GpuTexData, toon),
                "the toon table follows the palettes, as uTexPal holds them");
  *tw = reinterpret_cast<const uint32_t *>(td->tex);
  *twc = (int)GPU_TEX_WORDS;
  *ph = reinterpret_cast<const uint16_t *>(td->pal);
  *pwc = (int)GPU_PAL_WORDS;
  *serial = td->serial;
}

void gpu_g04_upload(GLuint tr[3], GLuint pr[3], int sr[3], int *cursor, const GpuTexData *td) {
  // The cursor moves only for a new serial, from 2 back to 0, so the two slots used before keep
  // their contents.
  if (tr[*cursor] && pr[*cursor] && sr[*cursor] == td->serial) return;
  *cursor = (*cursor + 1) % 3;
  const int i = *cursor;
  gpu_gl_data_tex_diff(&tr[i], GL_R32UI, GL_RED_INTEGER, GL_UNSIGNED_INT, 4, td->tex, (int)GPU_TEX_WORDS);
  gpu_gl_data_tex_diff(&pr[i], GL_R32UI, GL_RED_INTEGER, GL_UNSIGNED_INT, 4, td->pal, (int)GPU_PAL_WORDS);
  sr[i] = td->serial;
}

void gpu_g04_bind(GLuint program, int unit, GLuint texture, GLuint palette) {
  gpu_gl.ActiveTexture(GL_TEXTURE0 + (GLenum)unit);
  gpu_gl.BindTexture(GL_TEXTURE_2D, texture);
  gpu_gl.Uniform1i(gpu_gl_uniform(program, "uTex"), unit);
  gpu_gl.ActiveTexture(GL_TEXTURE0 + (GLenum)unit + 1);
  gpu_gl.BindTexture(GL_TEXTURE_2D, palette);
  gpu_gl.Uniform1i(gpu_gl_uniform(program, "uTexPal"), unit + 1);
  gpu_gl.ActiveTexture(GL_TEXTURE0);
}

void gpu_g06_uni_raster(GpuU *u, const vc_frame *c) { u->uClrOff = Reg16(c, 0x356); }

void gpu_g06_uni_post(GpuU *u, const vc_frame *c, int edge_fine, int smooth_edges) {
  for (int i = 0; i < 8; i++) u->uEdgeCol[i].v = Reg16(c, 0x330 + 2 * (uint32_t)i) & 0x7FFF;
  for (int i = 0; i < 32; i++) u->uFogTab[i].v = c->io[0x360 + i] & 0x7F;
  u->uFogColor = Reg32(c, 0x358);
  u->uFogOffset = Reg16(c, 0x35C) & 0x7FFF;
  u->uClearColor = Reg32(c, 0x350);
  u->uEdgeFine = (edge_fine ? 1u : 0u) | (smooth_edges ? 2u : 0u);
}

void gpu_g06_clr_image(const vc_frame *c, uint32_t *out) {
  const vc_vram_view &tv = c->views[VC_VIEW_TEX];
  for (uint32_t i = 0; i < GPU_CLR_TEXELS; i++) {
    // Texel 8192 starts at byte 16384, which is offset 0 of piece 1, so it joins pieces 17 (low
    // half) and 25 (high half).
    const uint32_t off = (i * 2) % GPU_PIECE, piece = (i * 2) / GPU_PIECE;
    out[i] = Half(tv, 16 + piece, off) | (uint32_t)Half(tv, 24 + piece, off) << 16;
  }
}

void gpu_g06_bind_raster(GLuint program, const vc_frame *c) {
  // Making or filling the image binds it to the active unit: unit 8, not
  // unit 0 where the polygons are already bound.
  gpu_gl.ActiveTexture(GL_TEXTURE0 + 8);
  if (Reg16(c, 0x060) & 0x4000) {
    gpu_g06_clr_image(c, sClrImg);
    gpu_gl_data_tex_diff(&sClrTex, GL_R32UI, GL_RED_INTEGER, GL_UNSIGNED_INT, 4, sClrImg, (int)GPU_CLR_TEXELS);
  } else if (!sClrTex) {
    // With the image bit off, one zero texel is enough to give the sampler a complete texture; an
    // image left from an earlier frame stays bound instead.
    static const uint32_t zero = 0;
    gpu_gl_data_tex(&sClrTex, GL_R32UI, GL_RED_INTEGER, GL_UNSIGNED_INT, 4, &zero, 1);
  }
  gpu_gl.BindTexture(GL_TEXTURE_2D, sClrTex);
  gpu_gl.Uniform1i(gpu_gl_uniform(program, "uClrImg"), 8);
  gpu_gl.ActiveTexture(GL_TEXTURE0);
}

void gpu_g06_release() {
  if (!sClrTex) return;
  gpu_gl_data_forget(sClrTex);
  gpu_gl.DeleteTextures(1, &sClrTex);
  sClrTex = 0;
}
