// The migration park's catching show: the six migrated creatures roam the
// park's quarters; a step now and then meets one of the player's quarter,
// fought with park balls; at the end three scores.
#pragma once
#include "base/qz_types.h"

namespace QZ_NS {

struct BattleSetup;
struct FieldSystem;

enum : u32 { CATCHING_SHOW_ENTRIES = 6 };

struct CatchingShowEntry {
  u16 species;
  u8 area;
  u8 rate;
  u16 points;
  u8 type1;
  u8 type2;
};

struct CatchingShow {
  CatchingShowEntry entries[CATCHING_SHOW_ENTRIES];
  u8 caughtOrder[CATCHING_SHOW_ENTRIES];
  u32 stepCountdown;
  s32 current;
  s64 startTime;
  u32 timePoints;
};

void CatchingShow_Start(FieldSystem *fs);
void CatchingShow_ClearState(FieldSystem *fs);
void CatchingShow_End(FieldSystem *fs);
u32 CatchingShow_CheckWildEncounter(FieldSystem *fs, s32 x, s32 z);
BattleSetup *CatchingShow_GetBattleDataTransfer(FieldSystem *fs);
void FieldSystem_UpdateCatchingShowResult(FieldSystem *fs, BattleSetup *setup);
u32 FieldSystem_GetParkBallCount(FieldSystem *fs);
u32 CatchingShow_CalcCatchingPoints(FieldSystem *fs);
u32 CatchingShow_GetTimePoints(FieldSystem *fs);
u32 CatchingShow_GetTypePoints(FieldSystem *fs);
// The show's record, for the cases that look at it.
CatchingShow *CatchingShow_Get(void);

} // namespace QZ_NS
