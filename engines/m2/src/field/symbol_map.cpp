// The linked forest: which clearing lies where, the zone of each clearing
// and the creatures kept in them.
#include "m2/symbol_map.h"

#include <cstring>

#include "host/asset.h"
#include "base/machine_mem.h"

#include "m2/game_data.h"
#include "m2/game_system.h"
#include "m2/save_control.h"

namespace QZ_NS {

// Works out which map of the forest applies, which zone a clearing belongs to and which creatures
// live there. The group and deepest area from the save pick a grid, whose cells hold clearing
// numbers from 1 up, with 0 for an empty cell. Callers pass indexes from 0 up, so the functions
// taking a game system add one before searching a grid. The creatures are four-byte slots at the
// front of the save block. Direct access to that block is bracketed by SymbolSave_Decrypt and
// decryptNpcData, and the SymbolSaveField functions rely on their caller to do this.
enum : u32 {
  SLOTS = 530,
  GROUP_AT = 2120,
  DEEPEST_AT = 2121,
  SPECIES_MASK = 0x7FF,
  NO_FREE_SLOT = 0xFFFF,
  KIND_COUNT = 4,
  LIST_MARK = 4,
};

QZ_MACHDATA static u8 SYMBOL_MAP_0[SYMBOL_MAP_CELLS];
QZ_MACHDATA static u8 SYMBOL_MAP_1[SYMBOL_MAP_CELLS];
QZ_MACHDATA static u8 SYMBOL_MAP_2[SYMBOL_MAP_CELLS];
QZ_MACHDATA static u8 SYMBOL_MAP_3[SYMBOL_MAP_CELLS];
QZ_MACHDATA static u8 SYMBOL_MAP_4[SYMBOL_MAP_CELLS];
QZ_MACHDATA static u8 SYMBOL_MAP_5[SYMBOL_MAP_CELLS];
QZ_MACHDATA static u8 SYMBOL_MAP_6[SYMBOL_MAP_CELLS];
QZ_MACHDATA static u8 SYMBOL_MAP_7[SYMBOL_MAP_CELLS];
QZ_MACHDATA static u8 SYMBOL_MAP_8[SYMBOL_MAP_CELLS];
QZ_MACHDATA static u8 SYMBOL_MAP_9[SYMBOL_MAP_CELLS];
QZ_MACHDATA static u8 SYMBOL_MAP_10[SYMBOL_MAP_CELLS];
QZ_MACHDATA static u8 SYMBOL_MAP_11[SYMBOL_MAP_CELLS];
QZ_MACHDATA static u8 SYMBOL_MAP_12[SYMBOL_MAP_CELLS];
QZ_MACHDATA static u8 SYMBOL_MAP_13[SYMBOL_MAP_CELLS];
QZ_ASSET(QZ_GAME_CODE, "symbol_map_SYMBOL_MAP_0", SYMBOL_MAP_0, "u8")
QZ_ASSET(QZ_GAME_CODE, "symbol_map_SYMBOL_MAP_1", SYMBOL_MAP_1, "u8")
QZ_ASSET(QZ_GAME_CODE, "symbol_map_SYMBOL_MAP_2", SYMBOL_MAP_2, "u8")
QZ_ASSET(QZ_GAME_CODE, "symbol_map_SYMBOL_MAP_3", SYMBOL_MAP_3, "u8")
QZ_ASSET(QZ_GAME_CODE, "symbol_map_SYMBOL_MAP_4", SYMBOL_MAP_4, "u8")
QZ_ASSET(QZ_GAME_CODE, "symbol_map_SYMBOL_MAP_5", SYMBOL_MAP_5, "u8")
QZ_ASSET(QZ_GAME_CODE, "symbol_map_SYMBOL_MAP_6", SYMBOL_MAP_6, "u8")
QZ_ASSET(QZ_GAME_CODE, "symbol_map_SYMBOL_MAP_7", SYMBOL_MAP_7, "u8")
QZ_ASSET(QZ_GAME_CODE, "symbol_map_SYMBOL_MAP_8", SYMBOL_MAP_8, "u8")
QZ_ASSET(QZ_GAME_CODE, "symbol_map_SYMBOL_MAP_9", SYMBOL_MAP_9, "u8")
QZ_ASSET(QZ_GAME_CODE, "symbol_map_SYMBOL_MAP_10", SYMBOL_MAP_10, "u8")
QZ_ASSET(QZ_GAME_CODE, "symbol_map_SYMBOL_MAP_11", SYMBOL_MAP_11, "u8")
QZ_ASSET(QZ_GAME_CODE, "symbol_map_SYMBOL_MAP_12", SYMBOL_MAP_12, "u8")
QZ_ASSET(QZ_GAME_CODE, "symbol_map_SYMBOL_MAP_13", SYMBOL_MAP_13, "u8")

QZ_MACHDATA static const u8 *SYMBOL_MAP_TABLE[SYMBOL_MAP_COUNT] = {
    SYMBOL_MAP_0, SYMBOL_MAP_1, SYMBOL_MAP_2,  SYMBOL_MAP_3,  SYMBOL_MAP_4,  SYMBOL_MAP_5,  SYMBOL_MAP_6,
    SYMBOL_MAP_7, SYMBOL_MAP_8, SYMBOL_MAP_9, SYMBOL_MAP_10, SYMBOL_MAP_11, SYMBOL_MAP_12, SYMBOL_MAP_13,
};

static SymbolSave *Save(GameSystem *system) {
  return getAreaNPCData(GameData_GetSaveControl(GSYS_GetGameData(system)));
}
static const u8 *Bytes(const SymbolSave *save) { return (const u8 *)save; }
// The slot must be below SLOTS, as nothing is checked here. Slot 529 ends at byte 2119, right
// before the group byte at 2120.
static u32 Slot(const SymbolSave *save, u32 slot) {
  u32 v;
  memcpy(&v, Bytes(save) + slot * 4, 4);
  return v;
}

BOOL SymbolMap_GetMapLevels(GameSystem *system, u8 *deepest, u8 *group) {
  SymbolSave *save = Save(system);
  SymbolSave_Decrypt(save);
  *deepest = (u8)SymbolSaveField_GetDeepestArea(save);
  *group = (u8)SymbolSaveField_GetGroup(save);
  decryptNpcData(save);
  return TRUE;
}

// A damaged group or area has no map.
const u8 *SymbolMap_GetMap(GameSystem *system) {
  u8 deepest, group;
  SymbolMap_GetMapLevels(system, &deepest, &group);
  // The maps of one group lie next to each other in the table, ordered by deepest area, so
  // reordering the table changes which map a save gets.
  const u32 i = group * SYMBOL_MAP_LEVELS_PER_GROUP + deepest;
  return i < SYMBOL_MAP_COUNT ? SYMBOL_MAP_TABLE[i] : nullptr;
}

u32 SymbolMap_FindAreaPos(const u8 *grid, u32 number) {
  for (u32 p = 0; p < SYMBOL_MAP_CELLS; p++)
    if (grid[p] == number) return p;
  // A number that is not in the grid reads as cell 1, so callers can't tell it from a clearing
  // that really lies there.
  return 1;
}

// A step off the grid finds no clearing.
u32 SymbolMap_GetNextArea(const u8 *grid, u32 number, u32 direction) {
  // The position is signed so that a step up from the first row goes below zero and is caught by
  // the range test.
  const s32 p = (s32)SymbolMap_FindAreaPos(grid, number);
  s32 next;
  switch (direction) {
  case SYMBOL_DIR_UP: next = p - (s32)SYMBOL_MAP_COLUMNS; break;
  case SYMBOL_DIR_DOWN: next = p + (s32)SYMBOL_MAP_COLUMNS; break;
  case SYMBOL_DIR_LEFT: next = p - 1; break;
  case SYMBOL_DIR_RIGHT: next = p + 1; break;
  // An unknown direction stays in the same clearing.
  default: return number;
  }
  return next >= 0 && next < (s32)SYMBOL_MAP_CELLS ? grid[next] : 0;
}

u8 SymbolMap_GetAdjacentArea(GameSystem *system, u32 index, u32 direction) {
  const u8 *grid = SymbolMap_GetMap(system);
  if (!grid) return 4;
  // Back to an index from 0: clearing 6 returns 5, and no clearing, which is 0 in the grid,
  // returns 255.
  return (u8)(SymbolMap_GetNextArea(grid, index + 1, direction) - 1);
}

u32 SymbolMap_GetZone(GameSystem *system, u32 index) {
  const u8 *grid = SymbolMap_GetMap(system);
  if (!grid) return SYMBOL_ZONE_NO_MAP;
  return SymbolMap_GetAreaZone(grid, index + 1);
}

u32 SymbolMap_GetAreaZone(const u8 *grid, u32 number) {
  // Clearings 1 and 5 have a fixed zone wherever the grid puts them.
  if (number == 1) return 281;
  if (number == 5) return 280;
  const u32 p = SymbolMap_FindAreaPos(grid, number);
  // This also catches numbers missing from the grid, since the search reports cell 1 for them.
  if (p == 1) return 281;
  const u32 column = p % SYMBOL_MAP_COLUMNS;
  // The range tests come first so that no cell outside the grid is read. The last cell with a row
  // below it is 26, whose neighbour is 29.
  const bool above = p >= 3 && grid[p - 3] != 0;
  const bool below = p <= 26 && grid[p + 3] != 0;
  if (column == 1) return 285;
  // The zone tells which neighbours in the column are filled. With three columns, cell 8 lies in
  // column 2; if cell 5 is filled and cell 11 is empty, only above holds and the zone is 288.
  if (column == 2) return above && below ? 286 : above ? 288 : below ? 283 : 281;
  return above && below ? 284 : above ? 287 : below ? 282 : 281;
}

BOOL SymbolMap_IsTopArea(u32 index) { return index == SYMBOL_AREA_TOP; }
BOOL SymbolMap_IsEntranceArea(u32 index) { return index == SYMBOL_AREA_ENTRANCE; }
BOOL SymbolMap_IsUpperRowArea(u32 index) { return index >= 1 && index <= 3; }

u32 SymbolSaveField_GetGroup(const SymbolSave *save) { return Bytes(save)[GROUP_AT]; }
u32 SymbolSaveField_GetDeepestArea(const SymbolSave *save) { return Bytes(save)[DEEPEST_AT]; }

// Returns the area's first slot and sets number to the creatures found from there. The block must
// already be decrypted.
u32 SymbolSaveField_GetAreaVoskel(const SymbolSave *save, u32 *values, u32 count, u32 index, u32 *number) {
  u32 first, n;
  if (index == SYMBOL_AREA_TOP) {
    first = 0;
    n = 20;
  } else if (index <= 3) {
    // Areas 1 to 3 have ten slots each, so area 2 takes 30 to 39.
    first = 20 + (index - 1) * 10;
    n = 10;
  } else {
    // Later areas have twenty each: area 5 takes 70 to 89 and area 27 takes 510 to 529, the end of
    // the block. Beyond that the copy yields nothing.
    first = 50 + (index - 4) * 20;
    n = 20;
  }
  *number = SymbolSaveField_CopyVoskel(save, values, count, first, n);
  return first;
}

// Slots past the block are not read.
u32 SymbolSaveField_CopyVoskel(const SymbolSave *save, u32 *values, u32 count, u32 first, u32 n) {
  memset(values, 0, count * sizeof(u32));
  if (n > count) n = count;
  // Testing first on its own keeps SLOTS - first from wrapping below zero.
  if (first >= SLOTS) n = 0;
  else if (n > SLOTS - first) n = SLOTS - first;
  for (u32 i = 0; i < n; i++) values[i] = Slot(save, first + i);
  // Only the unbroken run from the start is counted. Species 5, 7, 0, 9 give 2, although the
  // fourth value is copied too.
  u32 living = 0;
  while (living < n && (values[living] & SPECIES_MASK) != 0) living++;
  return living;
}

SymbolVoskelList *SymbolMap_CreateVoskelList(HeapID heap, GameSystem *system, u32 *first) {
  const u32 area = GameData_GetTotuskyForestArea(GSYS_GetGameData(system));
  SymbolVoskelList *list = (SymbolVoskelList *)QJL_HeapAlloc(heap, sizeof(SymbolVoskelList), TRUE);
  SymbolSave *save = Save(system);
  SymbolSave_Decrypt(save);
  u32 count = 0;
  *first = SymbolSaveField_GetAreaVoskel(save, list->values, SYMBOL_LIST_VALUES, area, &count);
  // Packs the count into bits 0 to 5, deepest area 6 to 9, group 10 to 13, the mark 14 to 17 and
  // the area from 18. Count 20, deepest 3, group 1 and area 5 give 0x1504D4. This has to happen
  // before decryptNpcData, as it still reads the block.
  list->info = (count & 0x3F) | (SymbolSaveField_GetDeepestArea(save) & 0xF) << 6 |
               (SymbolSaveField_GetGroup(save) & 0xF) << 10 | (u32)LIST_MARK << 14 | (area & 0x3F) << 18;
  decryptNpcData(save);
  return list;
}

// Moves a creature to the partner kind of its slot: 0 and 2 swap, as do 1 and 3. All checks come
// before the first write, so a failed call changes nothing.
BOOL SymbolMap_ToggleKeepVoskel(SymbolSave *save, u32 slot) {
  static const u8 kPartner[KIND_COUNT] = {2, 3, 0, 1};
  if (slot >= SLOTS) return FALSE;
  const u32 kind = SymbolSave_GetKindOfSlot(slot);
  if (kind >= KIND_COUNT) return FALSE;
  const u32 target = kPartner[kind];
  const u32 free = SymbolSave_FindFreeSlot(save, target);
  if (free == NO_FREE_SLOT || free >= SLOTS) return FALSE;
  SymbolSave_Decrypt(save);
  memcpy((u8 *)save + free * 4, Bytes(save) + slot * 4, 4);
  if (target == 3) SymbolSave_UpdateDeepestArea(save, free);
  decryptNpcData(save);
  // The old slot is cleared only after the copy is made, so the creature is never missing from
  // both places.
  SymbolSave_RemoveSlot(save, slot);
  return TRUE;
}

} // namespace QZ_NS
