// What a map change resets or moves on: the temporary flags, the roamers,
// flash and defog, the bicycle where it is not allowed; the safari game's
// end; the companion trainer; the battle setup's extra record.
#pragma once
#include "base/qz_types.h"

namespace QZ_NS {

struct FieldSystem;
struct TaskManager;
struct Vren;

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

// The departure when a creature flies the player to a town: the take-off,
// then the fly warp to the destination's spawn. x and z are town-map pixels.
enum : u32 { FLY_TAKEOFF_STEPS = 4 };
void *FieldSystem_CreateFlyTaskEnv(u32 heapId, FieldSystem *fs, Vren *creature, u16 slot, u16 destination, u16 x, u16 z);
BOOL Task_FlyDeparture(TaskManager *task);

} // namespace QZ_NS
