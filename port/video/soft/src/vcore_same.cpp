// Whether one 2D engine's whole input is unchanged between two video
// states, so its last picture can be shown again.
#include <cstring>

#include "vcore/vcore3d.h"

extern "C" {

// Returns 1 only when every compared input matches; the first difference ends the check with 0.
int vc_2d_same(const vcore *a, const vcore *b, int engine) {
  const int e = engine ? 1 : 0;
  const u8 *ra = e ? a->iob : a->io, *rb = e ? b->iob : b->io;
  if (memcmp(ra, rb, 0x70)) return 0;
  if (a->hdmaOn[e] != b->hdmaOn[e]) return 0;
  // Per-line registers count only while they are on; stale lines left from earlier are not
  // compared.
  if (a->hdmaOn[e])
    for (u32 y = 0; y < VC_H; y++)
      if (memcmp(a->hdmaLine[e][y], b->hdmaLine[e][y], 0x70)) return 0;
  // These registers are read from io for both engines.
  if (memcmp(a->io + VC_REG_POWCNT, b->io + VC_REG_POWCNT, 2) || memcmp(a->io + 0x240, b->io + 0x240, 8) ||
      memcmp(a->io + 0x248, b->io + 0x248, 2))
    return 0;
  const u32 at = e ? 0x400 : 0;
  if (memcmp(a->oam + at, b->oam + at, 0x400) || memcmp(a->pltt + at, b->pltt + at, 0x400)) return 0;
  static const u32 kViews[2][4] = {{VC_VIEW_BG_A, VC_VIEW_OBJ_A, VC_VIEW_BGEXT_A, VC_VIEW_OBJEXT_A},
                                   {VC_VIEW_BG_B, VC_VIEW_OBJ_B, VC_VIEW_BGEXT_B, VC_VIEW_OBJEXT_B}};
  for (u32 view : kViews[e]) {
    const vc_vram_view &v = a->views[view];
    for (u32 p = 0; p < v.pages && p < VC_VIEW_MAX_PAGES; p++)
      for (u32 s = 0; s < v.page[p].count && s < 4; s++) {
        // The page list comes from a, and the same offsets are compared in both states. A pointer
        // below vram wraps to a huge offset, so the one test rejects it as well as a page that
        // would run past the end.
        const size_t off = (size_t)(v.page[p].src[s] - a->vram);
        if (off > VC_VRAM_SIZE - 0x4000) return 0;
        if (memcmp(a->vram + off, b->vram + off, 0x4000)) return 0;
      }
  }
  if (!e) {
    const u32 disp = vcreg::reg32(a, 0, VC_REG_DISPCNT);
    // In display mode 2 engine A also depends on the bank chosen by bits 18 and 19, so that whole
    // bank is compared.
    if (((disp >> 16) & 3) == 2) {
      const u32 bank = (disp >> 18) & 3;
      if (memcmp(a->vram + vc_bank_offset[bank], b->vram + vc_bank_offset[bank], vc_bank_size[bank])) return 0;
    }
  }
  return 1;
}

} // extern "C"
