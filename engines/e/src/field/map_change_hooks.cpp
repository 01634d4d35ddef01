// The hooks the map change and warp tasks call. A visit that keeps the field
// state (map change mode 1) leaves a warp's resets out.
#include "e/map_change_hooks.h"

#include <cstring>

#include "e/field_system.h"
#include "e/heap.h"
#include "e/map_events.h"
#include "e/map_header.h"
#include "e/roamer_moves.h"
#include "e/roamers.h"
#include "e/services.h"
#include "e/vars_flags.h"

namespace QZ_NS {

namespace {
enum : u32 { MAP_CHANGE_KEEP_STATE = 1, AVATAR_WALKING = 0, AVATAR_CYCLING = 1, AVATAR_SURFING = 2 };

VarsFlags *Flags(FieldSystem *fs) { return Save_VarsFlags_Get(fs->saveData); }
RoamerSave *Roamers(FieldSystem *fs) { return Save_Roamers_Get(fs->saveData); }
u32 NewMap(FieldSystem *fs) { return (u32)fs->location->mapId; }

// What both kinds of change end for the map left behind.
void LeaveMap(FieldSystem *fs) {
  StrengthFlagAction(Flags(fs), FLAG_ACTION_CLEAR);
  FlypointFlagAction(fs, NewMap(fs));
  RoamerSave_SetFlute(Roamers(fs), 0);
  fs->stepsSinceLastBattle = 0;
  fs->turnCounter = 0;
}
} // namespace

void FieldSystem_SetMapChangeMode(FieldSystem *fs, u8 mode) { fs->mapChangeMode = mode; }

void FieldSystem_OnMapConnection(FieldSystem *fs) {
  LeaveMap(fs);
  if (Save_VarsFlags_CheckSafariSysFlag(Flags(fs))) return;
  UpdatePlayerLocationHistoryIfAnyRoamersActive(Roamers(fs), NewMap(fs));
  Save_UpdateRoamersLocation(Roamers(fs));
}

void FieldSystem_OnMapWarp(FieldSystem *fs) {
  if (fs->mapChangeMode == MAP_CHANGE_KEEP_STATE) return;
  VarsFlags *flags = Flags(fs);
  const u32 map = NewMap(fs);
  ClearFlag972(flags);
  LeaveMap(fs);
  UpdatePlayerLocationHistoryIfAnyRoamersActive(Roamers(fs), map);
  if (!MapHeader_IsCave(map)) {
    SysFlagFlashClear(flags);
    SysFlagDefogClear(flags);
  }
  PlayerSaveData *player = LocalFieldData_GetPlayer(Save_LocalFieldData_Get(fs->saveData));
  if ((player->state == AVATAR_CYCLING && !MapHeader_IsBikeAllowed(map)) || player->state == AVATAR_SURFING)
    player->state = AVATAR_WALKING;
}

void FieldSystem_EndSafariAndScatterRoamers(FieldSystem *fs) {
  Save_VarsFlags_ClearSafariSysFlag(Flags(fs));
  Save_RandomizeRoamersLocation(Roamers(fs));
}

void FieldSystem_EndSafariAndScatterRoamersOnExit(FieldSystem *fs) { FieldSystem_EndSafariAndScatterRoamers(fs); }

void FieldSystem_EndSafari(FieldSystem *fs) { Save_VarsFlags_ClearSafariSysFlag(Flags(fs)); }

void FieldSystem_ScatterRoamers(FieldSystem *fs) { Save_RandomizeRoamersLocation(Roamers(fs)); }

void FieldSystem_ClearFollowingTrainer(FieldSystem *fs) {
  VarsFlags *flags = Flags(fs);
  Save_VarsFlags_ClearHaveFollowerFlag(flags);
  Save_VarsFlags_SetFollowerTrainerNum(flags, 0);
}

void *BattleSetup_NewExtraRecord(u32 heapId) {
  void *record = Heap_Alloc(heapId, BATTLE_SETUP_EXTRA_SIZE);
  if (record) std::memset(record, 0, BATTLE_SETUP_EXTRA_SIZE);
  return record;
}

void BattleSetup_FreeExtraRecord(void *record) { Heap_Free(record); }

} // namespace QZ_NS
