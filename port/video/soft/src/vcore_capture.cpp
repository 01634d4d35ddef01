// Display capture into a VRAM bank: engine A's composed line or the core's
// 3D layer, a VRAM line, or a blend of the two.
#include "vcore/vcore.h"

using namespace vcreg;

const u16 kCapW[4] = {128, 256, 256, 256};
const u16 kCapH[4] = {128, 64, 128, 192};

namespace {

inline u32 ch(u32 c, int k) { return (c >> (8 * k)) & 0x3F; }
inline u32 min16(u32 v) { return v > 16 ? 16 : v; }

} // namespace

extern "C" {

u16 vc_cap_rgb6_to_555(u32 c) { return (u16)((ch(c, 0) >> 1) | (ch(c, 1) >> 1) << 5 | (ch(c, 2) >> 1) << 10); }

// The weights count in sixteenths, and a pixel with bit 15 clear contributes nothing whatever its
// weight. Adding 8 before the shift rounds to nearest: 31 against 0 at weights 8 and 8 gives (248
// + 0 + 8) >> 4 = 16.
u16 vc_cap_blend(u16 a, u16 b, u32 eva, u32 evb) {
  const u32 wa = (a & 0x8000) ? eva : 0, wb = (b & 0x8000) ? evb : 0;
  u32 r = 0;
  for (int k = 0; k < 3; k++) {
    u32 v = (((a >> (5 * k)) & 31) * wa + ((b >> (5 * k)) & 31) * wb + 8) >> 4;
    r |= (v > 31 ? 31 : v) << (5 * k);
  }
  if (((a & 0x8000) && eva) || ((b & 0x8000) && evb)) r |= 0x8000;
  return (u16)r;
}

void vc_capture_line(vcore *c, int y, const vc_line *lb) {
  const u32 cap = reg32(c, 0, VC_REG_DISPCAPCNT);
  if (!(cap >> 31)) return;
  const u32 size = (cap >> 20) & 3, W = kCapW[size];
  if ((u32)y >= kCapH[size]) return;
  const u32 wbank = (cap >> 16) & 3;
  // The target bank must be enabled with its low three control bits zero; otherwise the line is
  // dropped without a write.
  if ((c->io[VC_REG_VRAMCNT + wbank] & 0x87) != 0x80) return;
  u8 *dst = c->vram + wbank * 0x20000;
  const u32 woff = ((cap >> 18) & 3) * 0x8000;
  const u32 src = (cap >> 29) & 3;
  const u32 eva = min16(cap & 31), evb = min16((cap >> 8) & 31);
  const u32 disp = reg32(c, 0, VC_REG_DISPCNT);

  const u8 *bsrc = nullptr;
  u32 roff = 0;
  if (src != 0 && !(cap & (1u << 25))) {
    const u32 rb = (disp >> 18) & 3;
    if ((c->io[VC_REG_VRAMCNT + rb] & 0x87) == 0x80) bsrc = c->vram + rb * 0x20000;
    roff = ((disp >> 16) & 3) == 2 ? 0 : ((cap >> 26) & 3) * 0x8000;
  }
  const u32 *l3 = &c->f3.out[y * VC_W];
  for (u32 x = 0; x < W; x++) {
    // Source rows are 512 bytes apart whatever the capture size, while the target rows below are W
    // pixels apart, so a 128-wide capture packs its rows every 256 bytes. Both offsets wrap inside
    // the 128 KiB bank.
    const u16 pb = bsrc ? rd16(bsrc, (roff + (u32)y * 512 + x * 2) % 0x20000) : 0;
    u16 pa = 0;
    if (src != 1) {
      if (cap & (1u << 24))
        pa = (u16)(vc_cap_rgb6_to_555(l3[x]) | ((l3[x] & 0x1F000000u) ? 0x8000 : 0));
      else
        pa = (u16)(vc_cap_rgb6_to_555(lb->out[x]) | 0x8000);
    }
    const u16 p = src == 0 ? pa : src == 1 ? pb : vc_cap_blend(pa, pb, eva, evb);
    const u32 at = ((u32)y * W * 2 + woff + x * 2) % 0x20000;
    dst[at] = (u8)p;
    dst[at + 1] = (u8)(p >> 8);
  }
}

// Clears the enable bit that vc_capture_line tests on each line, so this must come after the
// frame's last line.
void vc_capture_end(vcore *c) { c->io[VC_REG_DISPCAPCNT + 3] &= 0x7F; }

} // extern "C"
