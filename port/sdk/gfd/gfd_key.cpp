/*
 * Packs VRAM addresses and sizes into 32-bit keys and routes allocation and free calls to the
 * installed manager. The managers round a size up here before they build a key, since the low bits
 * of address and size are dropped. The four default pointers are shared state that a manager's
 * initialisation may replace.
 */
#include "gfd/gfd_vram.h"

#include "base/machine_mem.h"

// Address 0x1000 and size 64 give 0x00040200, or 0x80040200 for a 4x4 texture.
GfdTexKey QVS_GfdMakeTexKey(u32 addr, u32 size, BOOL is4x4) {
  return ((addr >> 3) & 0xFFFF) | (((size >> 4) & 0x7FFF) << 16) | (is4x4 ? 0x80000000u : 0u);
}
u32 QVS_GfdGetTexKeyAddr(GfdTexKey key) { return (key & 0xFFFF) << 3; }
u32 QVS_GfdGetTexKeySize(GfdTexKey key) { return ((key >> 16) & 0x7FFF) << 4; }
BOOL QVS_GfdGetTexKey4x4Flag(GfdTexKey key) { return (BOOL)(key >> 31); }

GfdPlttKey QVS_GfdMakePlttKey(u32 addr, u32 size) { return ((addr >> 3) & 0xFFFF) | (((size >> 3) & 0xFFFF) << 16); }
u32 QVS_GfdGetPlttKeyAddr(GfdPlttKey key) { return (key & 0xFFFF) << 3; }
u32 QVS_GfdGetPlttKeySize(GfdPlttKey key) { return (key >> 16) << 3; }

// A request for 0 bytes still takes one unit, so its key differs from the 0 that means failure. 17
// becomes 32.
u32 QVSi_GfdGetTexKeyRoundupSize(u32 size) { return size == 0 ? 16 : (size + 15) & ~15u; }
u32 QVSi_GfdGetPlttKeyRoundupSize(u32 size) { return size == 0 ? 8 : (size + 7) & ~7u; }

// Until a manager is installed nothing can be allocated.
static GfdTexKey NoAllocTex(u32, BOOL, u32) { return 0; }
static s32 NoFreeTex(GfdTexKey) { return -1; }
static GfdPlttKey NoAllocPltt(u32, BOOL, u32) { return 0; }
static s32 NoFreePltt(GfdPlttKey) { return -1; }

QZ_MACHDATA GfdFuncAllocTexVram QVS_GfdDefaultFuncAllocTexVram = NoAllocTex;
QZ_MACHDATA GfdFuncFreeTexVram QVS_GfdDefaultFuncFreeTexVram = NoFreeTex;
QZ_MACHDATA GfdFuncAllocPlttVram QVS_GfdDefaultFuncAllocPlttVram = NoAllocPltt;
QZ_MACHDATA GfdFuncFreePlttVram QVS_GfdDefaultFuncFreePlttVram = NoFreePltt;

GfdTexKey QVS_GfdAllocTexVram(u32 size, BOOL is4x4, u32 option) {
  return QVS_GfdDefaultFuncAllocTexVram(size, is4x4, option);
}
// Goes to the manager installed now, not to the one that made the key.
s32 QVS_GfdFreeTexVram(GfdTexKey key) { return QVS_GfdDefaultFuncFreeTexVram(key); }
GfdPlttKey QVS_GfdAllocPlttVram(u32 size, BOOL is4pltt, u32 option) {
  return QVS_GfdDefaultFuncAllocPlttVram(size, is4pltt, option);
}
s32 QVS_GfdFreePlttVram(GfdPlttKey key) { return QVS_GfdDefaultFuncFreePlttVram(key); }
