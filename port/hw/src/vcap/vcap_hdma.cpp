// H-blank DMA into 2D registers: the renderers get the bytes each of the 192
// lines sees, and at the end of the host frame the registers are left as the
// last line's transfer leaves them.
#include <array>
#include <cstdio>
#include <cstring>

#include "gx/gx_hw.h"
#include "mi/mi_dma.h"
#include "hw/vcap.h"
#include "vcap/vcap_internal.h"

namespace {

// Turns a channel's H-blank transfer into the bytes each line sees, and applies its final state
// once the frame is over. kHRegs lists the register bytes of both engines that may be touched;
// RowAt maps a DMA destination to an engine and offset, and LiveByte goes back from an offset to
// the byte. SIM_VCapHDma only reads the registers while SIM_HDmaFrameDone writes them, so the
// per-line bytes must be fetched before the frame is closed.
struct HReg {
  u16 offset;  // in the engine's register image
  u8 size;
  u8 engine;
};

constexpr int kRowsA = 42, kRows = 82;

constexpr std::array<HReg, kRows> kHRegs = [] {
  std::array<HReg, kRows> t{};
  int k = 0;
  for (u8 e = 0; e < 2; e++) {
    auto row = [&](u16 off, u8 size) { t[k++] = {off, size, e}; };
    row(0x00, 4);
    for (u16 o = 0x08; o <= 0x0E; o += 2) row(o, 2);
    // 0x10 to 0x1F is listed twice, as words and then as halfwords; both searches stop at the
    // first match, so the word rows win.
    for (u16 o = 0x10; o <= 0x1C; o += 4) row(o, 4);
    for (u16 o = 0x10; o <= 0x1E; o += 2) row(o, 2);
    for (u16 o = 0x20; o <= 0x26; o += 2) row(o, 2);
    row(0x28, 4), row(0x2C, 4);
    for (u16 o = 0x30; o <= 0x36; o += 2) row(o, 2);
    row(0x38, 4), row(0x3C, 4);
    for (u16 o = 0x40; o <= 0x4C; o += 2) row(o, 2);
    row(0x50, 2), row(0x52, 2), row(0x54, 2);
    if (e == 0) row(0x60, 2), row(0x64, 4);
    row(0x6C, 2);
  }
  return t;
}();
// Engine B has 40 rows because it lacks the 0x60 and 0x64 rows.
static_assert(kRowsA + 40 == kRows);

inline u8 *Live(const HReg &r) { return s_ioreg9 + (r.engine ? (u32)GX_REG_SUB : 0u) + r.offset; }

// The first row covering an address; null when none does.
const HReg *RowAt(const void *addr) {
  const u8 *a = (const u8 *)addr;
  for (const HReg &r : kHRegs)
    if (a >= Live(r) && a < Live(r) + r.size) return &r;
  return nullptr;
}

// The live byte at an offset of one engine's image; null when no row covers it.
u8 *LiveByte(int engine, u32 offset) {
  for (const HReg &r : kHRegs)
    if (r.engine == engine && offset >= r.offset && offset < (u32)r.offset + r.size) return Live(r) + (offset - r.offset);
  return nullptr;
}

struct Seen {
  const void *dest;
  u32 size;
};
Seen seen[8];
u32 nseen;

}  // namespace

void vcap::HDmaForgetForTest() { nseen = 0; }

extern "C" {

int SIM_VCapHDma(u32 ch, int *engine, u32 *offset, u32 *n, u8 *lines, u32 stride) {
  const void *src;
  void *dest;
  u32 size;
  if (ch > 3 || !MIi_PortHDmaGet(ch, &src, &dest, &size)) return 0;
  const HReg *r = RowAt(dest);
  if (!r) return 0;
  const u32 e = r->offset + (u32)((const u8 *)dest - Live(*r));
  u32 cnt = e + size <= VCAP_HDMA_LINE ? size : (u32)VCAP_HDMA_LINE - e;
  if (cnt > stride) cnt = stride;
  for (u32 i = 0; i < cnt; i++) {
    const u8 *b = LiveByte(r->engine, e + i);
    // Offsets between rows read as 0 instead of touching the register image.
    lines[i] = b ? *b : 0;
  }
  for (u32 k = 1; k < 192; k++) std::memcpy(lines + k * stride, (const u8 *)src + (k - 1) * size, cnt);
  *engine = r->engine;
  *offset = e;
  *n = cnt;
  return 1;
}

void SIM_HDmaFrameDone(void) {
  for (u32 ch = 0; ch < 4; ch++) {
    const void *src;
    void *dest;
    u32 size;
    if (!MIi_PortHDmaGet(ch, &src, &dest, &size)) continue;
    // Entry 191 is transferred after the last line, so no line shows it and only the registers
    // keep it.
    const u8 *last = (const u8 *)src + 191 * size;
    const HReg *r = RowAt(dest);
    u32 e = 0;
    if (r) {
      e = r->offset + (u32)((const u8 *)dest - Live(*r));
      const u32 cnt = e + size <= VCAP_HDMA_LINE ? size : (u32)VCAP_HDMA_LINE - e;
      for (u32 l = 0; l < cnt; l++)
        if (u8 *b = LiveByte(r->engine, e + l)) *b = last[l];
    } else {
      std::memmove(dest, last, size);
    }
    bool known = false;
    // The channel is not part of the key, and once eight pairs are stored new ones go unlogged.
    for (u32 i = 0; i < nseen; i++) known |= seen[i].dest == dest && seen[i].size == size;
    if (known || nseen >= 8) continue;
    seen[nseen++] = {dest, size};
    if (r)
      std::fprintf(stderr, "qzport: H-blank DMA ch %u into engine %c register 0x%02x, %u bytes a line (V-blank %u)\n",
                   ch, r->engine ? 'B' : 'A', e, size, vcap::VBlankCount());
    else
      std::fprintf(stderr,
                   "qzport: H-blank DMA ch %u into memory %p (no 2D register: the last line only), %u bytes a line "
                   "(V-blank %u)\n",
                   ch, dest, size, vcap::VBlankCount());
    std::fflush(stderr);
  }
}

}  // extern "C"
