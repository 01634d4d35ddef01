// Block 33, the walking companion: the map it was last placed on, how it
// follows and whether the scripts have hidden it.
#pragma once
#include "base/qz_types.h"

namespace QZ_NS {

struct SaveData;

enum : u32 { FOLLOW_VREN_SIZE = 8 };

struct FollowVrenSave {
  u32 mapId;
  u8 bits;  // 0-1 the follow mode, 2 inhibited
  u8 zero[3];
};
static_assert(sizeof(FollowVrenSave) == FOLLOW_VREN_SIZE);

FollowVrenSave *Save_FollowVren_Get(SaveData *save);
void Save_FollowVren_SetMapID(FollowVrenSave *block, u32 mapId);
u32 Save_FollowVren_GetMapID(const FollowVrenSave *block);
void Save_FollowVren_SetUnused2bitField(FollowVrenSave *block, u32 mode);
void Save_FollowVren_SetInhibitFlagState(FollowVrenSave *block, u32 flag);
s32 Save_FollowVren_GetInhibitFlagState(const FollowVrenSave *block);

} // namespace QZ_NS
