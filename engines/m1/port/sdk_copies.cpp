// The SDK functions linked with this engine in their own copies.
#include "m1/sdk_copies.h"

#include <cstring>

#include "hw/sim_hw.h"
#include "math/math_digest.h"

namespace QZ_NS {

enum : u32 {
  EXMEMCNT = 0x204,  // the external memory control word in the I/O block
  MAIN_MEMORY_PRIORITY = 0x8000,
  KEY_INPUT = SIM_REG_KEYINPUT,
  EXT_KEYS = 0x3A8,  // the extended key word in the system area (active-low; bit 15 the lid)
  KEY_MASK = 0x2FFF,
  LID_CLOSED = 0x8000,
};

u16 OS_EnableIrq(void) { return 1; }

void MI_SetMainMemoryPriority(u32 priority) {
  u16 v = SIM_Read<u16>(s_ioreg9, EXMEMCNT);
  v = (u16)(priority ? (v | MAIN_MEMORY_PRIORITY) : (v & ~MAIN_MEMORY_PRIORITY));
  SIM_Write<u16>(s_ioreg9, EXMEMCNT, v);
}

void MATH_MD5Init(MATH_MD5Context *context) { DGT_Hash1Reset(context); }

void MATH_MD5Update(MATH_MD5Context *context, const void *data, u32 length) {
  DGT_Hash1SetSource(context, data, length);
}

// The digest library writes nothing: callers get a defined, all-zero digest.
void MATH_MD5GetHash(MATH_MD5Context *context, void *digest) {
  std::memset(digest, 0, MATH_MD5_DIGEST_SIZE);
  DGT_Hash1GetDigest_R(digest, context);
}

u32 PAD_Read(void) {
  u32 keys = SIM_ReadLive<u16>(s_ioreg9, KEY_INPUT) | SIM_ReadLive<u16>(s_HW_MAIN_MEM_SYSTEM, EXT_KEYS);
  return (keys ^ KEY_MASK) & KEY_MASK;
}

BOOL PAD_DetectFold(void) { return (SIM_ReadLive<u16>(s_HW_MAIN_MEM_SYSTEM, EXT_KEYS) & LID_CLOSED) != 0; }

} // namespace QZ_NS
