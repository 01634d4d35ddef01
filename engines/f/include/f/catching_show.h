// The transfer park's game: the six creatures migrated from an older game
// met again on the park's grass and water, each caught once, scored by
// points, time and the variety of types caught.
#pragma once
#include "base/qz_types.h"

namespace QZ_NS {

struct FieldBattleDTO;
struct FieldSystem;

enum : u32 { CATCHING_SHOW_CREATURES = 6, CATCHING_SHOW_PARK_ARCHIVE = 131 };

void CatchingShow_Start(FieldSystem *fieldSystem);
void CatchingShow_End(FieldSystem *fieldSystem);
// One step on the tile; TRUE when an encounter starts there.
BOOL CatchingShow_CheckWildEncounter(FieldSystem *fieldSystem, s32 x, s32 z);
// The park battle's record for the creature met, on heap 11.
FieldBattleDTO *CatchingShow_GetBattleDataTransfer(FieldSystem *fieldSystem);
void FieldSystem_UpdateCatchingShowResult(FieldSystem *fieldSystem, FieldBattleDTO *dto);
u32 FieldSystem_GetParkBallCount(FieldSystem *fieldSystem);
u32 CatchingShow_CalcCatchingPoints(FieldSystem *fieldSystem);
u32 CatchingShow_GetTimePoints(FieldSystem *fieldSystem);
u32 CatchingShow_GetTypePoints(FieldSystem *fieldSystem);

}  // namespace QZ_NS
