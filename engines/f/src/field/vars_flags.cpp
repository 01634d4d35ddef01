// Event flags and variables by number: saved flags 1-2911 and variables
// 0x4000-0x411F in block 4, temporary flags 0x4000-0x403F in memory.
#include <cstring>

#include "base/machine_mem.h"

#include "f/save_data.h"
#include "f/services.h"
#include "f/vars_flags.h"

namespace QZ_NS {

namespace {
// Turns a flag or variable number into the address of its storage. Checking, setting and clearing
// a flag all go through VarsFlags_GetFlagChunk for the byte and take flag % 8 as the bit.
// Temporary flags lie outside the block, so VarsFlags_Init leaves them as they are.
constexpr u32 BLOCK_VARS_FLAGS = 4;
} // namespace

QZ_MACHBSS static u8 sTemporaryFlags[VARS_FLAGS_TEMP_BYTES];

u32 VarsFlags_SaveSize(void) { return sizeof(VarsFlags); }
void VarsFlags_Init(void *block) { std::memset(block, 0, sizeof(VarsFlags)); }
VarsFlags *SaveData_GetVarsFlags(SaveData *save) { return (VarsFlags *)SaveData_SaveTable(save, BLOCK_VARS_FLAGS); }

// Flag 0 means no flag and gives null without an assert, while a number outside both ranges
// asserts. Flag 2911 is byte 363, bit 7.
u8 *VarsFlags_GetFlagChunk(VarsFlags *vars, u16 flag) {
  if (flag == 0) return nullptr;
  if (flag >= TEMP_FLAGS_FIRST) {
    const u32 byte = (flag - TEMP_FLAGS_FIRST) / 8u;
    if (byte < VARS_FLAGS_TEMP_BYTES) return &sTemporaryFlags[byte];
  } else if (flag / 8u < VARS_FLAGS_FLAG_BYTES) {
    return &vars->flags[flag / 8u];
  }
  ErrorHandling_AssertFail();
  return nullptr;
}

BOOL VarsFlags_CheckFlag(VarsFlags *vars, u16 flag) {
  const u8 *b = VarsFlags_GetFlagChunk(vars, flag);
  // A flag without storage reads as clear.
  return b && (*b >> (flag % 8u) & 1);
}

u8 *VarsFlags_SetFlag(VarsFlags *vars, u16 flag) {
  u8 *b = VarsFlags_GetFlagChunk(vars, flag);
  if (b) *b = (u8)(*b | 1u << (flag % 8u));
  return b;
}

u8 *VarsFlags_ClearFlag(VarsFlags *vars, u16 flag) {
  u8 *b = VarsFlags_GetFlagChunk(vars, flag);
  if (b) *b = (u8)(*b & ~(1u << (flag % 8u)));
  return b;
}

u16 *VarsFlags_GetVarAddress(VarsFlags *vars, u16 var) {
  // Variable 0x4002 is entry 2.
  if (var < VARS_FIRST || var - VARS_FIRST >= VARS_FLAGS_VARS) {
    ErrorHandling_AssertFail();
    return nullptr;
  }
  return &vars->vars[var - VARS_FIRST];
}

} // namespace QZ_NS
