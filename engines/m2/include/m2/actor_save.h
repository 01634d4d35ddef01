// The field actor save block, and two small field mappings beside it:
// object codes to model record indexes, grid to rail directions.
#pragma once
#include "base/qz_types.h"

namespace QZ_NS {

struct FldActSys;

enum : u32 {
  SAVE_BLOCK_ACTORS = 41,
  ACTOR_SAVE_RECORDS = 64,
  ACTOR_SAVE_RECORD_SIZE = 80,
};

u32 ActorSave_GetBlockSize(void);
void ActorSave_Init(void *block);
void ActorSave_Save(void *block, FldActSys *actors);
void ActorSave_Load(void *block, FldActSys *actors);
u32 GetIndexOfObjID(u32 objCode);
u32 ConvDirToRailDir(u32 direction);

} // namespace QZ_NS
