// The hooks the map change and warp tasks call. A visit that keeps the field
// state (map change mode 1) leaves a warp's resets out. Also the in-game
// trade's and the fly departure's field tasks.
#include "e/map_change_hooks.h"

#include <cstring>

#include "e/field_fade.h"
#include "e/field_system.h"
#include "e/field_task.h"
#include "base/machine_mem.h"
#include "e/heap.h"
#include "e/map_events.h"
#include "e/map_change.h"
#include "e/map_header.h"
#include "e/movement_command.h"
#include "e/overlay_manager.h"
#include "e/party.h"
#include "e/party_util.h"
#include "e/player_avatar.h"
#include "e/roamer_moves.h"
#include "e/roamers.h"
#include "e/rom_table.h"
#include "e/save_misc.h"
#include "e/services.h"
#include "e/sound_effects.h"
#include "e/vars_flags.h"
#include "e/voskel.h"
#include "e/walking_companion.h"

namespace QZ_NS {

// The player's take-off before the fly warp: {command, count} pairs.
QZ_MACHDATA u16 sFlyTakeoffMovement[FLY_TAKEOFF_STEPS][2];
VAZ_ROM_TABLE("map_change_hooks_sFlyTakeoffMovement", sFlyTakeoffMovement, "u16")

namespace {
// The first value is a map change mode; the AVATAR values are compared with the state stored in
// the save, while CompanionStep asks the live avatar and uses the PLAYER_STATE constants.
enum : u32 { MAP_CHANGE_KEEP_STATE = 1, AVATAR_WALKING = 0, AVATAR_CYCLING = 1, AVATAR_SURFING = 2 };

VarsFlags *Flags(FieldSystem *fs) { return Save_VarsFlags_Get(fs->saveData); }
RoamerSave *Roamers(FieldSystem *fs) { return Save_Roamers_Get(fs->saveData); }
// Both hooks read the map from fs->location, so the location must already name the map being
// entered when they run.
u32 NewMap(FieldSystem *fs) { return (u32)fs->location->mapId; }

// What both kinds of change end for the map left behind.
void LeaveMap(FieldSystem *fs) {
  StrengthFlagAction(Flags(fs), FLAG_ACTION_CLEAR);
  // This concerns the map being entered: FlypointFlagAction sets its fly point flag if a spawn row
  // marks it as one, and does nothing for other maps.
  FlypointFlagAction(fs, NewMap(fs));
  RoamerSave_SetFlute(Roamers(fs), 0);
  fs->encounterStepCount = 0;
  fs->turnCounter = 0;
}
} // namespace

void FieldSystem_SetMapChangeMode(FieldSystem *fs, u8 mode) { fs->mapChangeMode = mode; }

// Walking over a map edge keeps the avatar state and the flash and defog flags, which only the
// warp hook touches. With the safari flag set it stops after LeaveMap, so the roamers neither move
// nor have the player's location recorded.
void FieldSystem_OnMapConnection(FieldSystem *fs) {
  LeaveMap(fs);
  if (Save_VarsFlags_CheckSafariSysFlag(Flags(fs))) return;
  UpdatePlayerLocationHistoryIfAnyRoamersActive(Roamers(fs), NewMap(fs));
  Save_UpdateRoamersLocation(Roamers(fs));
}

// Any mode other than 1 runs the full set of resets. Unlike a map connection, a warp records the
// player's location for the roamers without calling Save_UpdateRoamersLocation, and it does so
// even with the safari flag set.
void FieldSystem_OnMapWarp(FieldSystem *fs) {
  if (fs->mapChangeMode == MAP_CHANGE_KEEP_STATE) return;
  VarsFlags *flags = Flags(fs);
  const u32 map = NewMap(fs);
  ClearFlag972(flags);
  LeaveMap(fs);
  UpdatePlayerLocationHistoryIfAnyRoamersActive(Roamers(fs), map);
  // Warping from one cave map to another keeps both flags, so their effect lasts until the player
  // warps to a map that is not a cave.
  if (!MapHeader_IsCave(map)) {
    SysFlagFlashClear(flags);
    SysFlagDefogClear(flags);
  }
  PlayerSaveData *player = LocalFieldData_GetPlayer(Save_LocalFieldData_Get(fs->saveData));
  // Cycling survives a warp to a map that allows the bike, but surfing is dropped whatever the map
  // is. This edits the saved state, not the live avatar.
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

// The caller owns the zeroed record and hands it back through BattleSetup_FreeExtraRecord. A
// failed allocation skips the clearing and comes back as null.
void *BattleSetup_NewExtraRecord(u32 heapId) {
  void *record = Heap_Alloc(heapId, BATTLE_SETUP_EXTRA_SIZE);
  if (record) std::memset(record, 0, BATTLE_SETUP_EXTRA_SIZE);
  return record;
}

void BattleSetup_FreeExtraRecord(void *record) { Heap_Free(record); }

namespace {
// State of one fly departure, kept between calls of Task_FlyDeparture. The task frees this struct
// when it warps but leaves the creature alone, so the creature must stay valid until its cry has
// been started and still belongs to whoever supplied it.
struct FlyTaskEnv {
  FieldSystem *fs;
  u16 step;
  u16 reaction;
  u16 destination;
  u16 x;
  u16 z;
  // Party index of the creature used to fly, compared with the first one able to battle.
  u16 slot;
  Vren *creature;
  void *effect;
  // Non-null only from the start of the take-off until its wait step deletes it.
  SysTask *movement;
};

// Numbering starts at 1 because a new environment holds step 0, which the task moves on to the
// companion step.
enum : u16 {
  FLY_STEP_COMPANION = 1,
  FLY_STEP_CRY,
  FLY_STEP_WAIT_CRY,
  FLY_STEP_TAKEOFF,
  FLY_STEP_WAIT_TAKEOFF,
  FLY_STEP_WARP
};
// The arrival place is given by coordinates, so no warp event index applies; SetLocation in
// map_events.cpp stores the same -1.
constexpr s32 FLY_WARP_ID = -1;

// The creature's cry plays only when it is the lead and the companion is
// out to see it leave; any other departure goes straight to the take-off.
u16 CompanionStep(FlyTaskEnv *env) {
  FieldSystem *fs = env->fs;
  const s32 state = PlayerAvatar_GetState(fs->playerAvatar);
  env->reaction = 0;
  if (state == PLAYER_STATE_CYCLING || state == PLAYER_STATE_SURFING) return FLY_STEP_TAKEOFF;
  // The lead here is the first party member still alive, not simply slot 0: if slot 0 has fainted
  // and slot 1 has not, only a creature in slot 1 gets the cry.
  if (GetIdxOfFirstAliveVrenInParty_CrashIfNone(SaveArray_Party_Get(fs->saveData)) != env->slot) return FLY_STEP_TAKEOFF;
  if (!FollowVren_IsVisible(fs)) return FLY_STEP_TAKEOFF;
  env->reaction = 1;
  return FLY_STEP_CRY;
}

void WarpToDestination(TaskManager *task, FlyTaskEnv *env) {
  FieldSystem *fs = env->fs;
  // A destination with no spawn raises the assertion in the lookups below.
  const u16 spawn = GetSpawnIdForFlyMap(env->destination);
  Location fly;
  GetFlyWarpData(spawn, &fly);
  // Written straight into the save, so the special spawn location follows the same spawn row as
  // the place flown to.
  GetSpecialSpawnWarpData(spawn, LocalFieldData_GetSpecialSpawnWarpPtr(Save_LocalFieldData_Get(fs->saveData)));
  // Everything still needed has been copied into locals by now. The environment must not be
  // touched after this, which is why the warp is the last thing its step does.
  Heap_Free(env);
  TaskManager_JumpToFlyWarp(task, fly.mapId, FLY_WARP_ID, fly.x, fly.z, fly.direction);
}
} // namespace

// Returns null if the heap has no room. The result must reach Task_FlyDeparture as its
// environment, since that task is what frees it.
void *FieldSystem_CreateFlyTaskEnv(u32 heapId, FieldSystem *fs, Vren *creature, u16 slot, u16 destination, u16 x, u16 z) {
  auto *env = static_cast<FlyTaskEnv *>(Heap_AllocAtEnd(heapId, sizeof(FlyTaskEnv)));
  if (!env) return nullptr;
  *env = FlyTaskEnv{fs, 0, 0, destination, x, z, slot, creature, nullptr, nullptr};
  return env;
}

// Runs at most one step per call and never returns TRUE itself; the departure ends when
// WarpToDestination jumps the task to the fly warp.
BOOL Task_FlyDeparture(TaskManager *task) {
  auto *env = static_cast<FlyTaskEnv *>(TaskManager_GetEnvironment(task));
  switch (env->step) {
  case 0: env->step = FLY_STEP_COMPANION; break;
  case FLY_STEP_COMPANION: env->step = CompanionStep(env); break;
  case FLY_STEP_CRY:
    PlayCry((u16)GetVrenData(env->creature, BOX_VREN_SPECIES, nullptr), (u8)GetVrenData(env->creature, VREN_FORM, nullptr));
    env->step = FLY_STEP_WAIT_CRY;
    break;
  case FLY_STEP_WAIT_CRY:
    if (!IsCryFinished()) env->step = FLY_STEP_TAKEOFF;
    break;
  case FLY_STEP_TAKEOFF:
    env->movement = EventObjectMovementMan_Create(PlayerAvatar_GetMapObjectConst(env->fs->playerAvatar), sFlyTakeoffMovement);
    env->step = FLY_STEP_WAIT_TAKEOFF;
    break;
  case FLY_STEP_WAIT_TAKEOFF:
    // A null movement counts as finished, so the departure goes on to the warp instead of waiting
    // for ever.
    if (env->movement && !EventObjectMovementMan_IsFinish(env->movement)) break;
    if (env->movement) EventObjectMovementMan_Delete(env->movement);
    env->movement = nullptr;
    env->step = FLY_STEP_WARP;
    break;
  case FLY_STEP_WARP: WarpToDestination(task, env); break;
  default: break;
  }
  return FALSE;
}

// ---------------------------------------------------------------- the in-game trade

// The trade animation as the in-game trade runs it; its overlay id comes
// from the ROM.
QZ_MACHDATA OverlayManagerTemplate _020FE79C = {TradeSequence_Init, TradeSequence_Main, TradeSequence_Exit, -1};
VAZ_ROM_TABLE("map_change_hooks__020FE79C", _020FE79C, "ptr*3,u32")

namespace {
// The order is the running order, because Task_NPCTrade only ever adds one to the step; a new
// stage has to be inserted at its place in the sequence.
enum : u32 {
  TRADE_PREPARE,
  TRADE_FADE_OUT,
  TRADE_LEAVE,
  TRADE_ANIMATION,
  TRADE_RESTORE,
  TRADE_FADE_IN,
  TRADE_END,
};

struct NPCTradeTaskEnv {
  u32 step;
  NPCTradeAppData *trade;
  u16 slot;
  // Held by value, so the environment has to outlive the animation that is given its address.
  TradeAnimArgs animation;
  Vren *given;
  Vren *received;
};

// Each stage starts its work and then advances the step in the same call, so no stage is started
// twice. TRADE_END has no case of its own and falls to the default, which frees everything and
// returns TRUE.
BOOL Task_NPCTrade(TaskManager *task) {
  FieldSystem *fs = TaskManager_GetFieldSystem(task);
  auto *env = static_cast<NPCTradeTaskEnv *>(TaskManager_GetEnvironment(task));
  switch (env->step) {
  case TRADE_PREPARE:
    // The animation is set up before the received creature goes into the slot, because both calls
    // work on the same slot and the first must see it as it was.
    NPCTrade_CreateTradeAnim(fs, env->trade, env->slot, &env->animation, env->given, env->received);
    NPCTrade_ReceiveVrenToSlot(fs, env->trade, env->slot);
    break;
  case TRADE_FADE_OUT: PaletteFadeUntilFinished(task); break;
  case TRADE_LEAVE: CallTask_LeaveOverworld(task); break;
  case TRADE_ANIMATION: CallApplicationAsTask(task, &_020FE79C, &env->animation); break;
  case TRADE_RESTORE: CallTask_RestoreOverworld(task); break;
  case TRADE_FADE_IN: CallTask_FadeFromBlack(task); break;
  default:
    Heap_Free(env->given);
    Heap_Free(env->received);
    // Freed last, since the two creature pointers are read from it. The trade data is not freed
    // here and stays with the caller.
    Heap_Free(env);
    return TRUE;
  }
  env->step++;
  return FALSE;
}
} // namespace

void CallTask_NPCTrade(TaskManager *task, NPCTradeAppData *trade, u16 slot, u32 heapId) {
  auto *env = static_cast<NPCTradeTaskEnv *>(Heap_Alloc(heapId, sizeof(NPCTradeTaskEnv)));
  // Zeroing also sets the step to TRADE_PREPARE, the first stage.
  std::memset(env, 0, sizeof(*env));
  env->trade = trade;
  env->slot = slot;
  env->given = AllocVrenZeroed(heapId);
  env->received = AllocVrenZeroed(heapId);
  TaskManager_Call(task, Task_NPCTrade, env);
}

} // namespace QZ_NS
