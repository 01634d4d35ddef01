// The event flags and variables of save block 4, and the 64 temporary flags
// that live in memory only.
#pragma once
#include "base/qz_types.h"

namespace QZ_NS {

struct SaveData;

enum : u32 {
  VARS_FLAGS_VARS = 288,
  VARS_FLAGS_FLAG_BYTES = 364,
  VARS_FLAGS_TEMP_BYTES = 8,
  VARS_FIRST = 0x4000,
  TEMP_FLAGS_FIRST = 0x4000,
};

struct VarsFlags {
  u16 vars[VARS_FLAGS_VARS];
  u8 flags[VARS_FLAGS_FLAG_BYTES];
};
static_assert(sizeof(VarsFlags) == 940, "the event block's layout");

u32 VarsFlags_SaveSize(void);
void VarsFlags_Init(void *block);
VarsFlags *SaveData_GetVarsFlags(SaveData *save);
u8 *VarsFlags_GetFlagChunk(VarsFlags *vars, u16 flag);
BOOL VarsFlags_CheckFlag(VarsFlags *vars, u16 flag);
u8 *VarsFlags_SetFlag(VarsFlags *vars, u16 flag);
u8 *VarsFlags_ClearFlag(VarsFlags *vars, u16 flag);
u16 *VarsFlags_GetVarAddress(VarsFlags *vars, u16 var);

} // namespace QZ_NS
