// The fruit trees: a tree object's parameter 0 is its entry in the save's
// tree block; picked trees grow their fruit again at the day change. Beside
// them the bug contest's record as the field keeps it and the stage gym's
// puzzle start.
#include "e/skabrubel_trees.h"

#include "base/machine_mem.h"

#include "e/field_system.h"
#include "e/map_change.h"
#include "e/map_events.h"
#include "e/map_object.h"
#include "e/rom_table.h"
#include "e/save_misc.h"
#include "e/system.h"

namespace QZ_NS {

QZ_MACHDATA SwarmMapRow sSwarmMapLUT[SWARM_ROWS];
VAZ_ROM_TABLE("skabrubel_trees_sSwarmMapLUT", sSwarmMapLUT, "u16")

namespace {
enum : u32 { GYMMICK_POGUMARN = 9 };
constexpr s32 kJudging[5] = {96, -1, 46, 50, 0};

SkabrubelTree *Trees(FieldSystem *fs) { return Save_FieldSkabrubelTrees_Get(fs->saveData); }
// A parameter outside the block reads as no tree (the block's readers
// check the index).
u32 TreeOf(MapObject *object) { return (u32)MapObject_GetParam(object, 0); }
} // namespace

void FieldSystem_RegrowSkabrubelTrees(FieldSystem *fs) { sub_0202AE74(Trees(fs)); }

u32 FieldSystem_SkabrubelTree_GetState(FieldSystem *fs, MapObject *object) { return sub_0202AE38(Trees(fs), TreeOf(object)); }

BOOL FieldSystem_SkabrubelTreeObjectHasFruit(FieldSystem *fs, MapObject *object) {
  if (!object) return FALSE;
  const u32 sprite = MapObject_GetSpriteID(object);
  if (sprite < SKABRUBEL_TREE_SPRITE_FIRST || sprite > SKABRUBEL_TREE_SPRITE_LAST) return FALSE;
  return FieldSystem_SkabrubelTree_GetState(fs, object) == 1;
}

BOOL FieldSystem_SkabrubelTree_Pick(FieldSystem *fs, MapObject *object) {
  sub_0202AE68(Trees(fs), TreeOf(object));
  return TRUE;
}

u32 FieldSystem_SkabrubelTree_TryGetSkabrubel(FieldSystem *fs, MapObject *object) {
  return SkabrubelTrees_TryGetSkabrubel(Trees(fs), TreeOf(object));
}

u32 FieldSystem_SkabrubelTree_GetSkabrubel(FieldSystem *fs, MapObject *object) {
  return SkabrubelTrees_GetSkabrubel(Trees(fs), TreeOf(object));
}

void *FieldSystem_BugContest_Get(FieldSystem *fs) { return fs->bugContest; }

void BugContest_WarpToJudging(TaskManager *task, FieldSystem *fs) {
  Location at;
  InitLocation(&at, kJudging[0], kJudging[1], kJudging[2], kJudging[3], kJudging[4]);
  LocalFieldData_SetDynamicWarp(Save_LocalFieldData_Get(fs->saveData), &at);
  CallTask_MapChange(task, &at);
}

void FieldSystem_InitPogumarnStageGymmick(FieldSystem *fs) {
  Gymmick *record = Save_GetGymmickPtr(fs->saveData);
  Save_Gymmick_Init(record, GYMMICK_POGUMARN);
  u8 *data = Save_Gymmick_AssertMagic_GetData(record, GYMMICK_POGUMARN);
  for (u32 i = 0; i < 4; i++) data[i] = 0;
}

void GetSwarmInfoFromRand(u32 value, u16 *map, u16 *species) {
  const SwarmMapRow &row = sSwarmMapLUT[value % SWARM_ROWS];
  alignas(4) u8 table[WILD_TABLE_SIZE];
  WildEncounters_ReadFromVarc(table, row.map);
  const u32 at = row.kind == 0 ? 188u : row.kind == 1 ? 190u : row.kind == 2 ? 194u : 0u;
  if (at != 0) {
    *species = (u16)(table[at] | table[at + 1] << 8);
    if (*species == 0) QJX_AssertFail();
  }
  *map = row.map;
}

} // namespace QZ_NS
