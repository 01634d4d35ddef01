// The frame record: the video state one frame of both screens is drawn
// from, as the bridges gather it, and what its 3D words decode to. Both
// renderers read it; the software core's context extends it with its own
// work state.
#pragma once
#include <cstddef>
#include <cstring>
#include <type_traits>

#include "base/qz_types.h"

enum : u32 {
  VC_W = 256,
  VC_H = 192,
  VC_PIXELS = VC_W * VC_H,
  VC_IO_SIZE = 0x700,     // engine A registers 0x000-0x6FF
  VC_IOB_SIZE = 0x70,     // engine B registers 0x1000-0x106F
  VC_VRAM_SIZE = 0xA4000, // banks A-I back to back
  VC_PLTT_SIZE = 0x800,
  VC_OAM_SIZE = 0x800,
  VC_HDMA_BYTES = 112,    // register bytes a line image holds
  VC_SHOT_BYTES = 0x60000,
  VC_L3D_BYTES = 0x30000,
  VC_MAX_VERTICES = 6144,
  VC_MAX_POLYGONS = 2048,
  VC_VIEW_COUNT = 11,
  VC_VIEW_MAX_PAGES = 48,
};

// Register offsets used by more than one stage.
enum : u32 {
  VC_REG_DISPCNT = 0x000,
  VC_REG_BG0CNT = 0x008,
  VC_REG_BG0HOFS = 0x010,
  VC_REG_WIN0H = 0x040,
  VC_REG_WIN1H = 0x042,
  VC_REG_WIN0V = 0x044,
  VC_REG_WIN1V = 0x046,
  VC_REG_WININ = 0x048,
  VC_REG_WINOUT = 0x04A,
  VC_REG_MOSAIC = 0x04C,
  VC_REG_BLDCNT = 0x050,
  VC_REG_BLDALPHA = 0x052,
  VC_REG_BLDY = 0x054,
  VC_REG_DISPCAPCNT = 0x064,
  VC_REG_MASTER_BRIGHT = 0x06C,
  VC_REG_VRAMCNT = 0x240,
  VC_REG_POWCNT = 0x304,
};

// One VRAM use seen as 16 KB pages; each page ORs up to four bank pieces.
struct vc_vram_page {
  u8 *src[4];
  u8 count;
};
struct vc_vram_view {
  u32 pages;
  vc_vram_page page[VC_VIEW_MAX_PAGES];
};
static_assert(sizeof(void *) == 8, "the view layout below is for 64-bit hosts");
static_assert(__BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__, "register and VRAM words are read in host order");
static_assert(offsetof(vc_vram_page, count) == 32 && sizeof(vc_vram_page) == 40, "vc_vram_page layout");
static_assert(offsetof(vc_vram_view, page) == 8 && sizeof(vc_vram_view) == 8 + 48 * 40, "vc_vram_view layout");

enum : u32 {
  VC_VIEW_BG_A = 0,
  VC_VIEW_OBJ_A = 1,
  VC_VIEW_BG_B = 2,
  VC_VIEW_OBJ_B = 3,
  VC_VIEW_LCDC = 4,
  VC_VIEW_BGEXT_A = 5,
  VC_VIEW_OBJEXT_A = 6,
  VC_VIEW_BGEXT_B = 7,
  VC_VIEW_OBJEXT_B = 8,
  VC_VIEW_TEX = 9,
  VC_VIEW_TEXPAL = 10,
};

// A vertex as the vertex list keeps it.
struct VC_Vertex {
  s32 x, y, z, w;
  u8 r, g, b;
  s16 s, t;
  s32 sx, sy;
  u32 depth;
  u8 clipped;
};

struct VC_Poly {
  u16 vtx[10];
  u8 count;
  u8 front;
  u8 translucent;
  u8 prim;
  u32 polyAttr;
  u32 texParam;
  u32 palBase;
  u32 viewport;
  s32 top, bottom;
  u16 index;
};

// The GPU renderer uploads these records as they are laid out here.
static_assert(sizeof(VC_Vertex) == 40 && offsetof(VC_Vertex, r) == 16 && offsetof(VC_Vertex, s) == 20 &&
                  offsetof(VC_Vertex, sx) == 24 && offsetof(VC_Vertex, depth) == 32 &&
                  offsetof(VC_Vertex, clipped) == 36,
              "VC_Vertex layout");
static_assert(offsetof(VC_Poly, count) == 20 && offsetof(VC_Poly, polyAttr) == 24 && offsetof(VC_Poly, viewport) == 36 &&
                  offsetof(VC_Poly, top) == 40 && offsetof(VC_Poly, index) == 48 && sizeof(VC_Poly) == 52,
              "VC_Poly layout");

// One frame's record. The decoded part is cleared at the start of every
// render; the software core's work state follows it in the same clear.
struct vc_frame {
  // The machine's video state, as gathered.
  u8 io[VC_IO_SIZE];
  u8 iob[VC_IOB_SIZE];
  u8 vram[VC_VRAM_SIZE];
  u8 pltt[VC_PLTT_SIZE];
  u8 oam[VC_OAM_SIZE];
  u32 *gx;   // the frame's 3D command words
  u32 gxCount;
  char *info;
  u8 *shot;
  u32 *l3d;
  u8 hdmaOn[2];
  u8 hdmaDriven[2][VC_HDMA_BYTES];
  u8 hdmaLine[2][VC_H][VC_HDMA_BYTES];

