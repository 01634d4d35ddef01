// The world tournament's counters inside the trial house block: wins per
// tournament, beaten tournament trainers and three remembered opponents.
#pragma once
#include <cstddef>

#include "base/qz_types.h"

namespace QZ_NS {

struct SaveControl;

enum : u32 {
  SAVE_BLOCK_QUIRROW = 63,
  ZALN_SAVE_OFFSET = 92,
  ZALN_TOURNAMENTS = 29,
  ZALN_TRAINER_BYTES = 8,
  ZALN_SLOTS = 3,
  ZALN_COUNT_MAX = 9999,
  ZALN_SLOT_NONE = 255,
};

struct ZalnSave {
  u16 wins[ZALN_TOURNAMENTS];
  u8 beaten[ZALN_TRAINER_BYTES];
  u16 slots[ZALN_SLOTS];
  u8 unused[4];
};
static_assert(sizeof(ZalnSave) == 76 && offsetof(ZalnSave, slots) == 66, "the tournament counters");

ZalnSave *QuirrowSave_GetZalnSave(SaveControl *save);
void ZalnSave_Init(ZalnSave *counters);
u32 ZalnSave_GetCount(const ZalnSave *counters, u32 n);
void ZalnSave_IncrementCount(ZalnSave *counters, u32 n);
BOOL ZalnSave_IsTrainerBeaten(const ZalnSave *counters, u32 n);
void ZalnSave_SetTrainerBeaten(ZalnSave *counters, u32 n);
u32 ZalnSave_GetSlot(const ZalnSave *counters, u32 i);
void ZalnSave_SetSlot(ZalnSave *counters, u32 i, u32 value);

} // namespace QZ_NS
