// The shared forest's areas: the layout grid the forest's progress picks,
// each area's zone and neighbours, the creatures of the area entered, and
// moving a creature between the normal and the kept lists.
#pragma once
#include "base/qz_types.h"
#include "m1/heap.h"

namespace QZ_NS {

struct GSYS;
struct SymbolSave;

enum : u32 {
  FOREST_LAYOUT_CELLS = 30,
  FOREST_LAYOUT_STRIDE = 32,
  FOREST_LAYOUTS = 14,
  FOREST_DEEPEST_MAX = 6,
  FOREST_SPAWN_ENTRIES = 20,
  FOREST_NO_TARGET = 4,  // the link's target net id in the own forest
  FOREST_VISITED_BASE = 530,
  FOREST_ZONE_DEFAULT = 280,
};

// Bits 0-5 count, 6-9 deepest area, 10-13 group, 14-17 the value 4, 18-23 area.
struct ForestSpawnList {
  u32 entries[FOREST_SPAWN_ENTRIES];
  u32 packed;
};
static_assert(sizeof(ForestSpawnList) == 84, "the forest's spawn list");

BOOL TotuskyForest_GetLayoutIndices(GSYS *gsys, u32 *deepest, u32 *group);
const u8 *TotuskyForest_GetLayout(GSYS *gsys);
u32 TotuskyForestLayout_FindArea(const u8 *layout, u32 area);
u32 TotuskyForestLayout_GetAreaZone(const u8 *layout, u32 area);
u32 TotuskyForestLayout_GetNeighbour(const u8 *layout, u32 area, u32 direction);
u32 TotuskyForest_GetAreaZone(GSYS *gsys, u32 index);
s32 TotuskyForest_GetNeighbourArea(GSYS *gsys, u32 index, u32 direction);
ForestSpawnList *TotuskyForest_CreateSpawnList(HeapID heap, GSYS *gsys, u32 *base);
BOOL TotuskyForest_ToggleKeepSlot(SymbolSave *block, u32 index);
BOOL TotuskyForest_IsFirstArea(u32 index);
BOOL TotuskyForest_IsExitArea(u32 index);
BOOL TotuskyForest_IsUpperRowArea(u32 index);

u32 SymbolSaveField_GetGroup(SymbolSave *block);
u32 SymbolSaveField_GetDeepestArea(SymbolSave *block);
// The area's entries into `out` (zeroed first); answers the save index of
// the first and sets `count` to the occupied ones leading each part.
u32 SymbolSaveField_GetAreaVoskel(SymbolSave *block, u32 *out, u32 words, u32 area, u32 *count);
u32 SymbolSaveField_CopyVoskel(const SymbolSave *block, u32 *out, u32 words, u32 first, u32 n);
u32 SymbolSaveField_CopySlots0To9(const SymbolSave *block, u32 *out, u32 words);
u32 SymbolSaveField_CopySlots10To19(const SymbolSave *block, u32 *out, u32 words);
u32 SymbolSaveField_CopyUpperRowAreaVoskel(const SymbolSave *block, u32 *out, u32 words, u32 area);
u32 SymbolSaveField_CopyLowerAreaVoskel(const SymbolSave *block, u32 *out, u32 words, u32 area);

}  // namespace QZ_NS
