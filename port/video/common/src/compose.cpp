// Windows, composition with colour effects, and display modes with master
// brightness.
#include <cstring>

#include "video/lines.h"
#include "video/vram.h"

using namespace vcreg;

namespace {

// Colours here hold three 6-bit channels, one in the low bits of each byte, so this is all three
// at 63.
constexpr u32 kWhite = 0x3F3F3F;

inline u32 ch(u32 c, int k) { return (c >> (8 * k)) & 0x3F; }
inline u32 min16(u32 v) { return v > 16 ? 16 : v; }

// The three channels in 16-bit lanes of one word, so one multiply serves all.
constexpr u64 kLanes = 0x000100010001ull;
// With both weights at 16 a lane reaches (63 * 32 + 8) >> 4 = 126, which fits 7 bits. The mask
// also drops the bits that the shift by 4 pushes down from the lane above.
constexpr u64 kLane7 = 0x007F007F007Full;
inline u64 spread(u32 c) { return (c & 0x3F) | (u64)((c >> 8) & 0x3F) << 16 | (u64)((c >> 16) & 0x3F) << 32; }
inline u32 gather(u64 v) { return (u32)(v & 0x3F) | (u32)((v >> 16) & 0x3F) << 8 | (u32)((v >> 32) & 0x3F) << 16; }
// Bit 6 of a lane means the sum passed 63; ORing in 63 then saturates it. 40 and 40 at weights 16
// and 16 give 80, which comes out as 63. Weights must not exceed 16, or a lane outgrows its 7
// bits.
inline u32 blend_alpha(u32 a, u32 b, u32 eva, u32 evb) {
  const u64 v = ((eva * spread(a) + evb * spread(b) + 8 * kLanes) >> 4) & kLane7;
  return gather(v | ((v >> 6) & kLanes) * 63);
}

bool win_vertical(int y, u32 y1, u32 y2) {
  if (y1 == y2) return false;
  const u32 y1p = y1 < 7 ? y1 + 263 : y1, y2p = y2 < 7 ? y2 + 263 : y2;
  const u32 uy = (u32)y;
  if (uy < y1) return uy < y2 && y1p > y2p;
  if (uy < y2) return true;
  return y1 > y2;
}

// The horizontal span of a window on a line as a 256-entry in/out row.
void win_row(u16 h, u8 *in) {
  const u32 x1 = h >> 8, x2 = h & 0xFF;
  // Equal edges leave the row untouched, so the caller must have zeroed it.
  if (x1 == x2) return;
  // A left edge beyond the right one wraps: 200 and 50 cover 200 to 255 and 0 to 49. A right edge
  // of 0 therefore means "to the end of the line".
  for (u32 x = 0; x < VC_W; x++) in[x] = x1 < x2 ? (x >= x1 && x < x2) : (x >= x1 || x < x2);
}

// Numbers 0 to 3 are the backgrounds. All six values double as bit positions in the blend control,
// so they cannot be renumbered.
enum : int { L_OBJ = 4, L_BACKDROP = 5 };

} // namespace

extern "C" {

// Leaves one mask per pixel: bits 0 to 3 admit the backgrounds, bit 4 objects, bit 5 colour
// effects. The object window reads lb->objwin, so the line's objects must be drawn first.
void vc_window_line(vc_frame *c, int e, int line, vc_line *lb) {
  const u32 disp = reg32(c, e, VC_REG_DISPCNT);
  if (!(disp & 0xE000)) {
    memset(lb->win, 0x3F, sizeof lb->win);
    return;
  }
  u8 in0[VC_W] = {}, in1[VC_W] = {};
  for (int n = 0; n < 2; n++) {
    if (!(disp & (0x2000u << n))) continue;
    const u16 v = hreg16(c, e, VC_REG_WIN0V + 2 * n, line);
    if (!win_vertical(line, v >> 8, v & 0xFF)) continue;
    win_row(hreg16(c, e, VC_REG_WIN0H + 2 * n, line), n ? in1 : in0);
  }
  const u16 wi = hreg16(c, e, VC_REG_WININ, line), wo = hreg16(c, e, VC_REG_WINOUT, line);
  const bool objWin = disp & 0x8000;
  for (u32 x = 0; x < VC_W; x++) {
    u8 m;
    // The first match wins: window 0, then window 1, then the object window, then the outside
    // mask.
    if (in0[x]) m = wi & 0x3F;
    else if (in1[x]) m = (wi >> 8) & 0x3F;
    else if (objWin && lb->objwin[x]) m = (wo >> 8) & 0x3F;
    else m = wo & 0x3F;
    lb->win[x] = m;
  }
}

u32 vc_blend_alpha(u32 a, u32 b, u32 eva, u32 evb) { return blend_alpha(a, b, eva, evb); }

// Moves each channel towards 63, rounding to nearest: 20 with evy 8 gains (8 * 43 + 8) >> 4 = 22
// and becomes 42. With evy up to 16 no lane overflows into its neighbour.
u32 vc_blend_bright(u32 c, u32 evy) {
  const u64 s = spread(c);
  return gather(s + (((evy * (63 * kLanes - s) + 8 * kLanes) >> 4) & kLane7));
}

// Takes evy sixteenths off each channel, with 7 as the rounding term: 20 with evy 8 loses 167 >> 4
// = 10. With evy up to 16 the loss cannot exceed the channel, so no lane borrows.
u32 vc_blend_dark(u32 c, u32 evy) {
  const u64 s = spread(c);
  return gather(s - (((evy * s + 7 * kLanes) >> 4) & kLane7));
}

// The weights add up to 32. Alpha must lie in 0 to 31, since 31 - alpha is unsigned and would
// wrap.
u32 vc_blend_3d(u32 a, u32 b, u32 alpha) {
  return mix6(a, b, alpha + 1, 31 - alpha, 16, 5);
}

} // extern "C"

