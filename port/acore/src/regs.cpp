// The register image, driver writes on the modelled time line, and the trace.
#include <cinttypes>
#include <cstring>

#include "acore_int.h"

using namespace acore_detail;

static uint32_t reg_offset(uint32_t address) {
  return address >= 0x04000000u ? address - 0x04000000u : address;
}

uint32_t ac_hw_read(const acore *a, uint32_t address, int size) {
  uint32_t off = reg_offset(address), v = 0;
  for (int i = 0; i < size; i++) {
    uint32_t o = off + uint32_t(i);
    if (o < kRegBase || o >= kRegEnd) continue;
    uint8_t b = a->regs[o - kRegBase];
    if (a->in_run) {
      // The driver reads back what it wrote before the write lands.
      for (int k = a->pend_head; k < a->pend_end; k++) {
        const ac_pending_write &w = a->pend[k];
        if (o >= w.off && o < w.off + w.size) b = uint8_t(w.value >> (8 * (o - w.off)));
      }
    }
    v |= uint32_t(b) << (8 * i);
  }
  return v;
}

void hw_apply(acore *a, uint32_t offset, uint32_t value, int size) {
  if (a->trace)
    fprintf(a->trace, "%llu %08X %d %08X\n", static_cast<unsigned long long>(a->now), 0x04000000u + offset, size,
            value);
  for (int i = 0; i < size; i++) {
    uint32_t o = offset + uint32_t(i);
    if (o < kRegBase || o >= kRegEnd) continue;
    uint8_t nb = uint8_t(value >> (8 * (i % 4)));
    uint8_t old = a->regs[o - kRegBase];
    a->regs[o - kRegBase] = nb;
    if (!((old ^ nb) & 0x80)) continue;
    if (o < 0x500 && (o & 0xF) == 3) {
      int c = int((o - 0x400) / 16);
      if (nb & 0x80)
        ac_ch_start(a, c);
      else
        ac_ch_stop(a, c);
    } else if (o == 0x508 || o == 0x509) {
      if (nb & 0x80)
        ac_cap_start(a, int(o - 0x508));
      else
        ac_cap_stop(a, int(o - 0x508));
    }
  }
}

// Cycles between two register writes of one channel set-up, by the
// register within the block now and the one written before it.
static uint32_t pair_cost(uint32_t now, uint32_t last) {
  if (now == 0x8 && last == 0x0) return 7;
  if (now == 0xA && last == 0x8) return 5;
  if (now == 0xC && last == 0xA) return 2;
  if (now == 0x4 && last == 0xC) return 2;
  return 0;
}

void ac_hw_write(acore *a, uint32_t address, uint32_t value, int size) {
  uint32_t off = reg_offset(address);
  if (!(a->timing && a->in_run && a->pend_end - a->pend_head < kMaxPending)) {
    hw_apply(a, off, value, size);
    return;
  }
  if (a->tracking) {
    if (off >= 0x400 && off <= 0x4FF && a->last_tracked >= 0x400 && a->last_tracked <= 0x4FF &&
        (off & ~0xFu) == (a->last_tracked & ~0xFu))
      a->cyc += pair_cost(off & 0xF, a->last_tracked & 0xF);
    a->last_tracked = off;
  }
  uint64_t t = a->run_start + a->cyc;
  if (a->pend_end == kMaxPending) {
    // Compact: the list has room, only not at its end.
    memmove(a->pend, a->pend + a->pend_head, sizeof(a->pend[0]) * size_t(a->pend_end - a->pend_head));
    a->pend_end -= a->pend_head;
    a->pend_head = 0;
  }
  int at = a->pend_end;
  while (at > a->pend_head && a->pend[at - 1].time > t) at--;
  memmove(a->pend + at + 1, a->pend + at, sizeof(a->pend[0]) * size_t(a->pend_end - at));
  a->pend[at] = ac_pending_write{t, off, value, uint8_t(size)};
  a->pend_end++;
}

void ac_hw_set_busy(acore *a, int channel, int on) {
  uint8_t &b = a->regs[0x403 + 16 * channel - kRegBase];
  b = on ? uint8_t(b | 0x80) : uint8_t(b & 0x7F);
}

uint32_t ac_drv_cmd_time(acore *a, uint32_t id) {
  uint32_t c = 150;
  switch (id) {
    case 19: c = 233; break;
    case 20: c = 700; break;
    case 23: c = 895; break;
    case 26: c = 446; break;
    default: break;  // START_SEQ, START_TIMER and SETUP_CHANNEL_PCM cost as the plain ones
  }
  a->cyc += c;
  return c;
}
