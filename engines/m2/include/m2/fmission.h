// The festival mission application: its result and rewards, the log reader
// of its ticker, its screens and the process itself.
#pragma once
#include <cstddef>

#include "base/qz_types.h"
#include "m2/heap.h"
#include "m2/link_festival.h"
#include "m2/proc.h"
#include "m2/strbuf.h"

namespace QZ_NS {

struct FestRecords;
struct MedalBox;

enum : u32 {
  FMISSION_LOG_SHOWN = 3,
  FMISSION_BONUS_ROWS = 5,
  FMISSION_BONUS_MAX = 99,
  FMISSION_LEVEL_POINTS_MAX = 1000,
  FMISSION_LEVEL_GAIN_MAX = 10,
  FEST_STATE_RESULT_TAKEN = 4,
};

enum : u8 {
  FMISSION_RESULT_NEW_RECORD = 1,
  FMISSION_RESULT_NEW_BEST = 2,
};

struct FestMissionResult {
  u8 success;
  u8 hostEdition;
  u8 levelsGained;
  u8 records;
  u32 total;
  u16 secondsLeft;
  u16 rewardItem;
  u16 rewardCount;
  u16 bonusCount;
  u16 extraItem;
  u16 extraCount;
};
static_assert(sizeof(FestMissionResult) == 20 && offsetof(FestMissionResult, extraCount) == 18, "the result");

struct FMissionBonusRate {
  s32 threshold;
  s32 rate;  // 20.12
};

struct FMissionLogShown {
  QJL_StrBuf *name;
  u16 score;
  u16 id;
};

struct FMissionLogFApp {
  u32 count;
  FMissionLogShown entries[FMISSION_LOG_SHOWN];
};

FMissionLogFApp *FMissionLogFApp_Create(HeapID heap);
void FMissionLogFApp_Free(FMissionLogFApp *reader);
BOOL FMissionLogFApp_Read(const FestMissionLog *log, FMissionLogFApp *reader);
void FMissionLogFApp_EndMission(LinkFestival *work, FestMissionResult *result);
void FMissionLogFApp_GiveMedals(LinkFestival *work, const FestMissionResult *result, MedalBox *box,
                                FestRecords *records);

} // namespace QZ_NS