namespace {

// The line's composition with the 3D layer read from l3d, into out; a pixel
// for which `reuse` says it has its output already is skipped. Each pixel
// reads its own column of the line only.
template <typename Reuse>
inline void compose(vc_frame *c, int e, int line, const vc_line *lb, const u32 *l3d, u32 *out, Reuse reuse) {
  const u32 disp = reg32(c, e, VC_REG_DISPCNT);
  const bool objOn = disp & 0x1000;
  const u16 bld = hreg16(c, e, VC_REG_BLDCNT, line);
  const u16 alpha = hreg16(c, e, VC_REG_BLDALPHA, line);
  const u32 eva = min16(alpha & 31), evb = min16((alpha >> 8) & 31);
  const u32 evy = min16(hreg16(c, e, VC_REG_BLDY, line) & 31);
  const u32 effect = (bld >> 6) & 3;
  const u32 backdrop = to6(pal16(c, e ? 0x400 : 0));

  // Backgrounds in key order (priority, then number), drawn ones only.
  int order[4], nbg = 0;
  u32 key[4];
  for (int n = 0; n < 4; n++) {
    // Backgrounds of priority p get keys 8p + 1 to 8p + 4 and an object gets 8p, so an object
    // beats each background of its own priority and the keys never tie.
    key[n] = (reg16(c, e, VC_REG_BG0CNT + 2 * n) & 3) * 8 + (u32)n + 1;
    if (!lb->drawn[n]) continue;
    int i = nbg++;
    while (i > 0 && key[order[i - 1]] > key[n]) {
      order[i] = order[i - 1];
      i--;
    }
    order[i] = n;
  }
  const bool has3d = lb->has3d;
  const u32 bitmapA = 1u << 19, semiOrBitmap = 3u << 18;
  u32 drawnMask = 0;
  for (int i = 0; i < nbg; i++) drawnMask |= 1u << order[i];
  // For each set of opaque backgrounds, the nearest two in key order.
  s8 firstBg[16], secondBg[16];
  // Tabulating all 16 combinations once per line turns the layer search into one lookup per pixel.
  for (u32 set = 0; set < 16; set++) {
    firstBg[set] = secondBg[set] = -1;
    for (int i = 0; i < nbg; i++) {
      if (!((set >> order[i]) & 1)) continue;
      if (firstBg[set] < 0) firstBg[set] = (s8)order[i];
      else if (secondBg[set] < 0) secondBg[set] = (s8)order[i];
    }
  }
  // 64 lies above the largest object key, 24, so an object beats the backdrop.
  auto keyOf = [&](int n) { return n < 0 ? 64u : key[n]; };

  for (u32 x = 0; x < VC_W; x++) {
    if (reuse(x)) continue;
    const u32 m = lb->win[x];
    // A 3D pixel counts as opaque when its alpha in bits 24 to 28 is not zero; other background
    // pixels carry bit 15.
    const u32 op0 = has3d ? (l3d[x] & 0x1F000000u ? 1u : 0u) : (lb->bg[0][x] >> 15) & 1;
    const u32 set = (op0 | ((lb->bg[1][x] >> 15) & 1) << 1 | ((lb->bg[2][x] >> 15) & 1) << 2 |
                     ((lb->bg[3][x] >> 15) & 1) << 3) & drawnMask & m;
    const int b1 = firstBg[set], b2 = secondBg[set];
    // Top and below; the backdrop lies under everything.
    int top = b1 < 0 ? L_BACKDROP : b1, below = b2 < 0 ? L_BACKDROP : b2;
    u32 op = 0;
    if (objOn && (m & 0x10)) {
      op = lb->obj[x];
      // A bitmap object whose alpha field is zero counts as absent.
      if ((op & 0x8000) && !((op & bitmapA) && !(op & 0x0F000000u))) {
        const u32 ok = ((op >> 16) & 3) * 8;
        if (ok < keyOf(b1)) {
          below = top;
          top = L_OBJ;
        } else if (ok < keyOf(b2)) {
          below = L_OBJ;
        }
      } else {
        op = 0;
      }
    }
    auto colour = [&](int l) -> u32 {
      if (l == L_BACKDROP) return backdrop;
      if (l == L_OBJ) return to6(op & 0x7FFF);
      if (l == 0 && has3d) return l3d[x] & 0xFFFFFF;
      return to6(lb->bg[l][x] & 0x7FFF);
    };
    const u32 tc = colour(top);
    const bool second = (bld >> (8 + below)) & 1;
    u32 outc;
    // Semi-transparent and bitmap objects blend over a second target whatever the first-target
    // bits, the effect or the window's effect bit say. Without a second target below they fall
    // through to the ordinary cases.
    if (top == L_OBJ && (op & semiOrBitmap) && second) {
      const u32 bc = colour(below);
      if (op & bitmapA) {
        const u32 a = (op >> 24) & 15;
        // The weights add up to 16, so alpha 15 shows the object alone.
        outc = blend_alpha(tc, bc, a + 1, 15 - a);
      } else {
        outc = blend_alpha(tc, bc, eva, evb);
      }
    } else if (top == 0 && has3d && second) {
      // 3D pixels blend by their own alpha, also regardless of the selected effect and window bit
      // 5.
      outc = vc_blend_3d(tc, colour(below), (l3d[x] >> 24) & 31);
    } else if (!(m & 0x20) || !((bld >> top) & 1)) {
      outc = tc;
    } else if (effect == 1) {
      // The backdrop has nothing beneath it to blend with.
      outc = (top == L_BACKDROP || !second) ? tc : blend_alpha(tc, colour(below), eva, evb);
    } else if (effect == 2) {
      outc = vc_blend_bright(tc, evy);
    } else if (effect == 3) {
      outc = vc_blend_dark(tc, evy);
    } else {
      outc = tc;
    }
    out[x] = outc;
  }
}

} // namespace

