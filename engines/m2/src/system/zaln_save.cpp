// The world tournament counters, at offset 92 of the trial house block.
#include "m2/zaln_save.h"

#include <cstring>

#include "m2/services.h"

namespace QZ_NS {

// Keeps win counts, beaten-trainer bits and a small slot array inside a larger save block, found
// by adding a fixed offset to that block. Out-of-range indices are ignored on writes and give 0,
// false or the empty mark on reads.
ZalnSave *QuirrowSave_GetZalnSave(SaveControl *save) {
  return (ZalnSave *)((u8 *)SaveControl_GetBlockPtr(save, SAVE_BLOCK_QUIRROW) + ZALN_SAVE_OFFSET);
}

void ZalnSave_Init(ZalnSave *counters) {
  std::memset(counters, 0, sizeof *counters);
  // Zero could pass for a stored value, so empty slots get their own mark.
  for (u32 i = 0; i < ZALN_SLOTS; i++) counters->slots[i] = ZALN_SLOT_NONE;
}

// A counter read back above the cap counts as the cap.
u32 ZalnSave_GetCount(const ZalnSave *counters, u32 n) {
  if (n >= ZALN_TOURNAMENTS) return 0;
  const u32 wins = counters->wins[n];
  return wins < ZALN_COUNT_MAX ? wins : ZALN_COUNT_MAX;
}

void ZalnSave_IncrementCount(ZalnSave *counters, u32 n) {
  if (n < ZALN_TOURNAMENTS && counters->wins[n] < ZALN_COUNT_MAX) counters->wins[n]++;
}

// Trainer 10 is bit 2 of byte 1.
BOOL ZalnSave_IsTrainerBeaten(const ZalnSave *counters, u32 n) {
  return n < ZALN_TRAINER_BYTES * 8 && (counters->beaten[n / 8] >> (n % 8) & 1) != 0;
}

void ZalnSave_SetTrainerBeaten(ZalnSave *counters, u32 n) {
  if (n < ZALN_TRAINER_BYTES * 8) counters->beaten[n / 8] |= (u8)(1u << (n % 8));
}

// The index wraps at 256 before the range check, so 256 means slot 0.
u32 ZalnSave_GetSlot(const ZalnSave *counters, u32 i) {
  i &= 0xFF;
  return i < ZALN_SLOTS ? counters->slots[i] : (u32)ZALN_SLOT_NONE;
}

void ZalnSave_SetSlot(ZalnSave *counters, u32 i, u32 value) {
  i &= 0xFF;
  if (i < ZALN_SLOTS) counters->slots[i] = (u16)value;
}

} // namespace QZ_NS
