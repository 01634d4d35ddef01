// Object lines: the 128 OAM entries of an engine drawn into one line.
#include <cstring>

#include "video/lines.h"

using namespace vcreg;

// Width and height by shape and size; shape 3 is no object.
const u8 obj_dim[4][4][2] = {
    {{8, 8}, {16, 16}, {32, 32}, {64, 64}},
    {{16, 8}, {32, 8}, {32, 16}, {64, 32}},
    {{8, 16}, {8, 32}, {16, 32}, {32, 64}},
    {{0, 0}, {0, 0}, {0, 0}, {0, 0}},
};

namespace {

inline u32 obj_view_id(int e) { return e ? VC_VIEW_OBJ_B : VC_VIEW_OBJ_A; }
inline u32 objext_view_id(int e) { return e ? VC_VIEW_OBJEXT_B : VC_VIEW_OBJEXT_A; }
inline u32 obj_pal(int e) { return e ? 0x600 : 0x200; }
inline const u8 *oam(const vc_frame *c, int e) { return c->oam + (e ? 0x400 : 0); }

// Address of the 8-texel row holding texel (x, y) of a tiled object.
inline u32 tile_row_addr(u32 disp, const vc_obj *o, int x, int y) {
  // A tile takes 64 bytes in 256 colours, 32 in 16. With bit 4 set an object's tiles follow one
  // another; otherwise each tile row starts 1024 bytes further on. In that second layout tile 5 in
  // 16 colours at (9, 10) gives 1024 + 160 + 32, plus 8 for the row within the tile: 1224.
  const u32 s = o->c256 ? 6 : 5;
  u32 a;
  if (disp & 0x10)
    a = (o->tile << (5 + ((disp >> 20) & 3))) + (((u32)(x / 8) + (u32)(y / 8) * (u32)(o->width / 8)) << s);
  else
    a = (u32)(y / 8) * 1024 + o->tile * 32 + ((u32)(x / 8) << s);
  return a + (u32)(y % 8) * (o->c256 ? 8 : 4);
}

// Colour of a non-zero palette index of a tiled object.
inline u32 tile_color(const vc_frame *c, int e, u32 disp, const vc_obj *o, u32 idx) {
  if (!o->c256) return 0x8000u | pal16(c, obj_pal(e) + ((o->pal % 16) * 16 + idx) * 2);
  if (disp & 0x80000000u) {
    // An unmapped extended palette yields opaque black, so the object still covers what lies
    // behind it.
    if (!vmapped(c, objext_view_id(e))) return 0x8000;
    return 0x8000u | v16(&c->views[objext_view_id(e)], o->pal * 512 + idx * 2);
  }
  return 0x8000u | pal16(c, obj_pal(e) + idx * 2);
}

// A held pixel gives way only to a strictly lower priority number. Since vc_obj_line goes through
// the table in ascending order, the lower index wins a tie.
inline void put(vc_line *lb, const vc_obj *o, int sx, u32 texel) {
  const u32 held = lb->obj[sx];
  if (held && o->prio >= ((held >> 16) & 3)) return;
  // The word holds the colour and its opaque bit in bits 0 to 15, priority in 16 and 17,
  // semi-transparency in 18 and mosaic in 20. A bitmap texel arrives with bit 19 and its alpha
  // from bit 24 already set; compose reads these.
  lb->obj[sx] = texel | o->prio << 16 | (u32)(o->mode == 1) << 18 | (u32)o->mosaic << 20;
}

// A normal tiled object without mosaic: one fetch per 8-texel row.
void tile_object_row(const vc_frame *c, int e, u32 disp, const vc_obj *o, int row, vc_line *lb) {
  const vc_vram_view *v = &c->views[obj_view_id(e)];
  const int ty = o->vflip ? o->height - 1 - row : row;
  // Clipping j to the screen up front means sx needs no test in the loop. An object at x = -5
  // starts at j = 5, and one 16 wide at x = 250 stops before j = 6.
  const int j0 = o->x < 0 ? -o->x : 0;
  const int j1 = o->x + o->width > (int)VC_W ? (int)VC_W - o->x : o->width;
  int lastCol = -1;
  u32 lo = 0, hi = 0;
  for (int j = j0; j < j1; j++) {
    const int tx = o->hflip ? o->width - 1 - j : j;
    // A flipped object walks its columns downwards but still stays in each for up to 8 texels, so
    // a change of column is the only time to fetch.
    if (tx >> 3 != lastCol) {
      lastCol = tx >> 3;
      const u32 a = tile_row_addr(disp, o, tx, ty);
      lo = v32(v, a);
      if (o->c256) hi = v32(v, a + 4);
    }
    const u32 px = (u32)tx & 7;
    // The leftmost texel sits in the lowest bits: texel 5 is bits 8 to 15 of hi in 256 colours, or
    // bits 20 to 23 of lo in 16.
    const u32 idx = o->c256 ? ((px < 4 ? lo : hi) >> (8 * (px & 3))) & 0xFF : (lo >> (4 * px)) & 15;
    if (!idx) continue;
    const int sx = o->x + j;
    if (o->mode == 2)
      lb->objwin[sx] = 1;
    else
      put(lb, o, sx, tile_color(c, e, disp, o, idx));
  }
}

} // namespace

