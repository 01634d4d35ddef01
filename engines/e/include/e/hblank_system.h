// The field's three small services: up to eight rectangles of tiles whose
// ground height code sets (gym lifts), the one horizontal-blank callback
// shared by two users, and the poison wobble of the 3D layer.
#pragma once
#include "base/qz_types.h"
#include "fx/fx.h"

namespace QZ_NS {

struct LineBufferSwapper;
struct SysTask;

struct DynamicTerrainHeightArea {
  s32 x;
  s32 z;
  s32 width;
  s32 depth;
  FX_fx32 height;
  s32 active;
};

struct DynamicTerrainHeightManager {
  u8 count;
  DynamicTerrainHeightArea *areas;
};

struct HBlankSlot;
typedef void (*HBlankSlotFunc)(HBlankSlot *slot, void *data);

struct HBlankSlot {
  s32 used;
  void *data;
  HBlankSlotFunc func;
};

enum : u32 { HBLANK_SLOTS = 2, POISON_LINES = 192, POISON_BAND = 10 };

struct HBlankSystem {
  s32 running;
  HBlankSlot slots[HBLANK_SLOTS];
};

struct PoisonEffect {
  s32 active;
  s32 countdown;
  s32 state;
  s16 tables[2][POISON_LINES];
  LineBufferSwapper *swapper;
  HBlankSystem *hBlankSystem;
  HBlankSlot *slot;
  s32 tableReady;
  SysTask *step;
  SysTask *vBlankClear;
  SysTask *vBlankSwap;
};

DynamicTerrainHeightManager *DynamicTerrainHeightManager_New(u8 count, u32 heapId);
void DynamicTerrainHeightManager_Free(DynamicTerrainHeightManager *manager);
void ov01_021FB3E4(u8 index, s32 x, s32 z, s32 width, s32 depth, FX_fx32 height, void *manager);
BOOL ov01_021FB42C(s32 x, s32 z, void *manager, u8 *index);
FX_fx32 ov01_021FB474(u8 index, void *manager);
void ov01_021FB4A0(u8 index, FX_fx32 height, void *manager);

HBlankSystem *HBlankSystem_New(u32 heapId);
void HBlankSystem_Delete(HBlankSystem *system);
void HBlankSystem_Start(HBlankSystem *system);
void HBlankSystem_Stop(HBlankSystem *system);
// The first free slot with the function and data; none when both are taken.
HBlankSlot *ov01_021FB530(HBlankSystem *system, HBlankSlotFunc func, void *data);
void ov01_021FB554(HBlankSlot *slot);

PoisonEffect *ov01_021FB5D4(u32 heapId, HBlankSystem *system);
void ov01_021FB610(PoisonEffect *effect);
void FieldSystem_DoPoisonEffect(PoisonEffect *effect);
// A table of the wobble at strength s out of n.
void PoisonEffect_FillTable(s16 *table, s32 strength, s32 outOf);

} // namespace QZ_NS
