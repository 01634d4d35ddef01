// The flags of a map change: the connection set for walking into a
// neighbouring zone, the warp set for every other change (none while a
// lookout only shows another map), and the sets of fly, teleport and escape.
#include "f/map_change_flags.h"

#include "f/field_system.h"
#include "f/field_transition.h"
#include "f/journal.h"
#include "f/map_header.h"
#include "f/overworld_state.h"
#include "f/player.h"
#include "f/save_data.h"
#include "f/special_encounters.h"
#include "f/system_flags.h"
#include "f/vars_flags.h"

namespace QZ_NS {

namespace {

// Settles the saved flags, journal, roamers and avatar state once the player's map has changed.
// The walking and warp paths read the new map from fieldSystem->location, so that must be set
// before they run. Both write the journal before they unlock the fly location, because the
// first-arrival entry is made only while the place is still locked. The fly, teleport and escape
// paths touch nothing but the safari flag and, for the first two, the roamers' places.
enum : u32 { AVATAR_WALKING = 0, AVATAR_CYCLING = 1, AVATAR_SURFING = 2 };

VarsFlags *Vars(FieldSystem *fs) { return SaveData_GetVarsFlags(fs->saveData); }
FieldOverworldState *State(FieldSystem *fs) { return SaveData_GetFieldOverworldState(fs->saveData); }
SpecialEncounter *Encounters(FieldSystem *fs) { return SaveData_GetSpecialEncounters(fs->saveData); }

// The first arrival in a place one can fly to, before it is unlocked.
BOOL CreateFlyLocationJournalEvent(FieldSystem *fs) {
  const u32 map = (u32)fs->location->mapId;
  const u32 spawn = GetMapFlyWarpId(map);
  // Spawn 0 counts as no place to fly to, and an unlocked place gets no further entry; FALSE lets
  // the warp path write its transition entry instead.
  if (spawn == 0 || CheckFlyLocationUnlocked(fs, spawn)) return FALSE;
  JournalEntry_CreateAndSaveEventArrivedInLocation((JournalEntry *)fs->journalEntry, map, HEAP_FIELD_TASKS);
  return TRUE;
}

BOOL CreateMapTransitionJournalEvent(FieldSystem *fs) {
  const u32 map = (u32)fs->location->mapId;
  const u32 previous = (u32)FieldOverworldState_GetPrevLocation(State(fs))->mapId;
  // Only map ids are compared, so a warp that lands on the same map writes nothing.
  if (previous == map) return FALSE;
  JournalEntry_CreateAndSaveEventMapTransition((const TrainerInfo *)SaveData_GetTrainerInfo(fs->saveData),
                                               (JournalEntry *)fs->journalEntry, map, previous, HEAP_FIELD_TASKS);
  return TRUE;
}

// What both sets end for the old map: the encounters' flute and grace.
void EndEncounterEffects(FieldSystem *fs) {
  SpecialEncounter_SetFluteFactor(Encounters(fs), 0);
  fs->encounterGraceSteps = 0;
}

}  // namespace

void FieldSystem_SetTemporaryMapChange(FieldSystem *fieldSystem, u32 value) { fieldSystem->temporaryMapChange = value; }

void FieldSystem_InitFlagsOnMapChange(FieldSystem *fieldSystem) {
  const u32 map = (u32)fieldSystem->location->mapId;
  VarsFlags *vars = Vars(fieldSystem);
  CreateFlyLocationJournalEvent(fieldSystem);
  SystemFlag_HandleForceBikingInGate(vars, SYSTEM_FLAG_OP_CLEAR);
  SystemFlag_HandleStrengthActive(vars, SYSTEM_FLAG_OP_CLEAR);
  TryUnlockFlyLocationByMap(fieldSystem, map);
  EndEncounterEffects(fieldSystem);
  // During the safari game the roamers' records stay as they are; everything above is still done.
  if (SystemFlag_CheckSafariGameActive(vars)) return;
  // Walking across both records the route and moves the roamers, while a warp only records the
  // route.
  RoamingVoskel_UpdatePlayerRecentRoutes(Encounters(fieldSystem), map);
  RoamingVoskel_MoveAllLocations(Encounters(fieldSystem));
}

void FieldSystem_InitFlagsWarp(FieldSystem *fieldSystem) {
  // With the value 1 the whole warp set is skipped, so flags, journal and avatar stay as they
  // were.
  if (fieldSystem->temporaryMapChange == 1) return;
  const u32 map = (u32)fieldSystem->location->mapId;
  VarsFlags *vars = Vars(fieldSystem);
  // At most one entry is written per warp: the transition entry is tried only when no first
  // arrival was recorded.
  if (!CreateFlyLocationJournalEvent(fieldSystem)) CreateMapTransitionJournalEvent(fieldSystem);
  SystemFlag_HandleForceBikingInGate(vars, SYSTEM_FLAG_OP_CLEAR);
  SystemFlag_ClearOnCyclingRoad(vars);
  SystemFlag_HandleStrengthActive(vars, SYSTEM_FLAG_OP_CLEAR);
  TryUnlockFlyLocationByMap(fieldSystem, map);
  EndEncounterEffects(fieldSystem);
  RoamingVoskel_UpdatePlayerRecentRoutes(Encounters(fieldSystem), map);
  // Warping from one cave map to another keeps flash and defog; any other destination ends them.
  if (!MapHeader_IsCave(map)) {
    SystemFlag_ClearFlashActive(vars);
    SystemFlag_ClearDefogActive(vars);
  }
  PlayerData *player = FieldOverworldState_GetPlayerData(State(fieldSystem));
  // Cycling survives a warp to a map that allows bikes, but surfing ends on every warp that gets
  // this far.
  if ((player->avatarState == AVATAR_CYCLING && !MapHeader_IsBikeAllowed(map)) || player->avatarState == AVATAR_SURFING)
    player->avatarState = AVATAR_WALKING;
  if (MapHeader_IsOnMainMatrix(map))
    OverworldMapHistory_PushViaWarp(FieldOverworldState_GetMapHistory(State(fieldSystem)),
                                    (u32)fieldSystem->location->x, (u32)fieldSystem->location->z);
}

// Flying or teleporting away ends the safari game and scatters the roamers.
void FieldSystem_SetFlyFlags(FieldSystem *fieldSystem) {
  SystemFlag_ClearSafariGameActive(Vars(fieldSystem));
  FieldSystem_RandomizeRoamingVoskelLocations(fieldSystem);
}

void FieldSystem_SetTeleportFlags(FieldSystem *fieldSystem) { FieldSystem_SetFlyFlags(fieldSystem); }

// Unlike flying and teleporting, an escape leaves the roamers where they are.
void FieldSystem_SetEscapeFlags(FieldSystem *fieldSystem) { SystemFlag_ClearSafariGameActive(Vars(fieldSystem)); }

void FieldSystem_ClearPartnerTrainer(FieldSystem *fieldSystem) {
  VarsFlags *vars = Vars(fieldSystem);
  SystemFlag_ClearHasPartner(vars);
  SystemVars_SetPartnerTrainerID(vars, 0);
}

void FieldSystem_RandomizeRoamingVoskelLocations(FieldSystem *fieldSystem) {
  RoamingVoskel_RandomizeAllLocations(Encounters(fieldSystem));
}

}  // namespace QZ_NS
