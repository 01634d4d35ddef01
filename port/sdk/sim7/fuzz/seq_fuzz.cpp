// Fuzz entry of the sequence player and the bank reader: the bytes are a
// sequence, the bank it plays with and a wave archive at once, and the
// driver runs them for a second of driver frames with the renderer.
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "hw/sim_snd.h"
#include "sim7/snd7.h"
#include "sim7/snd7_testing.h"
#include "snd/snd.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  static u8 heap[1 << 16];
  static SNDSharedWork work;
  if (size > sizeof heap) size = sizeof heap;
  std::memset(heap, 0, sizeof heap);
  std::memcpy(heap, data, size);
  Snd7UseHeap(heap, (u32)sizeof heap);
  Snd7FillTables();
  Snd7Reset();
  win_SNDi_SharedWork = &work;
  // The four wave-archive links of the bank name the same bytes.
  for (int slot = 0; slot < 4; slot++) {
    void *self = heap;
    std::memcpy(heap + 24 + 16 * slot, &self, sizeof self);
  }
  SND_PrepareSeq7(0, heap, 0, heap);
  SND_StartPreparedSeq7(0);
  for (int tick = 0; tick < 192; tick++) {
    SND_UpdateExChannel();
    SND_SeqMain(TRUE);
    SND_ExChannelMain(TRUE);
    for (int s = 0; s < 170; s++) {
      s64 l, r;
      SIM_Audio_MixRaw(&l, &r);
    }
  }
  SND_StopSeq7(0);
  return 0;
}
