// Fuzz entry of the driver over game data: the input's head is a command
// list, its rest lies in the window as sequence, bank and wave bytes (the
// window later holds what capture files bring). The core runs up to ten
// ticks: it stops early once nothing plays or waits, as the ticks after that
// only mix silence.
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "acore/acore.h"
#include "fuzz/acore_fuzz.h"

namespace {

// Nothing sounds, plays, counts down or is queued.
bool Idle(const acore *a) {
  if (a->nlists || a->nwake || a->pend_end > a->pend_head || a->nsched || a->strm.playing) return false;
  for (const auto &c : a->ch)
    if (c.active) return false;
  for (const auto &e : a->ex)
    if (e.flags) return false;
  for (const auto &t : a->tr)
    if (t.flags & TR_ACTIVE) return false;
  for (const auto &p : a->pl)
    if (p.flags) return false;
  for (const auto &al : a->alarm)
    if (al.running) return false;
  for (const auto &c : a->cap)
    if (c.running) return false;
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  acore *a = acorefuzz::Fresh();
  if (!a) return 0;
  acore_tables t{};
  for (int i = 0; i < 128; i++) t.decibel[i] = int16_t(i == 0 ? -723 : -(127 - i) * 5);
  for (int i = 0; i < 724; i++) t.volume[i] = uint8_t(i * 127 / 723);
  for (int i = 0; i < 33; i++) t.sine[i] = uint8_t(i * 4 - (i == 32));
  for (int i = 0; i < 16; i++) t.alloc_order[i] = uint8_t(15 - i);
  for (int i = 0; i < 89; i++) t.adpcm_step[i] = uint16_t(7 + i * 368);
  const int8_t idx[8] = {-1, -1, -1, -1, 2, 4, 6, 8};
  memcpy(t.adpcm_index, idx, 8);
  const uint8_t div[4] = {0, 1, 2, 4};
  memcpy(t.divider_shift, div, 4);
  acore_set_tables(a, &t);
  size_t ncmd = size ? data[0] % 17 : 0;
  size_t head = 1 + ncmd * 20;
  if (head > size) head = size, ncmd = size > 1 ? (size - 1) / 20 : 0;
  acore_cmd cmds[16];
  for (size_t i = 0; i < ncmd; i++) {
    memcpy(cmds[i], data + 1 + 20 * i, 20);
    // Addresses point into the window's first 64 KiB so that the data is found.
    for (int k = 1; k < 5; k++)
      if ((cmds[i][k] >> 24) == 0x02) cmds[i][k] = 0x02000000u | (cmds[i][k] & 0xFFFF);
    // A skip runs as many ticks as it asks for; a small count shows the same paths.
    if (cmds[i][0] == 5) cmds[i][2] &= 0xFF;
  }
  if (size > head) memcpy(acore_mem(a), data + head, size - head < 65536 ? size - head : 65536);
  acore_set_live(a);
  acore_queue_list(a, cmds, uint32_t(ncmd));
  acore_request_wake(a);
  for (int tick = 1; tick <= 10; tick++) {
    acore_run(a, 174592ull * tick);
    if (Idle(a)) break;
  }
  size_t n;
  acore_pcm(a, &n);
  return 0;
}
