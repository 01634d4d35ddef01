// What a map change resets or moves on: the temporary flags, the roamers,
// flash and defog, the bicycle where it is not allowed; the safari game's
// end; the companion trainer; the battle setup's extra record.
#pragma once
#include "base/qz_types.h"

namespace QZ_NS {

struct FieldSystem;

enum : u32 { BATTLE_SETUP_EXTRA_SIZE = 36 };

// 1: the next map change keeps the field state (a visit); 0 normal.
void FieldSystem_SetMapChangeMode(FieldSystem *fs, u8 mode);
void FieldSystem_OnMapConnection(FieldSystem *fs);
void FieldSystem_OnMapWarp(FieldSystem *fs);
void FieldSystem_EndSafariAndScatterRoamers(FieldSystem *fs);
void FieldSystem_EndSafariAndScatterRoamersOnExit(FieldSystem *fs);
void FieldSystem_EndSafari(FieldSystem *fs);
void FieldSystem_ScatterRoamers(FieldSystem *fs);
void FieldSystem_ClearFollowingTrainer(FieldSystem *fs);
void *BattleSetup_NewExtraRecord(u32 heapId);
void BattleSetup_FreeExtraRecord(void *record);

} // namespace QZ_NS
