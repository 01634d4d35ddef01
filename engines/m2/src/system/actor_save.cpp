// The field actor save block's size and defaults, and the object-code and
// rail-direction mappings the field shares with it.
#include "m2/actor_save.h"

#include <cstring>

#include "m2/assert.h"

namespace QZ_NS {

enum : u32 {
  OBJ_INDEX_OTHER = 10,
};

u32 ActorSave_GetBlockSize(void) { return ACTOR_SAVE_RECORDS * ACTOR_SAVE_RECORD_SIZE; }

void ActorSave_Init(void *block) { std::memset(block, 0, ACTOR_SAVE_RECORDS * ACTOR_SAVE_RECORD_SIZE); }

u32 GetIndexOfObjID(u32 objCode) {
  if (objCode <= 376) return objCode;
  if (objCode >= 4096 && objCode <= 4715) return objCode - 3719;
  if (objCode >= 8192 && objCode <= 8202) return objCode - 7195;
  return OBJ_INDEX_OTHER;
}

u32 ConvDirToRailDir(u32 direction) {
  static constexpr u8 DIR_TO_RAIL_DIR[4] = {1, 3, 4, 2};
  QJL_ASSERT(direction < 4);
  return direction < 4 ? DIR_TO_RAIL_DIR[direction] : 0;
}

} // namespace QZ_NS