extern "C" {

void vc_obj_decode(const vc_frame *c, int e, u32 index, vc_obj *o) {
  index %= 128;
  const u8 *p = oam(c, e) + index * 8;
  memset(o, 0, sizeof *o);
  o->attr0 = rd16(p, 0);
  o->attr1 = rd16(p, 2);
  o->attr2 = rd16(p, 4);
  o->index = index;
  // X is a signed 9-bit number, so 500 means -12. Y stays at 0 to 255 and the users wrap it modulo
  // 256.
  o->x = (o->attr1 & 0x1FF) >= 256 ? (int)(o->attr1 & 0x1FF) - 512 : (int)(o->attr1 & 0x1FF);
  o->y = o->attr0 & 0xFF;
  const u32 shape = o->attr0 >> 14, size = o->attr1 >> 14;
  o->width = obj_dim[shape][size][0];
  o->height = obj_dim[shape][size][1];
  o->affine = (o->attr0 >> 8) & 1;
  // Bit 9 doubles the drawing box of an affine object but disables a plain one.
  o->dbl = o->affine ? (o->attr0 >> 9) & 1 : 0;
  o->disabled = o->affine ? 0 : (o->attr0 >> 9) & 1;
  o->mode = (o->attr0 >> 10) & 3;
  o->mosaic = (o->attr0 >> 12) & 1;
  o->c256 = (o->attr0 >> 13) & 1;
  // For affine objects the flip bits belong to the parameter group number, so no flip may be taken
  // from them.
  o->hflip = o->affine ? 0 : (o->attr1 >> 12) & 1;
  o->vflip = o->affine ? 0 : (o->attr1 >> 13) & 1;
  o->group = o->affine ? (o->attr1 >> 9) & 31 : 0;
  o->tile = o->attr2 & 0x3FF;
  o->prio = (o->attr2 >> 10) & 3;
  o->pal = o->attr2 >> 12;
}

// Returns 0 for a transparent or outside texel. Any other result has bit 15 set, so even black
// differs from nothing.
u32 vc_obj_tile_texel(const vc_frame *c, int e, const vc_obj *o, int x, int y) {
  if (x < 0 || x >= o->width || y < 0 || y >= o->height) return 0;
  const u32 disp = reg32(c, e, VC_REG_DISPCNT);
  const vc_vram_view *v = &c->views[obj_view_id(e)];
  const u32 a = tile_row_addr(disp, o, x, y);
  u32 idx;
  if (o->c256) {
    idx = vbyte(v, a + (u32)(x % 8));
  } else {
    const u8 b = vbyte(v, a + (u32)(x % 8) / 2);
    idx = (x & 1) ? b >> 4 : b & 15;
  }
  return idx ? tile_color(c, e, disp, o, idx) : 0;
}

u32 vc_obj_bitmap_texel(const vc_frame *c, int e, const vc_obj *o, int x, int y) {
  if (x < 0 || x >= o->width || y < 0 || y >= o->height) return 0;
  const u32 disp = reg32(c, e, VC_REG_DISPCNT);
  if ((disp & 0x60) == 0x60 || !vmapped(c, obj_view_id(e))) return 0;
  u32 a;
  if (disp & 0x40) {
    const u32 b = e == 0 ? (disp >> 22) & 1 : 0;
    // Rows are packed at the object's own width, and the tile number counts steps of 128 bytes, or
    // 256 with bit 22 on engine 0.
    a = (u32)(x + y * o->width) * 2 + (o->tile << (7 + b));
  } else if (disp & 0x20) {
    // The object is cut from a sheet 256 pixels wide. Tile 33 gives 32 * 128 + 16 = 4112 bytes,
    // which is 8 rows down and 8 pixels right.
    a = (u32)x * 2 + (u32)y * 512 + (o->tile & ~31u) * 128 + (o->tile % 32) * 16;
  } else {
    // The same scheme on a sheet 128 pixels wide, with 256 bytes per row and 16 tile numbers
    // across.
    a = (u32)x * 2 + (u32)y * 256 + (o->tile & ~15u) * 128 + (o->tile % 16) * 16;
  }
  const u32 val = v16(&c->views[obj_view_id(e)], a);
  // The palette field serves as alpha here, and zero makes the whole object invisible.
  if (!(val & 0x8000) || o->pal == 0) return 0;
  return val | 1u << 19 | o->pal << 24;
}

int vc_obj_affine_uv(const vc_frame *c, int e, const vc_obj *o, int sx, int line, int *u, int *v) {
  *u = *v = 0;
  const int W = o->dbl ? o->width * 2 : o->width, H = o->dbl ? o->height * 2 : o->height;
  // Differences are taken modulo 512 and 256, so an object hanging over the left or top edge needs
  // no special case.
  const int dx = (sx - (o->attr1 & 0x1FF)) & 511;
  const int dy = (line - o->y) & 255;
  if (dx >= W || dy >= H) return 0;
  // A group's four parameters lie in the last halfword of four successive 8-byte entries, hence 32
  // bytes per group and offsets 6, 14, 22 and 30.
  const u8 *g = oam(c, e) + o->group * 32;
  const s32 pa = (s16)rd16(g, 6), pb = (s16)rd16(g, 14), pc = (s16)rd16(g, 22), pd = (s16)rd16(g, 30);
  // Positions count from the centre of the drawing box but land around the centre of the undoubled
  // picture. With pa = 256 (1.0) and a doubled 32-wide object, dx 32 gives u = 16, while dx 10
  // gives -6 and misses.
  const s32 cx = dx - W / 2, cy = dy - H / 2;
  const int uu = ((pa * cx + pb * cy) >> 8) + o->width / 2;
  const int vv = ((pc * cx + pd * cy) >> 8) + o->height / 2;
  if (uu < 0 || uu >= o->width || vv < 0 || vv >= o->height) return 0;
  *u = uu;
  *v = vv;
  return 1;
}

void vc_obj_affine_line(vc_frame *c, int e, const vc_obj *o, int line, vc_line *lb) {
  const int W = o->dbl ? o->width * 2 : o->width, H = o->dbl ? o->height * 2 : o->height;
  if (((line - o->y) & 255) >= H) return;
  int src = line, mw = 1;
  if (o->mosaic) {
    const int m = vc_mosaic_obj_y(c, e, line);
    // The mosaic block may start above the object; its top line is then sampled instead.
    src = ((m - o->y) & 255) < H ? m : o->y;
    mw = vc_mosaic_obj_hsize(c, e);
  }
  bool fetched = false;
  u32 last = 0;
  for (int j = 0; j < W; j++) {
    const int sx = o->x + j;
    if (sx < 0 || sx >= (int)VC_W) continue;
    int u, v;
    if (!vc_obj_affine_uv(c, e, o, sx, src, &u, &v)) continue;
    // Within a mosaic block the last texel is repeated. The first pixel that hits the picture is
    // fetched even off the block grid, so there is something to repeat.
    if (!(o->mosaic && fetched && sx % mw != 0)) {
      last = o->mode == 3 ? vc_obj_bitmap_texel(c, e, o, u, v) : vc_obj_tile_texel(c, e, o, u, v);
      fetched = true;
    }
    if (last) vc_obj_plot(c, e, o, sx, last, lb);
  }
}

void vc_obj_plot(const vc_frame *c, int e, const vc_obj *o, int sx, u32 color, vc_line *lb) {
  if (sx < 0 || sx >= (int)VC_W) return;
  if (o->mode == 2) {
    vc_obj_window_plot(c, e, o, sx, lb);
    return;
  }
  put(lb, o, sx, color);
}

void vc_obj_window_plot(const vc_frame *, int, const vc_obj *, int sx, vc_line *lb) {
  if (sx >= 0 && sx < (int)VC_W) lb->objwin[sx] = 1;
}

int vc_mosaic_obj_y(const vc_frame *c, int e, int line) {
  const int v = (reg16(c, e, VC_REG_MOSAIC) >> 12) & 15;
  return line - line % (v + 1);
}

int vc_mosaic_obj_hsize(const vc_frame *c, int e) { return ((reg16(c, e, VC_REG_MOSAIC) >> 8) & 15) + 1; }

int vc_mosaic_obj_x(const vc_frame *c, int e, int sx, int objX) {
  const int h = vc_mosaic_obj_hsize(c, e);
  const int r = (sx - sx % h) - objX;
  // A block starting left of the object uses its column 0: with blocks of 4 and the object at 10,
  // pixel 11 gives 8 - 10 and so 0, and pixel 13 gives 2.
  return r > 0 ? r : 0;
}

void vc_mosaic_obj_line(void) {}

void vc_obj_line(vc_frame *c, int e, int line, vc_line *lb) {
  // Both buffers are cleared before the enable test, so windows and composition see no objects
  // from an earlier line.
  memset(lb->obj, 0, sizeof lb->obj);
  memset(lb->objwin, 0, sizeof lb->objwin);
  const u32 disp = reg32(c, e, VC_REG_DISPCNT);
  if (!(disp & 0x1000)) return;
  const u8 *table = oam(c, e);
  for (u32 i = 0; i < 128; i++) {
    const u16 a0 = rd16(table, i * 8);
    if ((a0 >> 14) == 3) continue;
    // Objects that miss the line are passed over before decoding.
    const bool aff = a0 & 0x100;
    if (!aff && (a0 & 0x200)) continue;
    // Byte 3 is the high half of attr1, whose top two bits are the size. This height must agree
    // with vc_obj_decode and the doubled box, or visible objects are dropped.
    const int h = obj_dim[a0 >> 14][table[i * 8 + 3] >> 6][1] << (aff && (a0 & 0x200) ? 1 : 0);
    if (((line - (a0 & 0xFF)) & 255) >= h) continue;
    vc_obj o;
    vc_obj_decode(c, e, i, &o);
    if (o.disabled || !o.width) continue;
    if (o.affine) {
      vc_obj_affine_line(c, e, &o, line, lb);
      continue;
    }
    int row = (line - o.y) & 255;
    if (row >= o.height) continue;
    if (!o.mosaic && o.mode != 3) {
      tile_object_row(c, e, disp, &o, row, lb);
      continue;
    }
    if (o.mosaic) {
      row = (vc_mosaic_obj_y(c, e, line) - o.y) & 255;
      // A mosaic block that begins above the object wraps to a large row number; row 0 stands in
      // for it.
      if (row >= o.height) row = 0;
    }
    const int ty = o.vflip ? o.height - 1 - row : row;
    for (int j = 0; j < o.width; j++) {
      const int sx = o.x + j;
      if (sx < 0 || sx >= (int)VC_W) continue;
      // The mosaic acts on screen columns, so it comes before the flip.
      const int cc = o.mosaic ? vc_mosaic_obj_x(c, e, sx, o.x) : j;
      const int tx = o.hflip ? o.width - 1 - cc : cc;
      const u32 t = o.mode == 3 ? vc_obj_bitmap_texel(c, e, &o, tx, ty) : vc_obj_tile_texel(c, e, &o, tx, ty);
      if (!t) continue;
      if (o.mode == 2)
        vc_obj_window_plot(c, e, &o, sx, lb);
      else
        put(lb, &o, sx, t);
    }
  }
}

} // extern "C"
