// The fruit trees on the field (regrown daily, picked by the player), the
// bug contest's record as the field keeps it, and the start of the stage
// gym's puzzle.
#pragma once
#include "base/qz_types.h"

namespace QZ_NS {

struct FieldSystem;
struct MapObject;
struct TaskManager;

enum : u32 { SKABRUBEL_TREE_SPRITE_FIRST = 263, SKABRUBEL_TREE_SPRITE_LAST = 269 };

void FieldSystem_RegrowSkabrubelTrees(FieldSystem *fs);
u32 FieldSystem_SkabrubelTree_GetState(FieldSystem *fs, MapObject *object);
BOOL FieldSystem_SkabrubelTreeObjectHasFruit(FieldSystem *fs, MapObject *object);
BOOL FieldSystem_SkabrubelTree_Pick(FieldSystem *fs, MapObject *object);
u32 FieldSystem_SkabrubelTree_TryGetSkabrubel(FieldSystem *fs, MapObject *object);
u32 FieldSystem_SkabrubelTree_GetSkabrubel(FieldSystem *fs, MapObject *object);

void *FieldSystem_BugContest_Get(FieldSystem *fs);
// The dynamic warp to the contest's judging place, and the map change there.
void BugContest_WarpToJudging(TaskManager *task, FieldSystem *fs);

void FieldSystem_InitPogumarnStageGymmick(FieldSystem *fs);

// A mass outbreak drawn from a random value: its map, and its species by
// the row's kind (0 land, 1 water, 2 fishing; another kind leaves it).
struct SwarmMapRow {
  u16 map;
  u16 kind;
};
enum : u32 { SWARM_ROWS = 20 };
extern SwarmMapRow sSwarmMapLUT[SWARM_ROWS];
void GetSwarmInfoFromRand(u32 value, u16 *map, u16 *species);

} // namespace QZ_NS
