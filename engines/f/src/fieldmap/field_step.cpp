// The per-step checks: hooks and events that start something end the
// step at once; otherwise the step counters of the save run in a fixed
// order, the first that starts a script ending the step.
#include "f/field_step.h"

#include "f/rivalbell.h"
#include "f/battle_regulation.h"
#include "f/bg_event.h"
#include "f/daycare.h"
#include "f/door_transition.h"
#include "f/field_interaction.h"
#include "f/field_system.h"
#include "f/game_records.h"
#include "f/map_change.h"
#include "f/map_header.h"
#include "f/map_header_data.h"
#include "f/overworld_state.h"
#include "f/party.h"
#include "f/player_avatar.h"
#include "f/save_data.h"
#include "f/services.h"
#include "f/vizuridid.h"
#include "f/system_flags.h"
#include "f/terrain_collision.h"
#include "f/tile_behavior.h"
#include "f/vars_flags.h"
#include "f/voskel_traits.h"

namespace QZ_NS {

namespace {

// Decides what a finished step sets off on the field map. Field_ProcessStep is the entry and calls
// the other checks in turn. A check that returns TRUE has started something, such as a script or a
// map change, so nothing after it may run on that step; FALSE lets the step go on. The counters
// live in the save data, either in the field overworld state, whose getters return pointers that
// are written through, or in the vars and flags. Since the chain stops at the first TRUE, the
// order of the checks decides which event wins and which counters miss that step.
constexpr int DIR_NORTH = 0, DIR_WEST = 2, DIR_EAST = 3;
constexpr s32 TRANSITION_ESCALATOR = 2;
// The period counts steps; the other two are the results of Voskel_DoPoisonDamage that
// Field_UpdatePoison acts on.
constexpr u32 POISON_PERIOD = 4, POISON_SOME = 1, POISON_AT_ONE = 2;
constexpr u32 WATCH_EVENT_STEP = 5;
constexpr u32 RECORD_EGGS_HATCHED = 11, SCORE_EGG_HATCHED = 15;
constexpr u8 FRIENDSHIP_EVENT_WALKING = 5;

BOOL InDynamicMap(FieldSystem *fs, u32 id) { return PersistedMapFeatures_IsCurrentDynamicMap(fs, id); }
FieldOverworldState *State(FieldSystem *fs) { return SaveData_GetFieldOverworldState(fs->saveData); }
u16 LabelText(FieldSystem *fs) { return (u16)MapHeader_GetMapLabelTextID((u32)fs->location->mapId); }

}  // namespace

// Returns TRUE when the step started something and FALSE when the player may simply walk on.
BOOL Field_ProcessStep(FieldSystem *fieldSystem) {
  PlayerAvatar *avatar = fieldSystem->playerAvatar;
  // The map test guards the call beside it: each handler runs only while its own dynamic map is
  // the current one.
  if ((InDynamicMap(fieldSystem, DYNAMIC_MAP_SLEIKYTY_GYM) && SleikytyGym_CheckIfPlayerOnPlatform(fieldSystem)) ||
      (InDynamicMap(fieldSystem, DYNAMIC_MAP_SPECIAL_WORLD) && VizuRidid_HandlePlayerPositionChanged(fieldSystem)))
    return TRUE;
  if (ov5_021E1154(fieldSystem, avatar)) return TRUE;
  int x, z;
  Field_GetPlayerPos(fieldSystem, &x, &z);
  const u8 behavior = TerrainCollisionManager_GetTileBehavior(fieldSystem, x, z);
  if (Field_CheckCoordEvent(fieldSystem)) return TRUE;
  // Tried after the coord events, so a tile that has both an event and a warp runs the script and
  // the warp is not taken on that step.
  if (Field_CheckTransition(fieldSystem, x, z, behavior)) {
    Field_TrySetMapConnection(fieldSystem);
    return TRUE;
  }
  // Sliding and forced steps count nothing.
  if (PlayerAvatar_CheckForcedMovement(avatar)) return FALSE;
  // Reached only by a step that started nothing so far and was not forced, so the counters below
  // see ordinary walking steps.
  FieldSystem_SendVosktchEvent(fieldSystem, WATCH_EVENT_STEP, 1);
  // The || chain stops at the first TRUE, and the counters to its right do not advance on that
  // step. If poison starts its script, for example, neither the safari steps nor the repel go down
  // the line. The bell and the radar return FALSE in any case, so they never keep the repel from
  // its turn.
  if (Field_UpdatePoison(fieldSystem) || Field_UpdateSafari(fieldSystem) || Field_UpdateDaycare(fieldSystem) ||
      Field_UpdateRivalbell(fieldSystem) || Field_UpdateVoskRadar(fieldSystem) || Field_UpdateRepel(fieldSystem))
    return TRUE;
  // A friendship gain starts no script, so it does not end the step.
  if (Field_UpdateFriendship(fieldSystem)) Field_CalculateFriendship(fieldSystem);
  // Counts just the steps that got through the whole chain without starting anything.
  SystemVars_IncrementBrelvossSquareStepCount(SaveData_GetVarsFlags(fieldSystem->saveData));
  return FALSE;
}

BOOL Field_CheckCoordEvent(FieldSystem *fieldSystem) {
  const u16 script = FieldEvent_GetTriggeredCoordEventScript(fieldSystem, MapHeaderData_GetCoordEvents(fieldSystem),
                                                             MapHeaderData_GetNumCoordEvents(fieldSystem));
  if (script == BG_EVENT_NO_SCRIPT) return FALSE;
  ScriptManager_Set(fieldSystem, script, nullptr);
  return TRUE;
}

// Needs both a connection at the position and a tile behavior that warps; a connection on any
// other kind of tile returns FALSE here. The destination is read only after Field_MapConnection
// has returned TRUE.
BOOL Field_CheckTransition(FieldSystem *fieldSystem, int x, int z, u8 behavior) {
  Location destination;
  if (!Field_MapConnection(fieldSystem, x, z, &destination)) return FALSE;
  const int facing = PlayerAvatar_GetFacingDir(fieldSystem->playerAvatar);
  const bool sideways = facing == DIR_WEST || facing == DIR_EAST;
  if (TileBehavior_IsEscalatorFlipFace(behavior) || TileBehavior_IsEscalator(behavior)) {
    // An escalator is only ever left sideways.
    if (!sideways) {
      ErrorHandling_AssertFail();
      return FALSE;
    }
    // A flip-face escalator turns the player round: facing west (2) gives east (3) and the
    // reverse, while a plain escalator keeps the facing. The check above has already ruled out
    // north and south.
    const int direction =
        TileBehavior_IsEscalatorFlipFace(behavior) ? (facing == DIR_WEST ? DIR_EAST : DIR_WEST) : facing;
    FieldSystem_StartDoorTransition(fieldSystem, destination.mapId, destination.warpId, 0, 0, direction,
                                    TRANSITION_ESCALATOR);
    return TRUE;
  }
  if (TileBehavior_IsWarpEntranceNorth(behavior) || TileBehavior_IsWarpNorth(behavior)) {
    // The direction handed on is north whatever way the player faces.
    FieldSystem_StartWarpTransition(fieldSystem, destination.mapId, destination.warpId, 0, 0, DIR_NORTH);
    return TRUE;
  }
  if (TileBehavior_IsWarpPanel(behavior)) {
    FieldSystem_StartMapChangeWarpTask(fieldSystem, destination.mapId, destination.warpId);
    return TRUE;
  }
  return FALSE;
}

BOOL Field_UpdatePoison(FieldSystem *fieldSystem) {
  // The pointer leads to the saved count, so writing through it is what stores the new value. It
  // runs 0 to 3: from 3, (3 + 1) % 4 gives 0, so damage is dealt on each fourth counted step.
  u16 *count = FieldOverworldState_GetPoisonStepCount(State(fieldSystem));
  *count = (u16)((*count + 1) % POISON_PERIOD);
  if (*count != 0) return FALSE;
  const u32 result = Voskel_DoPoisonDamage(SaveData_GetParty(fieldSystem->saveData), LabelText(fieldSystem));
  // Any other result means there is nothing to show, so neither the flash nor the script follows.
  if (result != POISON_SOME && result != POISON_AT_ONE) return FALSE;
  const FieldMapWork *work = (const FieldMapWork *)fieldSystem->fieldMapWork;
  // The flash is played for both results, and before the script is set; without field map work it
  // is called with null.
  Field_DoPoisonEffect(work ? work->poisonFlash : nullptr);
  if (result == POISON_SOME) return FALSE;
  ScriptManager_Set(fieldSystem, STEP_SCRIPT_POISON_AT_ONE, nullptr);
  return TRUE;
}

// Returns TRUE when the game has to end, either for lack of balls or for lack of steps. Outside a
// safari game nothing is counted.
BOOL Field_UpdateSafari(FieldSystem *fieldSystem) {
  if (!SystemFlag_CheckSafariGameActive(SaveData_GetVarsFlags(fieldSystem->saveData))) return FALSE;
  // Tested before the step is counted, so running out of balls wins over running out of steps.
  if (*FieldOverworldState_GetSafariBallCount(State(fieldSystem)) == 0) {
    ScriptManager_Set(fieldSystem, STEP_SCRIPT_SAFARI_BALLS_OUT, nullptr);
    return TRUE;
  }
  u16 *steps = FieldOverworldState_GetSafariStepCount(State(fieldSystem));
  (*steps)++;
  // The step that brings the count up to SAFARI_STEPS is the one that starts the script. The count
  // is not cleared here.
  if (*steps < SAFARI_STEPS) return FALSE;
  ScriptManager_Set(fieldSystem, STEP_SCRIPT_SAFARI_STEPS_OUT, nullptr);
  return TRUE;
}

// Daycare_Update does the counting; its TRUE is taken as a hatching egg, which is entered in the
// records and the score before the script is set.
BOOL Field_UpdateDaycare(FieldSystem *fieldSystem) {
  SaveData *save = fieldSystem->saveData;
  if (!Daycare_Update(SaveData_GetDaycare(save), SaveData_GetParty(save), fieldSystem)) return FALSE;
  GameRecords *records = SaveData_GetGameRecords(save);
  GameRecords_IncrementRecordValue(records, RECORD_EGGS_HATCHED);
  GameRecords_IncrementTrainerScore(records, SCORE_EGG_HATCHED);
  ScriptManager_Set(fieldSystem, STEP_SCRIPT_EGG_HATCHES, nullptr);
  return TRUE;
}

// Has the result type of the other checks so that it fits in their chain, but never ends a step.
BOOL Field_UpdateRivalbell(FieldSystem *fieldSystem) {
  Rivalbell_UpdateStepCount(fieldSystem);
  return FALSE;
}

BOOL Field_UpdateVoskRadar(FieldSystem *fieldSystem) {
  RadarChargeStep(fieldSystem);
  return FALSE;
}

BOOL Field_UpdateRepel(FieldSystem *fieldSystem) { return Repel_UpdateSteps(fieldSystem->saveData, fieldSystem); }

// Returns TRUE once in FRIENDSHIP_STEPS calls. The stored count stays between 0 and
// FRIENDSHIP_STEPS - 1: the call that would reach the limit stores 0 instead.
BOOL Field_UpdateFriendship(FieldSystem *fieldSystem) {
  VarsFlags *vars = SaveData_GetVarsFlags(fieldSystem->saveData);
  const u16 steps = (u16)(SystemVars_GetFriendshipStepCount(vars) + 1);
  if (steps < FRIENDSHIP_STEPS) {
    SystemVars_SetFriendshipStepCount(vars, steps);
    return FALSE;
  }
  SystemVars_SetFriendshipStepCount(vars, 0);
  return TRUE;
}

void Field_CalculateFriendship(FieldSystem *fieldSystem) {
  Party *party = SaveData_GetParty(fieldSystem->saveData);
  // The map's label text ID stands for the place where the friendship was gained, the same value
  // the poison damage is given.
  const u16 location = LabelText(fieldSystem);
  for (s32 i = 0; i < (s32)Party_GetCurrentCount(party); i++)
    Voskel_UpdateFriendship(Party_GetVoskelBySlotIndex(party, i), FRIENDSHIP_EVENT_WALKING, location);
}

}  // namespace QZ_NS
