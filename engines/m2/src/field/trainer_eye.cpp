// Trainer sight: on the tile the player stops on, the first trainer in
// actor-slot order whose line of sight reaches him over a clear path, a
// second one where the format or an ally calls for two, the battle script
// with their slots; and the approach the script runs before the battle.
#include "m2/trainer_eye.h"

#include <cstring>
#include <initializer_list>

#include "base/machine_mem.h"

#include "m2/encount.h"
#include "m2/event_work.h"
#include "m2/field_acmd.h"
#include "m2/field_actor.h"
#include "m2/field_actor_grid.h"
#include "m2/field_event_check.h"
#include "m2/field_follow.h"
#include "m2/field_player.h"
#include "m2/fieldmap.h"
#include "m2/game_data.h"
#include "m2/game_system.h"
#include "m2/key_data_save.h"
#include "m2/respawn.h"
#include "m2/script_event.h"
#include "m2/services.h"

namespace QZ_NS {

// Decides which trainers notice the player on his tile, builds the battle script event for them,
// and later walks them up to him. EventTrainerEye_CheckAll takes the first undefeated actor with a
// straight, clear line to the player, looks for a second one where the battle type allows it, and
// fills one or two TrainerSightSetup records for the script. For the approach, such a record is
// copied into a TrainerEyeWork, which steps through a table of small state routines. The event
// made by EventTrainerEye_Create drives up to two of these works side by side and frees each one
// when it is done.
enum : u32 { SIGHT_FACING = 1, SIGHT_ALL = 2, COLL_ACTOR = 4, BATTLE_SINGLE = 0, BATTLE_DOUBLE = 1 };

// Positions are grid triples x, y, z, and up means a smaller z. The player must share x and height
// and stand 1 to range tiles away. With the trainer at z 10 and range 4, z 7 gives 3 and z 6 gives
// 4, while z 5 and z 10 itself give -1.
static s32 SightUp(s32 range, const s16 *t, const s16 *p) {
  if (p[0] != t[0] || p[1] != t[1] || !(p[2] < t[2] && p[2] >= t[2] - range)) return -1;
  return t[2] - p[2];
}
static s32 SightDown(s32 range, const s16 *t, const s16 *p) {
  if (p[0] != t[0] || p[1] != t[1] || !(t[2] < p[2] && p[2] <= t[2] + range)) return -1;
  return p[2] - t[2];
}
static s32 SightLeft(s32 range, const s16 *t, const s16 *p) {
  if (p[2] != t[2] || p[1] != t[1] || !(p[0] < t[0] && p[0] >= t[0] - range)) return -1;
  return t[0] - p[0];
}
static s32 SightRight(s32 range, const s16 *t, const s16 *p) {
  if (p[2] != t[2] || p[1] != t[1] || !(t[0] < p[0] && p[0] <= t[0] + range)) return -1;
  return p[0] - t[0];
}

// The result is the distance in tiles, at least 1, or -1 for not seen. Only geometry is tested
// here; obstacles are left to EventTrainerEye_CheckPathObstacle. A range of 0 or less sees
// nothing.
s32 EventTrainerEye_CalcLineOfSight(u32 direction, s32 range, const s16 *trainerPos, const s16 *playerPos) {
  switch (direction) {
  case DIR_UP: return SightUp(range, trainerPos, playerPos);
  case DIR_DOWN: return SightDown(range, trainerPos, playerPos);
  case DIR_LEFT: return SightLeft(range, trainerPos, playerPos);
  case DIR_RIGHT: return SightRight(range, trainerPos, playerPos);
  default: return -1;
  }
}

// Without an encounter state no tile counts as special, so callers may pass null.
static BOOL Special(EncountState *state, s32 x, s32 y, s32 z) {
  return state && EncountState_CheckSpecialEncountPos(state, x, y, z);
}

// TRUE means blocked. The walk starts one tile in front of the trainer and keeps his height
// throughout. For distance 3, tiles 1 and 2 must report no collision and tile 3 must report
// exactly COLL_ACTOR; an extra collision bit on the player's tile also blocks.
BOOL EventTrainerEye_CheckPathObstacle(FieldActor *trainer, u32 direction, s32 distance, EncountState *state) {
  if (distance == 0) return FALSE;
  s32 x = GetGPosX(trainer), z = GetGPosZ(trainer);
  const s32 y = FldAct_GetGPosY(trainer);
  const s32 dx = GetDirectionVectorCompX(direction), dz = GetDirectionVectorCompZ(direction);
  for (s32 i = 1; i <= distance; i++) {
    x += dx;
    z += dz;
    // Bit 0 is dropped before the comparison, so a tile that reports only that bit still counts as
    // free.
    const u32 coll = ActorRouteCollCheck(trainer, x, y, z, direction) & ~1u;
    // The player's own tile is taken by him; every tile before it is free.
    if (i < distance ? coll != 0 : coll != COLL_ACTOR) return TRUE;
    // This runs for the last tile as well, so a player standing on a special encounter position is
    // not seen.
    if (Special(state, x, y, z)) return TRUE;
  }
  return FALSE;
}

u32 EventTrainerEye_GetSightType(FieldActor *actor) { return EvType_GetSightType(GetActorEvType(actor)); }

// Actors with this script share a single script id, so other code has to tell them apart by UID.
BOOL EventTrainerEye_UsesSpecialScript(FieldActor *actor) {
  return FldAct_GetSCRID(actor) == TRAINER_EYE_SPECIAL_SCRIPT;
}

u32 GetNPCTrainerID(FieldActor *actor) {
  if (EventTrainerEye_UsesSpecialScript(actor)) return GetActorUID(actor);
  return GetNPCTrainerIDFromSCRID(FldAct_GetSCRID(actor));
}

// Here the caller chooses direction and range, and the actor's own sight type is not consulted. -1
// covers a missing player, a player out of line and a blocked path alike.
s32 EventTrainerEyeSub_GetPlayerDistance(FieldActor *trainer, u32 direction, s32 range, EncountState *state) {
  FieldActor *player = FindFieldActor(GetActorMModelSystem(trainer), FLDACT_PLAYER_ID);
  if (!player) return -1;
  const s32 d = EventTrainerEye_CalcLineOfSight(direction, range, FldAct_GetGPos(trainer), FldAct_GetGPos(player));
  if (d == -1 || EventTrainerEye_CheckPathObstacle(trainer, direction, d, state)) return -1;
  return d;
}

// Returns the distance or -1, and writes outDirection only on success. The range comes from user
// parameter 0 read as a signed 16-bit value.
s32 EventTrainerEye_CheckActorClash(EncountState *state, FieldActor *actor, FieldActor *player, s32 *outDirection) {
  const s32 range = (s16)GetActorUserParam(actor, 0);
  const s16 *t = FldAct_GetGPos(actor);
  const s16 *p = FldAct_GetGPos(player);
  auto tryDir = [&](u32 dir) -> s32 {
    const s32 d = EventTrainerEye_CalcLineOfSight(dir, range, t, p);
    if (d == -1 || EventTrainerEye_CheckPathObstacle(actor, dir, d, state)) return -1;
    *outDirection = (s32)dir;
    return d;
  };
  switch (EventTrainerEye_GetSightType(actor)) {
  case SIGHT_FACING: return tryDir(GetActorFaceDir(actor));
  case SIGHT_ALL:
    // The player can lie on at most one of the four lines, so the order of the directions does not
    // change the result.
    for (u32 dir : {DIR_UP, DIR_DOWN, DIR_LEFT, DIR_RIGHT}) {
      const s32 d = tryDir(dir);
      if (d != -1) return d;
    }
    return -1;
  default: return -1;
  }
}

static GameData *GD(Field *field) { return GSYS_GetGameData(Field_GetGameSystem(field)); }

// Special-script trainers keep their defeat state in the key data save, looked up by current floor
// and by UID counted from TRAINER_EYE_SPECIAL_UID_FIRST. Other trainers use an event flag chosen
// by trainer id.
BOOL CheckTrainerAlreadyDefeated(Field *field, FieldActor *actor) {
  GameData *gd = GD(field);
  if (EventTrainerEye_UsesSpecialScript(actor)) {
    const KeyDataSave *keys = getKeyDataBlkAddress(GameData_GetSaveControl(gd));
    return KeyDataSave_IsTrainerDefeated(keys, (u8)KeyDataSave_GetFloorInArea(keys),
                                         GetActorUID(actor) - TRAINER_EYE_SPECIAL_UID_FIRST);
  }
  return TrainerFlagGet(GameData_GetEventWork(gd), GetNPCTrainerID(actor));
}

static void InitFieldScriptTrainerSetup(TrainerSightSetup *out, FieldActor *actor, s32 distance, s32 direction) {
  // Clearing first leaves clashKind at zero; EventTrainerEye_CheckAll must set it before the
  // record goes to the script.
  std::memset(out, 0, sizeof *out);
  out->actor = actor;
  out->distance = distance;
  out->direction = direction;
  out->scriptId = FldAct_GetSCRID(actor);
  out->trainerId = (u16)GetNPCTrainerID(actor);
}

// Passing the first trainer as excluded lets the same search find a second one. out is written
// only when TRUE is returned.
BOOL EventTrainerEye_FindClashActor(Field *field, FieldActor *excluded, TrainerSightSetup *out) {
  FldActSys *sys = Field_GetActorSystem(field);
  FieldPlayer *fp = Field_GetPlayer(field);
  FieldActor *player = fp ? FieldPlayer_GetActor(fp) : nullptr;
  if (!sys || !player) return FALSE;
  EncountState *state = GameData_GetEncountState(GD(field));
  FieldActor *a;
  u32 i = 0;
  while (NextActor(sys, &a, &i)) {
    if (a == player || a == excluded) continue;
    s32 dir = 0;
    const s32 d = EventTrainerEye_CheckActorClash(state, a, player, &dir);
    // Sight is tested before the defeat state, so the save is read only for actors who really see
    // the player.
    if (d == -1 || CheckTrainerAlreadyDefeated(field, a)) continue;
    InitFieldScriptTrainerSetup(out, a, d, dir);
    return TRUE;
  }
  return FALSE;
}

// The partner of a double-battle trainer: another looking actor with the
// same trainer id.
static FieldActor *EventTrainerEye_FindPairedTrainer(Field *field, FieldActor *first, u32 trainerId) {
  FieldActor *a;
  u32 i = 0;
  while (NextActor(Field_GetActorSystem(field), &a, &i)) {
    if (a == first) continue;
    // Having a sight type is enough for the partner. Whether he could see the player from his tile
    // is not asked, because the first trainer's sight triggers the battle for both.
    const u32 sight = EventTrainerEye_GetSightType(a);
    if ((sight == SIGHT_FACING || sight == SIGHT_ALL) && GetNPCTrainerID(a) == trainerId) return a;
  }
  return nullptr;
}

static GameEvent *CreateTrainerClashEvent(Field *field, const TrainerSightSetup *a, const TrainerSightSetup *b) {
  // The first trainer alone decides which script runs, even when a second slot is filled.
  const u32 script =
      EventTrainerEye_UsesSpecialScript(a->actor) ? TRAINER_EYE_SPECIAL_CLASH_SCRIPT : TRAINER_EYE_CLASH_SCRIPT;
  GameEvent *event = EventScriptCall_Create(Field_GetGameSystem(field), script, a->actor);
  if (!event) return nullptr;
  SetupTrainerClashSlot(event, 0, a);
  if (b) SetupTrainerClashSlot(event, 1, b);
  return event;
}

// Null means no battle starts on this tile. The number of party members able to fight limits which
// formats are possible, and b is read only on paths where it has been filled.
GameEvent *EventTrainerEye_CheckAll(Field *field) {
  TrainerSightSetup a, b;
  if (!EventTrainerEye_FindClashActor(field, nullptr, &a)) return nullptr;
  GameSystem *system = Field_GetGameSystem(field);
  const u32 alive = FieldEventProvider_CountAlivePartyMembers(system);
  // For special-script trainers the trainer id is really a UID, so it must not be used to look up
  // a battle type; they count as single.
  const u32 type = EventTrainerEye_UsesSpecialScript(a.actor) ? (u32)BATTLE_SINGLE : (u8)getBattleType(a.trainerId);
  switch (type) {
  case BATTLE_SINGLE:
    // With an ally following, one able party member is enough to take on two trainers; without
    // one, two are needed. If no second trainer sees the player, both conditions fail and the
    // battle stays single.
    if (alive >= 1 && GetNowFollowerAllyTrID(GD(field)) && EventTrainerEye_FindClashActor(field, a.actor, &b)) {
      a.clashKind = b.clashKind = TRAINER_CLASH_ALLY;
    } else if (alive >= 2 && EventTrainerEye_FindClashActor(field, a.actor, &b)) {
      a.clashKind = b.clashKind = TRAINER_CLASH_TWO;
    } else {
      a.clashKind = TRAINER_CLASH_SINGLE;
      return CreateTrainerClashEvent(field, &a, nullptr);
    }
    return CreateTrainerClashEvent(field, &a, &b);
  case BATTLE_DOUBLE: {
    if (alive < 2) return nullptr;
    FieldActor *p = EventTrainerEye_FindPairedTrainer(field, a.actor, a.trainerId);
    // Without its partner on the map the pair cannot fight: he does not see.
    if (!p) return nullptr;
    // The partner was never measured against the player, so he takes over the first trainer's
    // distance and direction and walks the same number of steps.
    InitFieldScriptTrainerSetup(&b, p, a.distance, a.direction);
    a.clashKind = b.clashKind = TRAINER_CLASH_PAIR;
    return CreateTrainerClashEvent(field, &a, &b);
  }
  // These two types need three able party members but have a single opponent, so only slot 0 is
  // filled.
  case 2:
  case 3:
    if (alive < 3) return nullptr;
    a.clashKind = TRAINER_CLASH_SINGLE;
    return CreateTrainerClashEvent(field, &a, nullptr);
  default: return nullptr;
  }
}

// ---------------------------------------------------------------- the approach

TrainerEyeWork *EventTrainerEye_CreateData(HeapID heap, Field *field, const u8 *trainerSlot, u32 slotIndex) {
  TrainerEyeWork *w = (TrainerEyeWork *)QJL_HeapAlloc(heap, sizeof(TrainerEyeWork), TRUE);
  // The record arrives as raw bytes and is copied, which asks nothing of its alignment and gives
  // the work its own distance to count down.
  std::memcpy(&w->sight, trainerSlot, sizeof w->sight);
  w->slot = (s32)slotIndex;
  w->field = field;
  w->player = Field_GetPlayer(field);
  return w;
}

// ADVANCE makes EventTrainerEye_Update run the next state in the same call; STAY ends the call
// until the next update.
enum : u32 { ADVANCE = 1, STAY = 0 };

static FieldActor *PlayerActor(TrainerEyeWork *w) { return FieldPlayer_GetActor(w->player); }

// The state changes whichever value is returned. Go with STAY starts the new state on the next
// update, while a bare STAY repeats the current one.
static u32 Go(TrainerEyeWork *w, s32 next, u32 how) {
  w->state = next;
  return how;
}

// State 0. An actor with flag 16 set gets his movement enabled, and state 1 then holds until that
// flag is clear.
static u32 EventTrainerEyeSub_StartMove(TrainerEyeWork *w) {
  if (IsActorFlag16(w->sight.actor)) EnableActorMovement(w->sight.actor);
  return Go(w, 1, ADVANCE);
}
static u32 EventTrainerEyeSub_ForceTrainerDir(TrainerEyeWork *w) {
  FieldActor *t = w->sight.actor;
  if (IsActorFlag16(t)) return STAY;
  SetActorFaceDir(t, w->sight.direction);
  DisableActorMovement(t);
  return Go(w, 2, ADVANCE);
}
// Waits for the player's own command to end. Trainers with a hiding move code go to state 7 and
// jump out, skipping the turn and the bubble; the rest go to state 3.
static u32 EventTrainerEyeSub_DecideJumpOut(TrainerEyeWork *w) {
  if (!FldAct_CheckAcmdEnd(PlayerActor(w))) return STAY;
  const u32 code = GetActorMoveCode(w->sight.actor);
  const BOOL hidden = (code >= MOVE_CODE_HIDE_FIRST && code <= MOVE_CODE_HIDE_LAST) || code == MOVE_CODE_HIDE_LEAVES;
  return Go(w, hidden ? 7 : 3, ADVANCE);
}
static u32 EventTrainerEyeSub_TurnTrainer(TrainerEyeWork *w) {
  if (!IsAllActorAcmdFinished(w->sight.actor)) return STAY;
  FldAct_SetAcmd(w->sight.actor, (u16)GetAcmdForDir(w->sight.direction, 0));
  // STAY leaves the new command until the next update before its end is tested.
  return Go(w, 4, STAY);
}
static u32 EventTrainerEyeSub_WaitTurnTrainer(TrainerEyeWork *w) {
  if (!FldAct_CheckAcmdEnd(w->sight.actor)) return STAY;
  return Go(w, 5, ADVANCE);
}
static u32 EventTrainerEyeSub_StartTerrainEffect(TrainerEyeWork *w) {
  w->bubble = FldeffEmotionBubble_SetActor(Field_GetFieldEffects(w->field), w->sight.actor, 0, FALSE);
  return Go(w, 6, STAY);
}
static u32 EventTrainerEyeSub_WaitTerrainEffect(TrainerEyeWork *w) {
  // If no bubble was created there is nothing to wait for, and the approach goes on.
  if (w->bubble) {
    if (!FldeffEmotionBubble_IsFinished(w->bubble)) return STAY;
    FieldEffects_DeleteObject(w->bubble);
    w->bubble = nullptr;
  }
  return Go(w, 9, STAY);
}
static u32 EventTrainerEyeSub_JumpOut(TrainerEyeWork *w) {
  FldAct_SetAcmd(w->sight.actor, TRAINER_EYE_ACMD_JUMP_OUT);
  return Go(w, 8, STAY);
}
static u32 EventTrainerEyeSub_WaitJumpOut(TrainerEyeWork *w) {
  if (!FldAct_CheckAcmdEnd(w->sight.actor)) return STAY;
  // The hidden trainer's route joins the ordinary one here, at the pause of state 9.
  return Go(w, 9, STAY);
}
static u32 EventTrainerEyeSub_Wait30F(TrainerEyeWork *w) {
  if (++w->frames < (s32)TRAINER_EYE_WAIT_FRAMES) return STAY;
  // The counter is shared with EventTrainerEyeSub_Wait8F, so it has to be back at zero before that
  // state starts.
  w->frames = 0;
  return Go(w, 10, STAY);
}
// Distance 1 means he is already next to the player. From distance 3 he takes two steps, 3 to 2 to
// 1, and then goes to state 13.
static u32 EventTrainerEyeSub_DecideWalkOrStop(TrainerEyeWork *w) {
  return Go(w, w->sight.distance > 1 ? 11 : 13, ADVANCE);
}
static u32 EventTrainerEyeSub_WalkOneStepToPlayer(TrainerEyeWork *w) {
  if (!IsAllActorAcmdFinished(w->sight.actor)) return STAY;
  FldAct_SetAcmd(w->sight.actor, (u16)GetAcmdForDir(w->sight.direction, 12));
  return Go(w, 12, STAY);
}
static u32 EventTrainerEyeSub_DecrementClashDist(TrainerEyeWork *w) {
  if (!FldAct_CheckAcmdEnd(w->sight.actor)) return STAY;
  w->sight.distance--;
  // ADVANCE lets states 10 and 11 run in this same update, so the next step can follow without an
  // idle update in between.
  return Go(w, 10, ADVANCE);
}
static u32 EventTrainerEyeSub_Wait8F(TrainerEyeWork *w) {
  if (++w->frames < (s32)TRAINER_EYE_STOP_FRAMES) return STAY;
  w->frames = 0;
  return Go(w, 14, ADVANCE);
}
// The direction runs from the player to the trainer. If he already faces that way, the turn is
// skipped. In a TRAINER_CLASH_TWO case both trainers may turn him, so a command still running on
// him is waited out first.
static u32 EventTrainerEyeSub_TurnPlayer(TrainerEyeWork *w) {
  FieldActor *p = PlayerActor(w);
  const u32 dir = GetDirFromPosToPos(GetGPosX(p), GetGPosZ(p), GetGPosX(w->sight.actor), GetGPosZ(w->sight.actor));
  // The second of a pair or of an ally case leaves the player to the first.
  if (GetActorFaceDir(p) == dir || (w->slot == 1 && w->sight.clashKind != TRAINER_CLASH_TWO)) return Go(w, 16, STAY);
  if (!FldAct_CheckAcmdEnd(p)) return STAY;
  FldAct_SetAcmd(p, (u16)GetAcmdForDir(dir, 0));
  return Go(w, 15, STAY);
}
static u32 EventTrainerEyeSub_WaitTurnPlayer(TrainerEyeWork *w) {
  if (!FldAct_EndAcmd(PlayerActor(w))) return STAY;
  return Go(w, 16, ADVANCE);
}
// Move code 0 replaces the one he had on the map, so he does not fall back into his former
// movement once the approach is over.
static u32 EventTrainerEyeSub_SetIdleMoveCode(TrainerEyeWork *w) {
  FldAct_EndAcmd(w->sight.actor);
  ChangeActorMoveCodeSeq(w->sight.actor, 0);
  return Go(w, 17, ADVANCE);
}
static u32 EventTrainerEyeSub_Finish(TrainerEyeWork *w) {
  w->done = TRUE;
  return STAY;
}

// The position in this table is the state number, 0 to 17, and the numbers passed to Go refer to
// it. Adding or moving a routine means renumbering those calls.
QZ_MACHDATA static u32 (*EVENT_TRAINER_EYE_ROUTINES[])(TrainerEyeWork *) = {
    EventTrainerEyeSub_StartMove,         EventTrainerEyeSub_ForceTrainerDir,     EventTrainerEyeSub_DecideJumpOut,
    EventTrainerEyeSub_TurnTrainer,       EventTrainerEyeSub_WaitTurnTrainer,     EventTrainerEyeSub_StartTerrainEffect,
    EventTrainerEyeSub_WaitTerrainEffect, EventTrainerEyeSub_JumpOut,             EventTrainerEyeSub_WaitJumpOut,
    EventTrainerEyeSub_Wait30F,           EventTrainerEyeSub_DecideWalkOrStop,    EventTrainerEyeSub_WalkOneStepToPlayer,
    EventTrainerEyeSub_DecrementClashDist, EventTrainerEyeSub_Wait8F,             EventTrainerEyeSub_TurnPlayer,
    EventTrainerEyeSub_WaitTurnPlayer,    EventTrainerEyeSub_SetIdleMoveCode,     EventTrainerEyeSub_Finish,
};

// Runs states until one returns STAY or the work is done, and returns TRUE once it is done. The
// caller must then free the work.
BOOL EventTrainerEye_Update(TrainerEyeWork *w) {
  while (!w->done && (u32)w->state < sizeof EVENT_TRAINER_EYE_ROUTINES / sizeof EVENT_TRAINER_EYE_ROUTINES[0] &&
         EVENT_TRAINER_EYE_ROUTINES[w->state](w) == ADVANCE) {
  }
  return w->done;
}

namespace {
// A null entry stands for an approach that has ended or was never given.
struct EyeEventWork {
  TrainerEyeWork *data[2];
};
} // namespace

// Both approaches move on in each call. A finished one is freed and its entry cleared at once, so
// it is not updated again, and the event ends when both entries are null.
static BOOL EventTrainerEye_Callback(GameEvent *, int *, void *work) {
  EyeEventWork *w = (EyeEventWork *)work;
  for (auto &d : w->data) {
    if (d && EventTrainerEye_Update(d)) {
      QJL_HeapFree(d);
      d = nullptr;
    }
  }
  return !w->data[0] && !w->data[1];
}

// The event takes ownership of both works and frees them itself. For a lone trainer data1 may be
// null.
GameEvent *EventTrainerEye_Create(GameSystem *system, TrainerEyeWork *data0, TrainerEyeWork *data1) {
  GameEvent *event = GameEvent_Create(system, nullptr, EventTrainerEye_Callback, sizeof(EyeEventWork));
  EyeEventWork *w = (EyeEventWork *)GameEvent_GetData(event);
  w->data[0] = data0;
  w->data[1] = data1;
  return event;
}

} // namespace QZ_NS
