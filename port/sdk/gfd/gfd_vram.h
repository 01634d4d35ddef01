// Texture-image and texture-palette VRAM managers. An allocation is a key
// that packs an address and a size; 0 is the failure of both kinds. The
// engines allocate through the default entry points, which a manager
// installs at initialisation. Frame-style managers grow from both ends and
// are rolled back by saving and restoring their state; linked-list managers
// keep free lists over a caller's work area of block records.
#pragma once
#include "base/qz_types.h"


// Bits 0-15 address / 8, bits 16-30 size / 16, bit 31 compressed 4x4.
typedef u32 GfdTexKey;
// Bits 0-15 address / 8, bits 16-31 size / 8.
typedef u32 GfdPlttKey;

typedef GfdTexKey (*GfdFuncAllocTexVram)(u32 size, BOOL is4x4, u32 option);
typedef s32 (*GfdFuncFreeTexVram)(GfdTexKey key);
typedef GfdPlttKey (*GfdFuncAllocPlttVram)(u32 size, BOOL is4pltt, u32 option);
typedef s32 (*GfdFuncFreePlttVram)(GfdPlttKey key);

struct GfdFrmPlttVramState {
  u32 lo;  // next free address from the bottom
  u32 hi;  // bottom of what was taken from the top
};

struct GfdFrmTexVramState {
  struct {
    u32 lo, hi;
  } region[5];
};

struct GfdLnkVramBlock {
  u32 addr;
  u32 size;
  GfdLnkVramBlock *prev;
  GfdLnkVramBlock *next;
};

extern "C" {
extern GfdFuncAllocTexVram QVS_GfdDefaultFuncAllocTexVram;
extern GfdFuncFreeTexVram QVS_GfdDefaultFuncFreeTexVram;
extern GfdFuncAllocPlttVram QVS_GfdDefaultFuncAllocPlttVram;
extern GfdFuncFreePlttVram QVS_GfdDefaultFuncFreePlttVram;

GfdTexKey QVS_GfdMakeTexKey(u32 addr, u32 size, BOOL is4x4);
u32 QVS_GfdGetTexKeyAddr(GfdTexKey key);
u32 QVS_GfdGetTexKeySize(GfdTexKey key);
BOOL QVS_GfdGetTexKey4x4Flag(GfdTexKey key);
GfdPlttKey QVS_GfdMakePlttKey(u32 addr, u32 size);
u32 QVS_GfdGetPlttKeyAddr(GfdPlttKey key);
u32 QVS_GfdGetPlttKeySize(GfdPlttKey key);
u32 QVSi_GfdGetTexKeyRoundupSize(u32 size);
u32 QVSi_GfdGetPlttKeyRoundupSize(u32 size);

GfdTexKey QVS_GfdAllocTexVram(u32 size, BOOL is4x4, u32 option);
s32 QVS_GfdFreeTexVram(GfdTexKey key);
GfdPlttKey QVS_GfdAllocPlttVram(u32 size, BOOL is4pltt, u32 option);
s32 QVS_GfdFreePlttVram(GfdPlttKey key);

// Frame-style palette manager; option 1 allocates from the low end.
void QVS_GfdInitFrmPlttVramManager(u32 size, BOOL installAsDefault);
GfdPlttKey QVS_GfdAllocFrmPlttVram(u32 size, BOOL is4pltt, u32 fromLow);
s32 QVS_GfdFreeFrmPlttVram(GfdPlttKey key);
void QVS_GfdGetFrmPlttVramState(GfdFrmPlttVramState *state);
void QVS_GfdSetFrmPlttVramState(const GfdFrmPlttVramState *state);
void QVS_GfdResetFrmPlttVramState(void);

// Frame-style texture manager over the four 128 KB texture slots.
void QVS_GfdInitFrmTexVramManager(u16 slotCount, BOOL installAsDefault);
void QVS_GfdResetFrmTexVramState(void);
GfdTexKey QVS_GfdAllocFrmTexVram(u32 size, BOOL is4x4, u32 option);
s32 QVS_GfdFreeFrmTexVram(GfdTexKey key);
void QVS_GfdGetFrmTexVramState(GfdFrmTexVramState *state);
void QVS_GfdSetFrmTexVramState(const GfdFrmTexVramState *state);

// Linked-list managers.
u32 QVS_GfdGetLnkTexVramManagerWorkSize(u32 blockCount);
u32 QVS_GfdGetLnkPlttVramManagerWorkSize(u32 blockCount);
void QVS_GfdInitLnkPlttVramManager(u32 size, void *work, u32 workSize, BOOL installAsDefault);
void QVS_GfdResetLnkPlttVramState(void);
GfdPlttKey QVS_GfdAllocLnkPlttVram(u32 size, BOOL is4pltt, u32 option);
s32 QVS_GfdFreeLnkPlttVram(GfdPlttKey key);
void QVS_GfdInitLnkTexVramManager(u32 size, u32 size4x4, void *work, u32 workSize, BOOL installAsDefault);
void QVS_GfdResetLnkTexVramState(void);
GfdTexKey QVS_GfdAllocLnkTexVram(u32 size, BOOL is4x4, u32 option);
s32 QVS_GfdFreeLnkTexVram(GfdTexKey key);

// Free-list internals shared by both linked-list managers.
BOOL QVSi_GfdAllocLnkVramAligned(GfdLnkVramBlock **list, GfdLnkVramBlock **pool, u32 *out, u32 size,
                                 u32 alignment);
BOOL QVSi_GfdFreeLnkVram(GfdLnkVramBlock **list, GfdLnkVramBlock **pool, u32 addr, u32 size);
void QVSi_GfdMergeAllFreeBlocks(GfdLnkVramBlock **list, GfdLnkVramBlock **pool);
}
