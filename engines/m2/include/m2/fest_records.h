// The festival mission statistics (block 70): per mission two record
// values, a cleared level and a new mark, and the totals.
#pragma once
#include <cstddef>

#include "base/qz_types.h"

namespace QZ_NS {

struct SaveControl;

enum : u32 {
  SAVE_BLOCK_FEST_RECORDS = 70,
  FEST_RECORD_MISSIONS = 55,
};

struct FestRecords {
  // One word a mission, holding its two record values, level and new mark together. Change one
  // part through its own function, because storing a whole word would wipe the other three. Valid
  // ids are 0 to 54.
  u32 missions[FEST_RECORD_MISSIONS];
  u8 reserved[20];
  // Sixteen bits each, so none of these totals can go above 65535.
  u16 hosted, joined, completed, topScores;
  u8 levelPoints[2];
  // A single byte, although the update function takes a u32: 255 is the most it can hold.
  u8 mostParticipants;
  u8 reserved2;
};
// Guards the saved layout: 55 words are 220 bytes, the 20 reserved ones bring `hosted` to 240, and
// the totals and bytes after it end at 252. A field moved or widened would misread existing saves.
static_assert(sizeof(FestRecords) == 252 && offsetof(FestRecords, hosted) == 240, "the festival records");

FestRecords *FestRecords_GetFromSave(SaveControl *control);
u32 FestRecords_GetHosted(const FestRecords *block);
u32 FestRecords_AddHosted(FestRecords *block);
u32 FestRecords_GetJoined(const FestRecords *block);
u32 FestRecords_AddJoined(FestRecords *block);
u32 FestRecords_GetCompleted(const FestRecords *block);
u32 FestRecords_AddCompleted(FestRecords *block);
u32 FestRecords_GetTopScores(const FestRecords *block);
u32 FestRecords_AddTopScore(FestRecords *block);
u32 FestRecords_GetMostParticipants(const FestRecords *block);
void FestRecords_UpdateMostParticipants(FestRecords *block, u32 n);
u32 FestRecords_GetMissionCount(const FestRecords *block, u32 id);
BOOL FestRecords_UpdateMissionCount(FestRecords *block, u32 id, u32 value);
u32 FestRecords_GetMissionBest(const FestRecords *block, u32 id);
BOOL FestRecords_UpdateMissionBest(FestRecords *block, u32 id, u32 value);
u32 FestRecords_GetMissionLevel(const FestRecords *block, u32 id);
void FestRecords_UpdateMissionLevel(FestRecords *block, u32 id, u32 level);
BOOL FestRecords_IsMissionNew(const FestRecords *block, u32 id);
void FestRecords_ClearMissionNew(FestRecords *block, u32 id);
u32 FestRecords_GetLevelPoints(const FestRecords *block, u32 side);
// The side is 0 or 1, and the points are stored in one byte, so pass at most 255.
void FestRecords_SetLevelPoints(FestRecords *block, u32 side, u32 points);

} // namespace QZ_NS