  // Decoded: the VRAM views of the bank control bytes, and the vertex and
  // polygon lists the 3D words leave at their swap, in drawing order.
  vc_vram_view views[VC_VIEW_COUNT];
  u8 viewMapped[VC_VIEW_COUNT]; // some page of the view has a source
  VC_Vertex vertices[VC_MAX_VERTICES];
  u32 vertexCount;
  VC_Poly polygons[VC_MAX_POLYGONS];
  u32 polygonCount;
  u16 order[VC_MAX_POLYGONS];
  u32 swapFlags;
  u32 swapSeen;
  u8 listOverflow;
  // The 2D engines' pictures (engine A, engine B) as the software core
  // draws them; the GPU renderer composes B's beside its own.
  u32 pic[2][VC_PIXELS];
};
static_assert(std::is_standard_layout_v<vc_frame> && std::is_trivially_copyable_v<vc_frame>,
              "the record is cleared and copied as bytes");

extern "C" {
// The H-blank DMA tables: none, one table's N bytes from register FIRST of
// each line (SRC, STEP bytes a line; the untouched bytes from the engine's
// image), and a copy of another record's.
void vc_frame_hdma_clear(vc_frame *frame);
void vc_frame_hdma_add(vc_frame *frame, int engine, int first, int n, const u8 *src, size_t step);
void vc_frame_hdma_copy(vc_frame *dst, const vc_frame *src);
}

// Small readers of the record.
namespace vcreg {
// The engine's register image: A's 0x700 bytes or B's 0x70.
inline const u8 *image(const vc_frame *c, int engine) { return engine ? c->iob : c->io; }
inline u16 rd16(const u8 *p, u32 off) {
  u16 v;
  memcpy(&v, p + off, 2);
  return v;
}
inline u32 rd32(const u8 *p, u32 off) {
  u32 v;
  memcpy(&v, p + off, 4);
  return v;
}
// A register of the image (0x00-0x6F).
inline u16 reg16(const vc_frame *c, int engine, u32 off) { return rd16(image(c, engine), off); }
inline u32 reg32(const vc_frame *c, int engine, u32 off) { return rd32(image(c, engine), off); }
// A register that H-blank DMA may rewrite: the line image when the engine has a table.
inline const u8 *line_image(const vc_frame *c, int engine, int line) {
  return c->hdmaOn[engine] ? c->hdmaLine[engine][line] : image(c, engine);
}
inline u16 hreg16(const vc_frame *c, int engine, u32 off, int line) { return rd16(line_image(c, engine, line), off); }
inline u32 hreg32(const vc_frame *c, int engine, u32 off, int line) { return rd32(line_image(c, engine, line), off); }
inline u16 pal16(const vc_frame *c, u32 off) { return rd16(c->pltt, off); }
// BGR555 to the 6-bit screen format.
inline u32 to6(u32 c) { return (c & 0x1F) << 1 | ((c >> 5) & 0x1F) << 9 | ((c >> 10) & 0x1F) << 17; }
// Two screen colours weighed channel by channel, (a wa + b wb + round) >>
// shift, with red and blue in the 16-bit halves of one word and green
// apart: four multiplies where a channel at a time takes six, and no
// channel taken out and put back. The weights sum to at most 1 << shift,
// and shift is at most 8, so no channel passes 63 or reaches another.
inline u32 mix6(u32 a, u32 b, u32 wa, u32 wb, u32 round, u32 shift) {
  const u32 rb = ((a & 0x3F003Fu) * wa + (b & 0x3F003Fu) * wb + round * 0x10001u) >> shift;
  const u32 g = ((a & 0x3F00u) * wa + (b & 0x3F00u) * wb + (round << 8)) >> shift;
  return (rb & 0x3F003Fu) | (g & 0x3F00u);
}

// The page of a view address; most page counts are powers of two.
inline const vc_vram_page &vpage(const vc_vram_view *v, u32 a) {
  const u32 n = v->pages, p = a >> 14;
  return v->page[(n & (n - 1)) ? p % n : p & (n - 1)];
}
// A view byte: page lookup and an OR of its sources.
inline u8 vbyte(const vc_vram_view *v, u32 a) {
  const vc_vram_page &p = vpage(v, a);
  const u32 o = a & 0x3FFF;
  switch (p.count) {
  case 0: return 0;
  case 1: return p.src[0][o];
  case 2: return p.src[0][o] | p.src[1][o];
  case 3: return p.src[0][o] | p.src[1][o] | p.src[2][o];
  default: return p.src[0][o] | p.src[1][o] | p.src[2][o] | p.src[3][o];
  }
}
// Both bytes from the page of the first byte.
inline u16 v16(const vc_vram_view *v, u32 a) {
  const vc_vram_page &p = vpage(v, a);
  const u32 o = a & 0x3FFF, o2 = (a + 1) & 0x3FFF;
  if (p.count == 1) return (u16)(p.src[0][o] | p.src[0][o2] << 8);
  u32 lo = 0, hi = 0;
  for (u32 i = 0; i < p.count; i++) {
    lo |= p.src[i][o];
    hi |= p.src[i][o2];
  }
  return (u16)(lo | hi << 8);
}
// Four bytes from the page of the first byte.
inline u32 v32(const vc_vram_view *v, u32 a) {
  const vc_vram_page &p = vpage(v, a);
  const u32 o = a & 0x3FFF;
  u32 r = 0;
  if (o <= 0x3FFC) {
    for (u32 i = 0; i < p.count; i++) {
      u32 w;
      memcpy(&w, p.src[i] + o, 4);
      r |= w;
    }
    return r;
  }
  for (u32 i = 0; i < p.count; i++)
    for (u32 k = 0; k < 4; k++) r |= (u32)p.src[i][(a + k) & 0x3FFF] << (8 * k);
  return r;
}
inline bool vmapped(const vc_frame *c, u32 view) { return c->viewMapped[view] != 0; }
} // namespace vcreg
