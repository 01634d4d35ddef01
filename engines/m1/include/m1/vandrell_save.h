// Block 53 past its probability table: the shared forest's players met,
// missions, counter and time spent.
#pragma once
#include "base/qz_types.h"

namespace QZ_NS {

struct PlayTime;

enum : u32 {
  VANDRELL_HISTORY = 20,
  VANDRELL_ENTRY_SIZE = 20,
  VANDRELL_NAME_CHARS = 8,
  VANDRELL_KINDS = 18,
  VANDRELL_COUNT_MAX = 99999,
  VANDRELL_MISSION_NONE = 48,
};

enum VandrellTimeMode : u32 { VANDRELL_TIME_START = 0, VANDRELL_TIME_ADD = 1, VANDRELL_TIME_PEEK = 2 };

void VandrellSave_AddHistory(void *block, const u8 *entry);
const u8 *VandrellSave_GetHistory(const void *block, u32 index);
void VandrellSave_SetMission(void *block, u32 id);
u32 VandrellSave_GetMission(const void *block);
void VandrellSave_SetMissionClearFlag(void *block, u32 mission);
void VandrellSave_GetMissionFlags(const void *block, u8 *out);
u32 VandrellSave_GetCount(const void *block);
u32 VandrellSave_IncCount(void *block);
u64 VandrellSave_GetTotalTime(const void *block);
u64 VandrellSave_TrackTime(void *block, const PlayTime *time, u32 mode);

}  // namespace QZ_NS
