// The festival records block.
#include "m2/fest_records.h"

#include <cstring>

#include "m2/save_blocks.h"
#include "m2/services.h"

namespace QZ_NS {

// Keeps festival totals and one packed 32-bit word per mission in a save block. In each word bits
// 0 to 13 hold the count, 14 to 27 the best value, 28 to 30 the level and bit 31 the new mark.
// Reads go through Field, and the update functions store a value only if it is larger than the old
// one, so counts, bests and levels fall back only through FestRecords_Init.
enum : u32 {
  TOTAL_MAX = 9999,
  VALUE_LIMIT = 10000,
  VALUE_MASK = 0x3FFF,
  BEST_SHIFT = 14,
  LEVEL_SHIFT = 28,
  LEVEL_MASK = 7,
  LEVEL_LIMIT = 4,
  NEW_MARK = 1u << 31,
  PARTICIPANTS_MAX = 100,
  LEVEL_POINTS_LIMIT = 100,
};

u32 FestRecords_GetSize(void) { return sizeof(FestRecords); }

void FestRecords_Init(void *block) {
  FestRecords *r = (FestRecords *)block;
  std::memset(r, 0, sizeof *r);
  // Missions start out marked new, with count, best and level at 0.
  for (u32 &m : r->missions) m = NEW_MARK;
}

FestRecords *FestRecords_GetFromSave(SaveControl *control) {
  return (FestRecords *)SaveControl_GetBlockPtr(control, SAVE_BLOCK_FEST_RECORDS);
}

// Stops at 9999 without wrapping and returns the total after the step.
static u32 AddOne(u16 *total) {
  if (*total < TOTAL_MAX) ++*total;
  return *total;
}

u32 FestRecords_GetHosted(const FestRecords *block) { return block->hosted; }
u32 FestRecords_AddHosted(FestRecords *block) { return AddOne(&block->hosted); }
u32 FestRecords_GetJoined(const FestRecords *block) { return block->joined; }
u32 FestRecords_AddJoined(FestRecords *block) { return AddOne(&block->joined); }
u32 FestRecords_GetCompleted(const FestRecords *block) { return block->completed; }
u32 FestRecords_AddCompleted(FestRecords *block) { return AddOne(&block->completed); }
u32 FestRecords_GetTopScores(const FestRecords *block) { return block->topScores; }
u32 FestRecords_AddTopScore(FestRecords *block) { return AddOne(&block->topScores); }

u32 FestRecords_GetMostParticipants(const FestRecords *block) { return block->mostParticipants; }
void FestRecords_UpdateMostParticipants(FestRecords *block, u32 n) {
  // A number above 100 is ignored, not lowered to 100, so the cast to a byte loses nothing.
  if (n <= PARTICIPANTS_MAX && n > block->mostParticipants) block->mostParticipants = (u8)n;
}

// Mission ids are bytes: an id of 55 or more reads 0.
static u32 Field(const FestRecords *block, u32 id, u32 shift, u32 mask) {
  // Reads wrap the id to a byte, so 257 reads mission 1, while the writing functions test the
  // whole id and refuse 257.
  id &= 0xFF;
  return id < FEST_RECORD_MISSIONS ? block->missions[id] >> shift & mask : 0;
}

// Returns TRUE only when the record was raised; an equal value changes nothing. The largest
// accepted value, 9999, fits the 14 bits, so the shifted value cannot reach the next field.
static BOOL UpdateValue(FestRecords *block, u32 id, u32 value, u32 shift) {
  if (id >= FEST_RECORD_MISSIONS || value >= VALUE_LIMIT || value <= Field(block, id, shift, VALUE_MASK)) return FALSE;
  u32 &m = block->missions[id];
  m = (m & ~(VALUE_MASK << shift)) | value << shift;
  return TRUE;
}

u32 FestRecords_GetMissionCount(const FestRecords *block, u32 id) { return Field(block, id, 0, VALUE_MASK); }
BOOL FestRecords_UpdateMissionCount(FestRecords *block, u32 id, u32 value) { return UpdateValue(block, id, value, 0); }
u32 FestRecords_GetMissionBest(const FestRecords *block, u32 id) { return Field(block, id, BEST_SHIFT, VALUE_MASK); }
BOOL FestRecords_UpdateMissionBest(FestRecords *block, u32 id, u32 value) {
  return UpdateValue(block, id, value, BEST_SHIFT);
}

u32 FestRecords_GetMissionLevel(const FestRecords *block, u32 id) { return Field(block, id, LEVEL_SHIFT, LEVEL_MASK); }
void FestRecords_UpdateMissionLevel(FestRecords *block, u32 id, u32 level) {
  // Levels 1 to 3 can be stored, though the three bits have room for 7.
  if (id >= FEST_RECORD_MISSIONS || level >= LEVEL_LIMIT || level <= FestRecords_GetMissionLevel(block, id)) return;
  u32 &m = block->missions[id];
  m = (m & ~(LEVEL_MASK << LEVEL_SHIFT)) | level << LEVEL_SHIFT;
}

BOOL FestRecords_IsMissionNew(const FestRecords *block, u32 id) { return Field(block, id, 31, 1) != 0; }
void FestRecords_ClearMissionNew(FestRecords *block, u32 id) {
  if (id < FEST_RECORD_MISSIONS) block->missions[id] &= ~NEW_MARK;
}

u32 FestRecords_GetLevelPoints(const FestRecords *block, u32 side) { return side < 2 ? block->levelPoints[side] : 0; }
void FestRecords_SetLevelPoints(FestRecords *block, u32 side, u32 points) {
  // 99 is the highest value stored; larger ones leave the old points in place. Unlike the mission
  // records, these can also go down.
  if (side < 2 && points < LEVEL_POINTS_LIMIT) block->levelPoints[side] = (u8)points;
}

} // namespace QZ_NS
