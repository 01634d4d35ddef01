// The record's H-blank DMA line tables: each engine's register image per
// line, with the bytes the tables drive marked.
#include <cstring>

#include "video/frame.h"

extern "C" {

// Clears only the flags. Old table contents may stay, because vc_frame_hdma_add refills an
// engine's table while its flag is 0.
void vc_frame_hdma_clear(vc_frame *c) {
  memset(c->hdmaOn, 0, sizeof c->hdmaOn);
  memset(c->hdmaDriven, 0, sizeof c->hdmaDriven);
}

void vc_frame_hdma_add(vc_frame *c, int engine, int first, int n, const u8 *src, size_t step) {
  if (engine < 0 || engine > 1 || first < 0 || first >= (int)VC_HDMA_BYTES) return;
  if (!c->hdmaOn[engine]) {
    const u8 *img = vcreg::image(c, engine);
    // The first table seeds all lines with the register image, so bytes that no table drives still
    // read as the frame's own values.
    for (u32 L = 0; L < VC_H; L++) memcpy(c->hdmaLine[engine][L], img, VC_HDMA_BYTES);
    c->hdmaOn[engine] = 1;
  }
  // Clips to the image's end by subtraction, so a huge n cannot overflow a sum.
  int cut = n < (int)VC_HDMA_BYTES - first ? n : (int)VC_HDMA_BYTES - first;
  if (cut <= 0) return;
  for (u32 L = 0; L < VC_H; L++) memcpy(&c->hdmaLine[engine][L][first], src + L * step, (size_t)cut);
  memset(&c->hdmaDriven[engine][first], 1, (size_t)cut);
}

void vc_frame_hdma_copy(vc_frame *dst, const vc_frame *src) {
  memcpy(dst->hdmaOn, src->hdmaOn, sizeof dst->hdmaOn);
  memcpy(dst->hdmaDriven, src->hdmaDriven, sizeof dst->hdmaDriven);
  for (int e = 0; e < 2; e++)
    if (src->hdmaOn[e]) memcpy(dst->hdmaLine[e], src->hdmaLine[e], sizeof dst->hdmaLine[e]);
}

} // extern "C"
