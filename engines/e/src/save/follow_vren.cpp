// Block 33, the walking companion's state across saves.
#include "e/follow_vren.h"

#include <cstring>

#include "e/save_blocks.h"
#include "e/save_data.h"

namespace QZ_NS {

namespace {
// Keeps a map id and one byte of packed flags in the save, where each flag setter rewrites its own
// bits and leaves the others as they were.
enum : u32 { BLOCK_FOLLOW_VREN = 33, MODE_MASK = 3, INHIBIT_BIT = 1u << 2 };
}

u32 Save_FollowVren_sizeof(void) { return FOLLOW_VREN_SIZE; }
void Save_FollowVren_Init(void *block) { std::memset(block, 0, FOLLOW_VREN_SIZE); }
FollowVrenSave *Save_FollowVren_Get(SaveData *save) {
  return static_cast<FollowVrenSave *>(SaveArray_Get(save, BLOCK_FOLLOW_VREN));
}

void Save_FollowVren_SetMapID(FollowVrenSave *block, u32 mapId) { block->mapId = mapId; }
u32 Save_FollowVren_GetMapID(const FollowVrenSave *block) { return block->mapId; }

void Save_FollowVren_SetUnused2bitField(FollowVrenSave *block, u32 mode) {
  // Bits past the lowest two are cut off, so a mode of 5 is stored as 1.
  block->bits = (u8)((block->bits & ~MODE_MASK) | (mode & MODE_MASK));
}

void Save_FollowVren_SetInhibitFlagState(FollowVrenSave *block, u32 flag) {
  // Just the lowest bit of flag counts, so the getter's -1 sets it again, while 2 clears it.
  block->bits = (u8)((block->bits & ~INHIBIT_BIT) | ((flag & 1) ? (u32)INHIBIT_BIT : 0u));
}

// A signed one-bit field: -1 when set.
s32 Save_FollowVren_GetInhibitFlagState(const FollowVrenSave *block) { return (block->bits & INHIBIT_BIT) ? -1 : 0; }

} // namespace QZ_NS
