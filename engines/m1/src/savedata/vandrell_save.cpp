// The shared forest's part of block 53 from byte 16 on; the probability
// table before it belongs to the forest's levels.
#include "m1/vandrell_save.h"

#include <cstring>

#include "base/machine_mem.h"

#include "m1/font.h"
#include "m1/play_time.h"

namespace QZ_NS {

enum : u32 {
  HISTORY_AT = 16,
  ENTRY_USED_AT = 16,
  ENTRY_KIND_AT = 18,
  MISSION_AT = 416,
  FLAGS_AT = 417,
  COUNT_AT = 420,
  TOTAL_AT = 424,
  FLAG_MISSION_FIRST = 33,
  FLAG_MISSION_LAST = 38,
};

// Seconds of play when the player came into the forest; not saved.
QZ_MACHBSS static u64 sVandrellStart;

static u8 *At(void *block, u32 offset) { return (u8 *)block + offset; }
static const u8 *At(const void *block, u32 offset) { return (const u8 *)block + offset; }
static u8 *Entry(void *block, u32 i) { return At(block, HISTORY_AT + VANDRELL_ENTRY_SIZE * i); }

// A name must end within its eight characters and a kind be one of the 18.
static BOOL EntryIsSound(const u8 *entry) {
  if (entry[ENTRY_KIND_AT] >= VANDRELL_KINDS) return FALSE;
  for (u32 c = 0; c < VANDRELL_NAME_CHARS; c++)
    if ((u16)(entry[2 * c] | entry[2 * c + 1] << 8) == CHAR_EOM) return TRUE;
  return FALSE;
}
static BOOL EntryIsUsed(const u8 *entry) { return (entry[ENTRY_USED_AT] | entry[ENTRY_USED_AT + 1]) != 0; }

void VandrellSave_AddHistory(void *block, const u8 *entry) {
  if (!EntryIsSound(entry)) return;
  for (u32 i = 0; i < VANDRELL_HISTORY; i++)
    if (!EntryIsUsed(Entry(block, i))) {
      std::memmove(Entry(block, i), entry, VANDRELL_ENTRY_SIZE);
      return;
    }
  std::memmove(Entry(block, 0), Entry(block, 1), VANDRELL_ENTRY_SIZE * (VANDRELL_HISTORY - 1));
  std::memmove(Entry(block, VANDRELL_HISTORY - 1), entry, VANDRELL_ENTRY_SIZE);
}
const u8 *VandrellSave_GetHistory(const void *block, u32 index) {
  return index < VANDRELL_HISTORY ? At(block, HISTORY_AT + VANDRELL_ENTRY_SIZE * index) : nullptr;
}

void VandrellSave_SetMission(void *block, u32 id) { *At(block, MISSION_AT) = (u8)id; }
u32 VandrellSave_GetMission(const void *block) { return *At(block, MISSION_AT); }
void VandrellSave_SetMissionClearFlag(void *block, u32 mission) {
  if (mission >= FLAG_MISSION_FIRST && mission <= FLAG_MISSION_LAST)
    *At(block, FLAGS_AT) |= (u8)(1u << (mission - FLAG_MISSION_FIRST));
}
void VandrellSave_GetMissionFlags(const void *block, u8 *out) { std::memcpy(out, At(block, FLAGS_AT), 2); }

u32 VandrellSave_GetCount(const void *block) {
  u32 count;
  std::memcpy(&count, At(block, COUNT_AT), 4);
  return count;
}
u32 VandrellSave_IncCount(void *block) {
  u32 count = VandrellSave_GetCount(block);
  if (count < VANDRELL_COUNT_MAX) count++;
  std::memcpy(At(block, COUNT_AT), &count, 4);
  return count;
}

u64 VandrellSave_GetTotalTime(const void *block) {
  u64 total;
  std::memcpy(&total, At(block, TOTAL_AT), 8);
  return total;
}
u64 VandrellSave_TrackTime(void *block, const PlayTime *time, u32 mode) {
  const u64 t = (u64)PlayTime_GetHours(time) * 3600 + PlayTime_GetMinutes(time) * 60u + PlayTime_GetSeconds(time);
  // A start stamp later than now (a clock set back) counts as no time spent.
  const u64 spent = t >= sVandrellStart ? t - sVandrellStart : 0;
  u64 total = VandrellSave_GetTotalTime(block);
  switch (mode) {
    case VANDRELL_TIME_START: sVandrellStart = t; break;
    case VANDRELL_TIME_ADD:
      total += spent;
      std::memcpy(At(block, TOTAL_AT), &total, 8);
      break;
    case VANDRELL_TIME_PEEK: return spent + total;
    default: break;
  }
  return total;
}

}  // namespace QZ_NS
