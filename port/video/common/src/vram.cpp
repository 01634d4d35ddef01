// The bank control bytes turned into eleven page tables, one per VRAM use.
#include <cstring>
#include <initializer_list>

#include "video/vram.h"

extern "C" {
// Rebuilds the page tables from the VRAM control bytes in the io registers. vc_vram_map clears the
// tables, then walks banks A to I; a Mapper appends each enabled bank's 16 KB pieces to the pages
// its mode and offset bits select, and a last pass sets a mapped flag per view. Pages hold
// pointers into c->vram, not copies. vc_vram_lcdc reads the control byte directly and does not
// depend on the tables.
const u32 vc_bank_offset[9] = {0x00000, 0x20000, 0x40000, 0x60000, 0x80000, 0x90000, 0x94000, 0x98000, 0xA0000};
const u32 vc_bank_size[9] = {0x20000, 0x20000, 0x20000, 0x20000, 0x10000, 0x4000, 0x4000, 0x8000, 0x4000};
}

namespace {

// The 41 pages are all nine banks laid end to end: 32 for A to D, 4 for E, 1 each for F and G, 2
// for H, 1 for I.
constexpr u32 kPages[VC_VIEW_COUNT] = {32, 16, 8, 8, 41, 2, 1, 2, 1, 32, 6};
const u32 *const kBankOff = vc_bank_offset;
const u32 *const kBankSize = vc_bank_size;
constexpr u32 kPiece = 0x4000;

enum { A, B, C, D, E, F, G, H, I };

u8 bank_cnt(const vc_frame *c, int bank) { return c->io[VC_REG_VRAMCNT + bank + (bank >= H ? 1 : 0)]; }
u32 bank_mst(int bank, u8 cnt) { return (bank == A || bank == B || bank == H || bank == I) ? (cnt & 3) : (cnt & 7); }

struct Mapper {
  vc_frame *c;
  int bank;
  u8 *piece(u32 k) const { return c->vram + kBankOff[bank] + k * kPiece; }
  // Overlapping banks share a page, up to four sources in bank order; a fifth source or a page
  // past the view's end is dropped.
  void add(u32 view, u32 page, u32 k) const {
    vc_vram_view &v = c->views[view];
    if (page >= v.pages) return;
    vc_vram_page &p = v.page[page];
    if (p.count >= 4) return;
    p.src[p.count++] = piece(k);
  }
  void set(u32 view, u32 page, u32 k) const {
    vc_vram_page &p = c->views[view].page[page];
    memset(&p, 0, sizeof p);
    p.src[0] = piece(k);
    p.count = 1;
  }
};

} // namespace

extern "C" {

void vc_vram_map(vc_frame *c) {
  memset(c->views, 0, sizeof c->views);
  // Must precede the bank loop, because add checks each page against this limit.
  for (u32 v = 0; v < VC_VIEW_COUNT; v++) c->views[v].pages = kPages[v];

  for (int bank = A; bank <= I; bank++) {
    const u8 cnt = bank_cnt(c, bank);
    if (!(cnt & 0x80)) continue;
    const u32 mst = bank_mst(bank, cnt), ofs = (cnt >> 3) & 3;
    const Mapper m{c, bank};
    const u32 pieces = kBankSize[bank] / kPiece;
    // Spreads the two offset bits over pages 0, 1, 4 and 5: ofs 3 gives 1 + 4 = 5.
    const u32 P = (ofs & 1) + 4 * (ofs >> 1);
    if (mst == 0) {
      // Pages follow the bank's place in VRAM: E starts at 0x80000 / 0x4000 = 32 and fills pages
      // 32 to 35.
      for (u32 k = 0; k < pieces; k++) m.add(VC_VIEW_LCDC, kBankOff[bank] / kPiece + k, k);
      continue;
    }
    switch (bank) {
    case A:
    case B:
    case C:
    case D:
      if (mst == 1)
        for (u32 k = 0; k < 8; k++) m.add(VC_VIEW_BG_A, 8 * ofs + k, k);
      else if (mst == 2 && bank <= B)
        for (u32 k = 0; k < 8; k++) m.add(VC_VIEW_OBJ_A, 8 * (ofs & 1) + k, k);
      else if (mst == 3)
        for (u32 k = 0; k < 8; k++) m.add(VC_VIEW_TEX, 8 * ofs + k, k);
      else if (mst == 4 && (bank == C || bank == D))
        for (u32 k = 0; k < 8; k++) m.add(bank == C ? VC_VIEW_BG_B : VC_VIEW_OBJ_B, k, k);
      break;
    case E:
      if (mst == 1)
        for (u32 k = 0; k < 4; k++) m.add(VC_VIEW_BG_A, k, k);
      else if (mst == 2)
        for (u32 k = 0; k < 4; k++) m.add(VC_VIEW_OBJ_A, k, k);
      else if (mst == 3)
        for (u32 k = 0; k < 4; k++) m.add(VC_VIEW_TEXPAL, k, k);
      else if (mst == 4)
        for (u32 k = 0; k < 2; k++) m.add(VC_VIEW_BGEXT_A, k, k);
      break;
    case F:
    case G:
      if (mst == 1) {
        m.add(VC_VIEW_BG_A, P, 0);
        // The same piece appears again two pages up, so ofs 2 fills pages 4 and 6.
        m.add(VC_VIEW_BG_A, P + 2, 0);
      } else if (mst == 2) {
        m.add(VC_VIEW_OBJ_A, P, 0);
        m.add(VC_VIEW_OBJ_A, P + 2, 0);
      } else if (mst == 3) {
        m.add(VC_VIEW_TEXPAL, P, 0);
      } else if (mst == 4) {
        m.add(VC_VIEW_BGEXT_A, ofs & 1, 0);
      } else if (mst == 5) {
        // Replaced rather than ORed: with F and G both here, G wins.
        m.set(VC_VIEW_OBJEXT_A, 0, 0);
      }
      break;
    case H:
      if (mst == 1) {
        m.add(VC_VIEW_BG_B, 0, 0);
        m.add(VC_VIEW_BG_B, 1, 1);
        m.add(VC_VIEW_BG_B, 4, 0);
        m.add(VC_VIEW_BG_B, 5, 1);
      } else if (mst == 2) {
        m.add(VC_VIEW_BGEXT_B, 0, 0);
        m.add(VC_VIEW_BGEXT_B, 1, 1);
      }
      break;
    case I:
      if (mst == 1) {
        for (u32 p : {2u, 3u, 6u, 7u}) m.add(VC_VIEW_BG_B, p, 0);
      } else if (mst == 2) {
        for (u32 p = 0; p < 8; p++) m.add(VC_VIEW_OBJ_B, p, 0);
      } else if (mst == 3) {
        m.add(VC_VIEW_OBJEXT_B, 0, 0);
      }
      break;
    }
  }

  for (u32 v = 0; v < VC_VIEW_COUNT; v++) {
    c->viewMapped[v] = 0;
    for (u32 p = 0; p < c->views[v].pages; p++)
      if (c->views[v].page[p].count) c->viewMapped[v] = 1;
  }
}

// Returns the bank's first byte, or null when the index is out of range, the bank is disabled or
// its mode is not 0.
u8 *vc_vram_lcdc(vc_frame *c, int bank) {
  if (bank < 0 || bank > I) return nullptr;
  const u8 cnt = bank_cnt(c, bank);
  if (!(cnt & 0x80) || bank_mst(bank, cnt) != 0) return nullptr;
  return c->vram + kBankOff[bank];
}

} // extern "C"
