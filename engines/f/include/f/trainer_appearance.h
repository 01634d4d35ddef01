// The trainer appearances of link rooms and cards: the four a trainer id
// offers, the appearance's row, trainer class and class name, and the
// appearances' palette.
#pragma once
#include "base/qz_types.h"

namespace QZ_NS {

struct StringTemplate;

enum : u32 {
  APPEARANCES_PER_GENDER = 8,
  APPEARANCE_ROWS = 16,
  APPEARANCE_CHOICES = 4,
  APPEARANCE_DATA_INDEX = 0,
  APPEARANCE_DATA_TRAINER_CLASS = 1,
  APPEARANCE_DATA_CLASS_NAME = 2,
};

void Appearance_LoadVariants(u32 trainerId, u32 gender, StringTemplate *strTemplate);
u32 Appearance_CalculateFromTrainerInfo(u32 trainerId, u32 gender, u32 choice);
u32 Appearance_GetIndex(u32 gender, u32 appearance);
u32 Appearance_GetData(u32 gender, u32 appearance, u32 kind);
// 576 bytes on the heap, the 256 colours in the first 512; the caller frees it.
u16 *Appearance_LoadPalette(u32 heapId);

}  // namespace QZ_NS
