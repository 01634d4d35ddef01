// Background lines: the dispatch by display mode, the 3D layer as
// background 0, mosaic, and the text, affine, extended and large kinds.
#include <cstring>

#include "video/lines.h"

using namespace vcreg;

// Background kind by display mode: 0 none, 1 text, 2 affine, 3 extended, 4 large, 5 3D.
const u8 kBgKind[8][4] = {
    {1, 1, 1, 1}, {1, 1, 1, 2}, {1, 1, 2, 2}, {1, 1, 1, 3},
    {1, 1, 2, 3}, {1, 1, 3, 3}, {5, 0, 4, 0}, {0, 0, 0, 0},
};

namespace {

// The values are the numbers kBgKind holds, so the order here must follow that table.
enum { KIND_NONE, KIND_TEXT, KIND_AFFINE, KIND_EXT, KIND_LARGE, KIND_3D };

inline const vc_vram_view *bg_view(const vc_frame *c, int e) { return &c->views[e ? VC_VIEW_BG_B : VC_VIEW_BG_A]; }
inline u32 bg_view_id(int e) { return e ? VC_VIEW_BG_B : VC_VIEW_BG_A; }
inline u32 ext_view_id(int e) { return e ? VC_VIEW_BGEXT_B : VC_VIEW_BGEXT_A; }
inline u32 bg_pal(int e) { return e ? 0x400 : 0; }
// Bit 27 is the sign: shifted up to bit 31 and back, 0x0FFFFFFF becomes -1.
inline s32 sext28(u32 v) { return (s32)(v << 4) >> 4; }

struct Bases {
  u32 chr, scr;
};
// Tiles start in 16 KB steps and maps in 2 KB steps: cnt 0x0204 gives chr 0x4000 and scr 0x1000.
// Engine A adds 64 KB steps from DISPCNT to both.
Bases bases(const vc_frame *c, int e, u16 cnt) {
  Bases b{((cnt >> 2) & 15) * 0x4000u, ((cnt >> 8) & 31) * 0x800u};
  if (e == 0) {
    const u32 disp = reg32(c, 0, VC_REG_DISPCNT);
    b.chr += ((disp >> 24) & 7) * 0x10000;
    b.scr += ((disp >> 27) & 7) * 0x10000;
  }
  return b;
}

// The extended palette colour, or opaque black when no bank holds the palettes.
inline u32 ext_color(const vc_frame *c, int e, u32 slot, u32 pal, u32 idx) {
  if (!vmapped(c, ext_view_id(e))) return 0x8000;
  // A slot is 8 KB, 16 palettes of 256 two-byte colours: slot 3 starts at 0x6000. Bit 15 marks the
  // pixel opaque.
  return 0x8000u | v16(&c->views[ext_view_id(e)], (slot / 2) * 0x4000 + (slot % 2) * 0x2000 + pal * 512 + idx * 2);
}

// Per-line affine walk: X, Y and the steps PA, PC.
struct AffWalk {
  u32 x, y, pa, pc;  // two's complement sums: the walk may wrap like the hardware's
};
// The start point comes from vc_aff_ref, which carries the per-line steps (o + 2 and o + 6) down
// to this line. PA and PC are then added once a pixel by the callers.
AffWalk aff_walk(const vc_frame *c, int e, int bg, int line) {
  const u32 o = bg == 2 ? 0x20 : 0x30;
  AffWalk w;
  w.x = (u32)vc_aff_ref(c, e, line, o + 8, o + 2);
  w.y = (u32)vc_aff_ref(c, e, line, o + 12, o + 6);
  w.pa = (u32)(s32)(s16)hreg16(c, e, o, line);
  w.pc = (u32)(s32)(s16)hreg16(c, e, o + 4, line);
  return w;
}

// Texture position of the walk, wrapped or refused; false leaves the pixel transparent.
inline bool aff_pos(u32 X, u32 Y, s32 w, s32 h, bool wrap, s32 &tx, s32 &ty) {
  // Positions have 8 fraction bits: 0x1280 is texel 18. The wrap masks need w and h to be powers
  // of two, and they bring -1 to the last texel.
  tx = (s32)X >> 8;
  ty = (s32)Y >> 8;
  if (wrap) {
    tx &= w - 1;
    ty &= h - 1;
    return true;
  }
  return tx >= 0 && tx < w && ty >= 0 && ty < h;
}

} // namespace

