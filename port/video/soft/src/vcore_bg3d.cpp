// Background 0 as the 3D layer: the shared background line marks it, and
// the core fills it from its own 3D planes.
#include "vcore/vcore.h"

using namespace vcreg;

void bg_line(vcore *c, int e, int bg, int line, vc_line *lb, bool later3d) {
  if (vc_bg_line(c, e, bg, line, lb) && !later3d) vc_3d_layer_line(c, line, lb);
}

extern "C" {

void vc_3d_layer_line(vcore *c, int line, vc_line *lb) {
  const u32 h = hreg16(c, 0, VC_REG_BG0HOFS, line);
  const u32 *src = &c->f3.out[line * VC_W];
  for (u32 x = 0; x < VC_W; x++) {
    const u32 s = (x + h) & 511;
    const u32 p = s < VC_W ? src[s] : 0;
    lb->layer3d[x] = (p & 0x1F000000u) ? p : 0;
  }
}

} // extern "C"
