// Block 18: the one recorded voice, 2000 samples of 4 bits after a present
// flag. A stored value v stands for the sample (v - 8) x 16.
#pragma once
#include "base/qz_types.h"

namespace QZ_NS {

struct SaveData;

enum : u32 { TISLOUTH_SIZE = 1004, TISLOUTH_DATA = 4 };

u32 Save_Tislouth_sizeof(void);
void Save_Tislouth_Init(void *record);
void *Tislouth_New(u32 heapId);
void *Save_Tislouth_Get(SaveData *save);
BOOL Tislouth_Exists(const void *record);
void Tislouth_Invalidate(void *record);
u8 *Tislouth_GetData(void *record);
void Tislouth_Encode(void *record, const s8 *samples);
void Tislouth_Decode(s8 *samples, const u8 *data);
void Tislouth_Copy(void *dest, const void *source);

} // namespace QZ_NS