extern "C" {

// Returns 1 only for the 3D layer, so 0 covers a drawn line as well as none. lb->drawn tells these
// apart, but it and has3d are only set here and never cleared, and lb->bg keeps its old pixels
// when nothing is drawn.
int vc_bg_line(vc_frame *c, int e, int bg, int line, vc_line *lb) {
  const u32 disp = reg32(c, e, VC_REG_DISPCNT);
  if (!(disp & (1u << (8 + bg)))) return 0;
  int kind = kBgKind[disp & 7][bg];
  // Engine A's bit 3 turns background 0 into the 3D layer in each mode. Without it the table's 5
  // means no background.
  if (bg == 0 && e == 0 && (disp & 8)) kind = KIND_3D;
  else if (kind == KIND_3D) kind = KIND_NONE;
  if (e == 1 && kind == KIND_LARGE) return 0;
  if (kind == KIND_NONE) return 0;
  lb->drawn[bg] = 1;
  if (kind == KIND_3D) {
    lb->has3d = 1;
    return 1;
  }
  // Vertical mosaic only swaps the line number, so scroll and affine registers are also taken from
  // the block's first line. Horizontal mosaic works on the finished pixels and must come last.
  const int ly = vc_mosaic_bg_y(c, e, bg, line);
  switch (kind) {
  case KIND_TEXT: vc_bg_text_line(c, e, bg, ly, lb); break;
  case KIND_AFFINE: vc_bg_affine_line(c, e, bg, ly, lb); break;
  case KIND_EXT: vc_bg_ext_line(c, e, bg, ly, lb); break;
  case KIND_LARGE: vc_bg_large_line(c, e, ly, lb); break;
  }
  vc_mosaic_bg_line(c, e, bg, lb->bg[bg]);
  return 0;
}

int vc_mosaic_bg_y(const vc_frame *c, int e, int bg, int line) {
  if (!(reg16(c, e, VC_REG_BG0CNT + 2 * bg) & 0x40)) return line;
  const int v = (reg16(c, e, VC_REG_MOSAIC) >> 4) & 15;
  return line - line % (v + 1);
}

void vc_mosaic_bg_line(const vc_frame *c, int e, int bg, u32 *colors) {
  if (!(reg16(c, e, VC_REG_BG0CNT + 2 * bg) & 0x40)) return;
  const int h = reg16(c, e, VC_REG_MOSAIC) & 15;
  if (!h) return;
  // Works in place because a block's first pixel copies itself and the others read only that one.
  for (int x = 0; x < (int)VC_W; x++) colors[x] = colors[x - x % (h + 1)];
}

void vc_bg_text_line(vc_frame *c, int e, int bg, int line, vc_line *lb) {
  const u16 cnt = reg16(c, e, VC_REG_BG0CNT + 2 * bg);
  const u32 disp = reg32(c, e, VC_REG_DISPCNT);
  const Bases b = bases(c, e, cnt);
  const vc_vram_view *v = bg_view(c, e);
  const u32 hofs = hreg16(c, e, VC_REG_BG0HOFS + 4 * bg, line) & 0x1FF;
  const u32 vofs = hreg16(c, e, VC_REG_BG0HOFS + 2 + 4 * bg, line) & 0x1FF;
  const u32 y = (u32)line + vofs;
  const u32 size = cnt >> 14;
  const u32 wmask = (cnt & 0x4000) ? 511 : 255;
  const u32 hmask = (cnt & 0x8000) ? 511 : 255;
  const u32 yb = (y & hmask) / 256;
  const bool c256 = cnt & 0x80;
  const bool ext = c256 && (disp & (1u << 30));
  // Backgrounds 0 and 1 can use slots 2 and 3 instead of their own.
  const u32 slot = (u32)bg + ((bg < 2 && (cnt & 0x2000)) ? 2 : 0);
  const u32 pal = bg_pal(e);
  const u32 rowOff = ((y / 8) % 32) * 32;
  u32 *out = lb->bg[bg];

  // One screen entry and one tile row per 8-pixel column.
  for (u32 x = 0; x < VC_W;) {
    const u32 sx = (x + hofs) & wmask;
    const u32 col = sx >> 3, px0 = sx & 7;
    // The first and last columns may be partial: with a scroll of 3 the runs are 5 pixels, then 31
    // times 8, then 3.
    const u32 n = 8 - px0 < VC_W - x ? 8 - px0 : VC_W - x;
    u32 t = 0;
    switch (size) {
    case 1: t = sx / 256; break;
    case 2: t = yb; break;
    // Four 0x800-byte maps, two across and two down: sx 300 with y 260 lies in map 3.
    case 3: t = sx / 256 + 2 * yb; break;
    }
    const u32 entry = v16(v, b.scr + t * 0x800 + (rowOff + col % 32) * 2);
    const u32 tile = entry & 0x3FF, palNum = entry >> 12;
    const u32 py = (entry & 0x800) ? 7 - (y & 7) : (y & 7);
    // XOR with 7 mirrors a pixel within its tile: 2 becomes 5.
    const u32 hflip = (entry & 0x400) ? 7 : 0;
    u32 lo, hi = 0;
    if (c256) {
      lo = v32(v, b.chr + tile * 64 + py * 8);
      hi = v32(v, b.chr + tile * 64 + py * 8 + 4);
    } else {
      lo = v32(v, b.chr + tile * 32 + py * 4);
    }
    u32 *o = out + x;
    x += n;
    if (!(lo | hi)) {
      // The zeros must be written, as this kind does not clear the line first.
      for (u32 k = 0; k < n; k++) o[k] = 0;
      continue;
    }
    // Index 0 reads a palette entry too and is masked away: no branch per pixel.
    if (c256) {
      const u64 row = (u64)hi << 32 | lo;
      for (u32 k = 0; k < n; k++) {
        const u32 idx = (u32)(row >> (8 * ((px0 + k) ^ hflip))) & 0xFF;
        const u32 col = ext ? ext_color(c, e, slot, palNum, idx) : (0x8000u | pal16(c, pal + idx * 2));
        o[k] = col & (0u - (idx != 0));
      }
    } else {
      const u32 pbase = pal + palNum * 32;
      for (u32 k = 0; k < n; k++) {
        const u32 idx = (lo >> (4 * ((px0 + k) ^ hflip))) & 15;
        o[k] = (0x8000u | pal16(c, pbase + idx * 2)) & (0u - (idx != 0));
      }
    }
  }
}

s32 vc_aff_ref(const vc_frame *c, int e, int line, u32 refReg, u32 stepReg) {
  const s32 ref = sext28(reg32(c, e, refReg));
  const s32 step = (s16)reg16(c, e, stepReg);
  const bool refDriven = c->hdmaOn[e] && c->hdmaDriven[e][refReg];
  const bool stepDriven = c->hdmaOn[e] && c->hdmaDriven[e][stepReg];
  if (refDriven) return sext28(rd32(c->hdmaLine[e][line], refReg));
  if (!stepDriven) return (s32)((u32)ref + (u32)line * (u32)step);
  u32 sum = (u32)ref;
  for (int L = 0; L < line; L++) sum += (u32)(s32)(s16)rd16(c->hdmaLine[e][L], stepReg);
  return (s32)sum;
}

// Gives directly the point the line functions reach after x additions. Unsigned arithmetic makes
// both wrap alike.
void vc_bg_affine_pos(const vc_frame *c, int e, int bg, int x, int line, s32 *outX, s32 *outY) {
  const AffWalk w = aff_walk(c, e, bg, line);
  *outX = (s32)(w.x + (u32)x * w.pa);
  *outY = (s32)(w.y + (u32)x * w.pc);
}

void vc_bg_affine_line(vc_frame *c, int e, int bg, int line, vc_line *lb) {
  u32 *out = lb->bg[bg];
  memset(out, 0, sizeof lb->bg[bg]);
  if (!vmapped(c, bg_view_id(e))) return;
  const u16 cnt = reg16(c, e, VC_REG_BG0CNT + 2 * bg);
  const Bases b = bases(c, e, cnt);
  const vc_vram_view *v = bg_view(c, e);
  const s32 size = 128 << (cnt >> 14);
  const bool wrap = cnt & 0x2000;
  const u32 pal = bg_pal(e);
  AffWalk w = aff_walk(c, e, bg, line);
  for (u32 x = 0; x < VC_W; x++, w.x += w.pa, w.y += w.pc) {
    s32 tx, ty;
    if (!aff_pos(w.x, w.y, size, size, wrap, tx, ty)) continue;
    // Map entries are single bytes without flip or palette. For size 128, texel (20, 9) reads
    // entry 18 and then byte 12 of that tile.
    const u32 entry = vbyte(v, b.scr + (u32)(tx / 8) + (u32)(ty / 8) * (u32)(size / 8));
    const u32 idx = vbyte(v, b.chr + entry * 64 + (u32)(tx % 8) + (u32)(ty % 8) * 8);
    if (idx) out[x] = 0x8000u | pal16(c, pal + idx * 2);
  }
}

void vc_bg_ext_line(vc_frame *c, int e, int bg, int line, vc_line *lb) {
  u32 *out = lb->bg[bg];
  memset(out, 0, sizeof lb->bg[bg]);
  if (!vmapped(c, bg_view_id(e))) return;
  const u16 cnt = reg16(c, e, VC_REG_BG0CNT + 2 * bg);
  const vc_vram_view *v = bg_view(c, e);
  const bool wrap = cnt & 0x2000;
  const u32 pal = bg_pal(e);
  AffWalk w = aff_walk(c, e, bg, line);
  // Bit 7 selects a bitmap, which starts in 16 KB steps without DISPCNT's offsets. Otherwise the
  // layer is a tile map with two-byte entries.
  if (cnt & 0x80) {
    static const s32 kW[4] = {128, 256, 512, 512}, kH[4] = {128, 256, 256, 512};
    const s32 bw = kW[cnt >> 14], bh = kH[cnt >> 14];
    const u32 base = ((cnt >> 8) & 31) * 0x4000u;
    const bool direct = cnt & 4;
    for (u32 x = 0; x < VC_W; x++, w.x += w.pa, w.y += w.pc) {
      s32 tx, ty;
      if (!aff_pos(w.x, w.y, bw, bh, wrap, tx, ty)) continue;
      if (direct) {
        const u32 val = v16(v, base + (u32)(tx + bw * ty) * 2);
        // Bit 15 of a direct colour is already the opaque mark of vc_line, so the value is stored
        // unchanged.
        if (val & 0x8000) out[x] = val;
      } else {
        const u32 idx = vbyte(v, base + (u32)(bw * ty + tx));
        if (idx) out[x] = 0x8000u | pal16(c, pal + idx * 2);
      }
    }
    return;
  }
  const Bases b = bases(c, e, cnt);
  const s32 size = 128 << (cnt >> 14);
  const bool ext = reg32(c, e, VC_REG_DISPCNT) & (1u << 30);
  for (u32 x = 0; x < VC_W; x++, w.x += w.pa, w.y += w.pc) {
    s32 tx, ty;
    if (!aff_pos(w.x, w.y, size, size, wrap, tx, ty)) continue;
    const u32 entry = v16(v, b.scr + (u32)((ty / 8) * (size / 8) + tx / 8) * 2);
    u32 col = (u32)tx % 8, row = (u32)ty % 8;
    if (entry & 0x400) col = 7 - col;
    if (entry & 0x800) row = 7 - row;
    const u32 idx = vbyte(v, b.chr + (entry & 0x3FF) * 64 + row * 8 + col);
    if (!idx) continue;
    // The slot is the background's own number here, without the choice text backgrounds have.
    out[x] = ext ? ext_color(c, e, (u32)bg, entry >> 12, idx) : (0x8000u | pal16(c, pal + idx * 2));
  }
}

void vc_bg_large_line(vc_frame *c, int e, int line, vc_line *lb) {
  if (e != 0) return;
  u32 *out = lb->bg[2];
  memset(out, 0, sizeof lb->bg[2]);
  if (!vmapped(c, VC_VIEW_BG_A)) return;
  const u16 cnt = reg16(c, 0, VC_REG_BG0CNT + 4);
  const s32 bw = (cnt & 0x4000) ? 1024 : 512, bh = (cnt & 0x4000) ? 512 : 1024;
  const bool wrap = cnt & 0x2000;
  const vc_vram_view *v = bg_view(c, 0);
  AffWalk w = aff_walk(c, 0, 2, line);
  for (u32 x = 0; x < VC_W; x++, w.x += w.pa, w.y += w.pc) {
    s32 tx, ty;
    if (!aff_pos(w.x, w.y, bw, bh, wrap, tx, ty)) continue;
    // One byte a texel from the start of the view: neither base field of the control register is
    // used.
    const u32 idx = vbyte(v, (u32)(tx + ty * bw));
    if (idx) out[x] = 0x8000u | pal16(c, idx * 2);
  }
}

} // extern "C"
