// The linked forest's map of clearings, the zone each clearing uses, and
// the creatures kept in a clearing.
#pragma once
#include "base/qz_types.h"
#include "m2/heap.h"

namespace QZ_NS {

struct GameSystem;
struct GameData;
struct SaveControl;
struct SymbolSave;

enum : u32 {
  SYMBOL_MAP_COUNT = 14,
  SYMBOL_MAP_COLUMNS = 3,
  SYMBOL_MAP_CELLS = 30,
  SYMBOL_MAP_LEVELS_PER_GROUP = 7,
  SYMBOL_LIST_VALUES = 20,
  SYMBOL_AREA_TOP = 0,
  SYMBOL_AREA_ENTRANCE = 4,
  SYMBOL_ZONE_NO_MAP = 280,
  SYMBOL_DIR_UP = 0,
  SYMBOL_DIR_DOWN = 1,
  SYMBOL_DIR_LEFT = 2,
  SYMBOL_DIR_RIGHT = 3,
};

// The creatures of one clearing and what the list was made from: bits 0-5
// the count, 6-9 the deepest area, 10-13 the group, 14-17 the value 4,
// 18-23 the clearing.
struct SymbolVoskelList {
  u32 values[SYMBOL_LIST_VALUES];
  u32 info;
};
static_assert(sizeof(SymbolVoskelList) == 84, "a clearing's creature list");

BOOL SymbolMap_GetMapLevels(GameSystem *system, u8 *deepest, u8 *group);
const u8 *SymbolMap_GetMap(GameSystem *system);
u32 SymbolMap_FindAreaPos(const u8 *grid, u32 number);
u32 SymbolMap_GetNextArea(const u8 *grid, u32 number, u32 direction);
u8 SymbolMap_GetAdjacentArea(GameSystem *system, u32 index, u32 direction);
u32 SymbolMap_GetZone(GameSystem *system, u32 index);
u32 SymbolMap_GetAreaZone(const u8 *grid, u32 number);
BOOL SymbolMap_IsTopArea(u32 index);
BOOL SymbolMap_IsEntranceArea(u32 index);
BOOL SymbolMap_IsUpperRowArea(u32 index);
u32 SymbolSaveField_GetGroup(const SymbolSave *save);
u32 SymbolSaveField_GetDeepestArea(const SymbolSave *save);
u32 SymbolSaveField_GetAreaVoskel(const SymbolSave *save, u32 *values, u32 count, u32 index, u32 *number);
u32 SymbolSaveField_CopyVoskel(const SymbolSave *save, u32 *values, u32 count, u32 first, u32 n);
SymbolVoskelList *SymbolMap_CreateVoskelList(HeapID heap, GameSystem *system, u32 *first);
BOOL SymbolMap_ToggleKeepVoskel(SymbolSave *save, u32 slot);

// ---- services of other units
SymbolSave *getAreaNPCData(SaveControl *control);
void SymbolSave_Decrypt(SymbolSave *block);
void decryptNpcData(SymbolSave *block);
u32 SymbolSave_FindFreeSlot(SymbolSave *block, u32 kind);
u32 SymbolSave_GetKindOfSlot(u32 slot);
void SymbolSave_RemoveSlot(SymbolSave *block, u32 slot);
void SymbolSave_UpdateDeepestArea(SymbolSave *block, u32 slot);

} // namespace QZ_NS