extern "C" {

void vc_compose_line(vc_frame *c, int e, int line, vc_line *lb) {
  compose(c, e, line, lb, lb->layer3d, lb->out, [](u32) { return false; });
}

// Where the 3D pixel equals same3d, the output is copied from sameOut. That holds only if sameOut
// was composed from same3d with the same line buffer and registers.
void vc_compose_line_3d(vc_frame *c, int line, const vc_line *lb, const u32 *l3d, const u32 *same3d,
                        const u32 *sameOut, u32 *out) {
  if (!same3d) {
    compose(c, 0, line, lb, l3d, out, [](u32) { return false; });
    return;
  }
  compose(c, 0, line, lb, l3d, out, [&](u32 x) {
    if (l3d[x] != same3d[x]) return false;
    out[x] = sameOut[x];
    return true;
  });
}

// Brightening truncates and darkening rounds the loss up: 21 at factor 8 rises by 336 >> 4 = 21 to
// 42, or falls by 183 >> 4 = 11 to 10. Factors above 16 act as 16.
u32 vc_p10_bright(u32 c, u32 reg) {
  const u32 mode = (reg >> 14) & 3, f = min16(reg & 31);
  if (!f || mode == 0 || mode == 3) return c;
  u32 r = 0;
  for (int k = 0; k < 3; k++) {
    const u32 v = ch(c, k);
    r |= (mode == 1 ? v + (((63 - v) * f) >> 4) : v - ((v * f + 15) >> 4)) << (8 * k);
  }
  return r;
}

void vc_p10_vram_line(const u16 *pic, int line, u32 *row) {
  if (!pic) {
    memset(row, 0, VC_W * 4);
    return;
  }
  for (u32 x = 0; x < VC_W; x++) row[x] = to6(pic[line * VC_W + x]);
}

void vc_display_line(vc_frame *c, int e, int line, const vc_line *lb, u32 *row) {
  const u32 disp = reg32(c, e, VC_REG_DISPCNT);
  const u32 mode = e ? (disp >> 16) & 1 : (disp >> 16) & 3;
  const u16 pow = rd16(c->io, VC_REG_POWCNT);
  if (mode == 0) {
    // Returns before master brightness, so this white is not darkened.
    for (u32 x = 0; x < VC_W; x++) row[x] = kWhite;
    return;
  }
  if (mode == 1) {
    if (!(pow & (e ? 0x200 : 0x2))) {
      const u32 v = e ? kWhite : 0;
      for (u32 x = 0; x < VC_W; x++) row[x] = v;
    } else if (disp & 0x80) {
      for (u32 x = 0; x < VC_W; x++) row[x] = kWhite;
    } else {
      memcpy(row, lb->out, VC_W * 4);
    }
  } else if (mode == 2) {
    // The bank is read as a bitmap of 256 16-bit pixels, hence 512 bytes per line.
    const u8 *bank = vc_vram_lcdc(c, (disp >> 18) & 3);
    if (!bank)
      memset(row, 0, VC_W * 4);
    else
      for (u32 x = 0; x < VC_W; x++) row[x] = to6(rd16(bank, (u32)line * 512 + x * 2));
  } else {
    // The main-memory display is not part of the video state.
    memset(row, 0, VC_W * 4);
  }
  const u32 mb = hreg16(c, e, VC_REG_MASTER_BRIGHT, line);
  const u32 bm = (mb >> 14) & 3;
  if ((mb & 31) == 0 || bm == 0 || bm == 3) return;
  for (u32 x = 0; x < VC_W; x++) row[x] = vc_p10_bright(row[x], mb);
}

} // extern "C"
