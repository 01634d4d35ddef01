// Trainer sight: each frame without an event, the first unbeaten trainer in
// actor-slot order whose line reaches the player over a clear path, a second
// trainer or the partner where the battle asks for two, and the clash
// script started on the first; then the approach that script runs, walking
// the trainers up to the player side by side.
#include "m1/trainer_eye.h"

#include "base/machine_mem.h"
#include "host/asset.h"

#include "m1/field_acmd.h"
#include "m1/field_actor.h"
#include "m1/field_actor_grid.h"
#include "m1/field_actor_movecode.h"
#include "m1/field_event_check.h"
#include "m1/field_player.h"
#include "m1/field_waterfall.h"
#include "m1/event_mapchange.h"
#include "m1/fieldmap.h"
#include "m1/fldeff_emotion.h"
#include "m1/field_effects.h"
#include "m1/game_system.h"
#include "m1/trainer_flags.h"

namespace QZ_NS {

// Works in two halves: a check that picks who reacts, and a state machine that plays the reaction.
// EventTrainerEye_CheckAll fills one or two TrainerSightSetup records, and these are copied into
// the clash script's slots, so they can live on its stack. For the approach,
// EventTrainerEye_CreateData copies a slot's record into a work, and EventTrainerEye_Create ties
// up to two works to one event, which steps them until both are done. The distance the check
// measured becomes the count of steps left to walk, and the direction it found is the one the
// trainer turns and walks in.
QZ_MACHDATA char trainer_eye_sFileName[32];
QZ_ASSET(QZ_GAME_CODE, "trainer_eye_sFileName", trainer_eye_sFileName, "u8")

namespace {
// The direction values index the sight function table, so their order must match it. The face and
// walk values are bases that GetAcmdForDir combines with a direction.
enum : u32 {
  DIR_UP = 0,
  DIR_DOWN = 1,
  DIR_LEFT = 2,
  DIR_RIGHT = 3,
  ACMD_FACE = 0,
  ACMD_WALK_ONE = 12,
  ACMD_JUMP_OUT = 101,
  HIDING_CODE_FIRST = 51,
  HIDING_CODE_LAST = 54,
  PAUSE_AFTER_SEEN = 30,
  PAUSE_BESIDE = 8,
};
// Distinct from any real distance: the sight functions return at least 1 when the player is seen.
enum : s32 { NO_SIGHT = -1 };
}  // namespace

// ---------------------------------------------------------------- the line of sight

// Positions are x, height level, z.
static s32 EventTrainerEye_CalcLineOfSight_U(s32 range, const s16 *t, const s16 *p) {
  // Up is towards smaller z. With the trainer at z 10 and range 4, players at z 6 to 9 are seen,
  // and one at z 7 gives 3. The trainer's own cell doesn't count, and x and height level must
  // match exactly.
  if (t[0] != p[0] || t[1] != p[1] || !(p[2] < t[2] && p[2] >= t[2] - range)) return NO_SIGHT;
  return t[2] - p[2];
}
static s32 EventTrainerEye_CalcLineOfSight_D(s32 range, const s16 *t, const s16 *p) {
  if (t[0] != p[0] || t[1] != p[1] || !(t[2] < p[2] && t[2] + range >= p[2])) return NO_SIGHT;
  return p[2] - t[2];
}
static s32 EventTrainerEye_CalcLineOfSight_L(s32 range, const s16 *t, const s16 *p) {
  if (t[2] != p[2] || t[1] != p[1] || !(p[0] < t[0] && p[0] >= t[0] - range)) return NO_SIGHT;
  return t[0] - p[0];
}
static s32 EventTrainerEye_CalcLineOfSight_R(s32 range, const s16 *t, const s16 *p) {
  if (t[2] != p[2] || t[1] != p[1] || !(t[0] < p[0] && t[0] + range >= p[0])) return NO_SIGHT;
  return p[0] - t[0];
}

// Indexed by direction: up, down, left, right.
QZ_MACHDATA static s32 (*TRAINER_LOS_DIST_FUNCTIONS[4])(s32, const s16 *, const s16 *) = {
    EventTrainerEye_CalcLineOfSight_U, EventTrainerEye_CalcLineOfSight_D, EventTrainerEye_CalcLineOfSight_L,
    EventTrainerEye_CalcLineOfSight_R};

s32 EventTrainerEye_CalcLineOfSight(u32 direction, s32 range, const s16 *trainerPos, const s16 *playerPos) {
  // Keeps an unknown direction from reading past the four table entries.
  if (direction > DIR_RIGHT) return NO_SIGHT;
  return TRAINER_LOS_DIST_FUNCTIONS[direction](range, trainerPos, playerPos);
}

// Without an encounter system no tile is special, so the path isn't blocked by one.
static BOOL IsSpecialEncountTile(void *encountSystem, s32 x, s32 y, s32 z) {
  const u16 at[3] = {(u16)x, (u16)y, (u16)z};
  return encountSystem && EncountState_CheckSpecialEncountPos(encountSystem, at);
}

// Walks the cells from the one in front of the trainer to the player's, and returns TRUE when
// something is in the way. At distance 3 the first two cells must be free of hits, and the third
// must report an actor and nothing else, since the player stands there. A special encounter tile
// blocks on any of the cells, the player's own included.
BOOL EventTrainerEye_CheckPathObstacle(FldActor *trainer, u32 direction, s32 distance, void *encountSystem) {
  if (distance == 0) return FALSE;
  const s32 dx = GetDirectionVectorCompX((s32)direction), dz = GetDirectionVectorCompZ((s32)direction);
  s32 x = GetGPosX(trainer) + dx, z = GetGPosZ(trainer) + dz;
  const s32 y = FldAct_GetGPosY(trainer);
  for (s32 i = 0;; i++, x += dx, z += dz) {
    // The trainer's own walk area never hides the player.
    const u32 hit = ActorRouteCollCheck(trainer, x, y, z, (s32)direction) & ~(u32)ROUTE_OUTSIDE_WALK_AREA;
    const BOOL last = i >= distance - 1;
    // The last cell is the opposite case of the others: no hit at all there would mean the player
    // isn't where the distance says.
    if (last ? hit != ROUTE_ACTOR : hit != 0) return TRUE;
    if (IsSpecialEncountTile(encountSystem, x, y, z)) return TRUE;
    if (last) return FALSE;
  }
}

u32 EventTrainerEye_GetSightType(FldActor *actor) { return EvType_GetSightType(GetActorEvType(actor)); }

static void GridOf(FldActor *actor, s16 *out) {
  out[0] = (s16)GetGPosX(actor);
  out[1] = (s16)FldAct_GetGPosY(actor);
  out[2] = (s16)GetGPosZ(actor);
}

// The distance along `direction` when the path there is clear, else none.
static s32 SightAlong(FldActor *actor, u32 direction, s32 range, const s16 *t, const s16 *p, void *encountSystem) {
  const s32 d = EventTrainerEye_CalcLineOfSight(direction, range, t, p);
  if (d == NO_SIGHT || EventTrainerEye_CheckPathObstacle(actor, direction, d, encountSystem)) return NO_SIGHT;
  return d;
}

// Same test as the full check, but for one direction and range given by the caller, and without
// looking at the actor's sight type.
s32 EventTrainerEyeSub_GetPlayerDistance(FldActor *actor, u32 dir, s32 range, void *encountSystem) {
  FldActor *player = FindFieldActor(actor->system, FLDACT_PLAYER_ID);
  if (!player) return NO_SIGHT;
  s16 t[3], p[3];
  GridOf(actor, t);
  GridOf(player, p);
  return SightAlong(actor, dir, range, t, p, encountSystem);
}

// Returns the distance and writes the direction, which is left untouched when there is no sight.
// Actors with other sight types are turned away before their range is read.
s32 EventTrainerEye_CheckActorClash(void *encountSystem, FldActor *actor, FldActor *player, s16 *outDirection) {
  const u32 sight = EventTrainerEye_GetSightType(actor);
  if (sight != SIGHT_FACING && sight != SIGHT_AROUND) return NO_SIGHT;
  const s32 range = (s16)GetActorUserParam(actor, 0);
  s16 t[3], p[3];
  GridOf(actor, t);
  GridOf(player, p);
  const u32 ways = sight == SIGHT_FACING ? 1 : 4;
  // A facing trainer gets one try in the direction it faces, the other type tries all four. At
  // most one of the four can match, because the player must share the trainer's row or column and
  // lie strictly to one side, so the order doesn't change the result.
  for (u32 i = 0; i < ways; i++) {
    const u32 dir = sight == SIGHT_FACING ? (u32)GetActorFaceDir(actor) : DIR_UP + i;
    const s32 d = SightAlong(actor, dir, range, t, p, encountSystem);
    if (d == NO_SIGHT) continue;
    *outDirection = (s16)dir;
    return d;
  }
  return NO_SIGHT;
}

// ---------------------------------------------------------------- the check

void InitFieldScriptTrainerSetup(TrainerSightSetup *out, FldActor *actor, s32 distance, s32 direction) {
  // The pairKind field isn't set here; ClashAlone or EventTrainerEye_SetupPair must set it before
  // the record goes into a slot.
  out->actor = actor;
  out->distance = distance;
  out->direction = direction;
  out->scriptId = FldAct_GetSCRID(actor);
  out->trainerId = GetNPCTrainerID(actor);
}

static FldActor *PlayerActorOf(Field *field) {
  FieldPlayer *player = Field_GetPlayer(field);
  return player ? FieldPlayer_GetActor(player) : nullptr;
}

// `excluded` lets a second search skip the trainer found by the first; null excludes nobody. When
// nobody is found, `out` keeps what it held.
BOOL EventTrainerEye_FindClashActor(Field *field, FldActor *excluded, TrainerSightSetup *out) {
  FldActSys *sys = Field_GetActorSystem(field);
  FldActor *player = PlayerActorOf(field);
  if (!sys || !player) return FALSE;
  FldActor *actor;
  u32 index = 0;
  while (NextActor(sys, &actor, &index)) {
    if (actor == player || actor == excluded) continue;
    s16 dir = 0;
    const s32 d = EventTrainerEye_CheckActorClash(Field_GetEncountSystem(field), actor, player, &dir);
    // A beaten trainer in view doesn't end the search; the next actors are still tried.
    if (d == NO_SIGHT || CheckTrainerAlreadyDefeated(field, actor)) continue;
    InitFieldScriptTrainerSetup(out, actor, d, dir);
    return TRUE;
  }
  return FALSE;
}

// A double trainer's other actor: the first looking actor of the same trainer.
static FldActor *EventTrainerEye_FindPairedTrainer(Field *field, FldActor *first, u32 trainerId) {
  FldActor *actor;
  u32 index = 0;
  while (NextActor(Field_GetActorSystem(field), &actor, &index)) {
    if (actor == first) continue;
    const u32 sight = EventTrainerEye_GetSightType(actor);
    // Both actors of a pair have the same trainer id, though their script ids differ. The partner
    // needn't see the player itself, so neither its line nor its range is tested.
    if ((sight == SIGHT_FACING || sight == SIGHT_AROUND) && GetNPCTrainerID(actor) == trainerId) return actor;
  }
  return nullptr;
}

GameEvent *CreateTrainerClashEvent(Field *field, FldActor *trainer) {
  return EventScriptCall_Create(Field_GetGameSystem(field), TRAINER_CLASH_SCRIPT, trainer, Field_GetHeapID(field));
}

void EventTrainerEye_SetupPair(GameEvent *event, TrainerSightSetup *a, TrainerSightSetup *b, s32 pairKind) {
  // Must precede the slot setup, which copies the records; a kind set later wouldn't reach the
  // script.
  a->pairKind = b->pairKind = pairKind;
  SetupTrainerClashSlot(event, 0, a);
  SetupTrainerClashSlot(event, 1, b);
}

// Fills slot 0 alone, for a battle with one trainer actor.
static GameEvent *ClashAlone(Field *field, TrainerSightSetup *a) {
  GameEvent *event = CreateTrainerClashEvent(field, a->actor);
  a->pairKind = TRAINER_PAIR_SINGLE;
  SetupTrainerClashSlot(event, 0, a);
  return event;
}

// The first trainer found decides the outcome. If its battle type can't be fought with the party's
// able members, the result is null and no later trainer is tried. The event is created but not run
// here; that is left to the caller.
GameEvent *EventTrainerEye_CheckAll(Field *field) {
  TrainerSightSetup a{}, b{};
  if (!EventTrainerEye_FindClashActor(field, nullptr, &a)) return nullptr;
  const u32 type = (u8)getBattleType((u16)a.trainerId);
  const u32 able = FieldEventProvider_CountAlivePartyMembers(Field_GetGameSystem(field));
  switch (type) {
  case 0:
    // With two able members a second trainer in view joins in, whatever its own battle type. With
    // one, or with nobody else in view, the first fights alone.
    if (able >= 2 && EventTrainerEye_FindClashActor(field, a.actor, &b)) {
      GameEvent *event = CreateTrainerClashEvent(field, a.actor);
      EventTrainerEye_SetupPair(event, &a, &b, TRAINER_PAIR_TWO);
      return event;
    }
    return ClashAlone(field, &a);
  case 1: {
    if (able < 2) return nullptr;
    // A pair whose other actor is not on the map cannot fight: no reaction.
    FldActor *partner = EventTrainerEye_FindPairedTrainer(field, a.actor, a.trainerId);
    if (!partner) return nullptr;
    // The partner gets the first trainer's distance and direction, so both walk the same number of
    // steps the same way and end up side by side.
    InitFieldScriptTrainerSetup(&b, partner, a.distance, a.direction);
    GameEvent *event = CreateTrainerClashEvent(field, a.actor);
    EventTrainerEye_SetupPair(event, &a, &b, TRAINER_PAIR_DOUBLE);
    return event;
  }
  case 2:
  // These types need three able members; with fewer, the trainer doesn't react.
  case 3: return able >= 3 ? ClashAlone(field, &a) : nullptr;
  default: return nullptr;
  }
}

// ---------------------------------------------------------------- the approach

TrainerEyeWork *EventTrainerEye_CreateData(HeapID heap, Field *field, TrainerSlot *slot, u32 slotIndex) {
  auto *w = (TrainerEyeWork *)QJL_HeapAllocate(heap, sizeof(TrainerEyeWork), TRUE, trainer_eye_sFileName, __LINE__);
  // A copy, so counting down the distance during the walk leaves the slot's record as it was.
  w->setup = slot->setup;
  w->slot = (s32)slotIndex;
  w->field = field;
  w->player = Field_GetPlayer(field);
  return w;
}

namespace {
// NEXT_FRAME ends the loop in EventTrainerEye_Update for this frame; GO_ON runs the following
// state at once.
enum : BOOL { NEXT_FRAME = FALSE, GO_ON = TRUE };

FldActor *Trainer(TrainerEyeWork *w) { return w->setup.actor; }
FldActor *Player(TrainerEyeWork *w) { return FieldPlayer_GetActor(w->player); }
BOOL To(TrainerEyeWork *w, s32 state, BOOL goOn) {
  w->state = state;
  return goOn;
}
}  // namespace

static BOOL EventTrainerEyeSub_StartMove(TrainerEyeWork *w) {
  // A trainer caught mid-step finishes it first.
  if (IsActorFlag16(Trainer(w))) EnableActorMovement(Trainer(w));
  return To(w, 1, GO_ON);
}
static BOOL EventTrainerEyeSub_ForceTrainerDir(TrainerEyeWork *w) {
  // Waits for the step to end before turning, then stops the trainer's own movement so that it
  // can't wander off during the approach.
  if (IsActorFlag16(Trainer(w))) return NEXT_FRAME;
  CheckSetActorFaceDir(Trainer(w), w->setup.direction);
  DisableActorMovement(Trainer(w));
  return To(w, 2, GO_ON);
}
static BOOL EventTrainerEyeSub_DecideJumpOut(TrainerEyeWork *w) {
  // The player's running command must end first, so that the distance measured still holds when
  // the trainer walks.
  if (!FldAct_CheckAcmdEnd(Player(w))) return NEXT_FRAME;
  const u32 code = GetActorMoveCode(Trainer(w));
  // Move codes 51 to 54 go to the jump out in state 7, others to the turn and the bubble from
  // state 3. Both branches meet again at state 9.
  return To(w, code >= HIDING_CODE_FIRST && code <= HIDING_CODE_LAST ? 7 : 3, GO_ON);
}
static BOOL EventTrainerEyeSub_TurnTrainer(TrainerEyeWork *w) {
  // A new command is given only once the earlier ones are finished.
  if (!IsAllActorAcmdFinished(Trainer(w))) return NEXT_FRAME;
  FldAct_SetAcmd(Trainer(w), GetAcmdForDir((u32)w->setup.direction, ACMD_FACE));
  return To(w, 4, NEXT_FRAME);
}
static BOOL EventTrainerEyeSub_WaitTurnTrainer(TrainerEyeWork *w) {
  if (!FldAct_CheckAcmdEnd(Trainer(w))) return NEXT_FRAME;
  return To(w, 5, GO_ON);
}
static BOOL EventTrainerEyeSub_StartTerrainEffect(TrainerEyeWork *w) {
  w->bubble = FldeffEmotionBubble_SetActor(Field_GetFieldEffects(w->field), Trainer(w), 0, FALSE);
  return To(w, 6, NEXT_FRAME);
}
static BOOL EventTrainerEyeSub_WaitTerrainEffect(TrainerEyeWork *w) {
  // The bubble may be null, in which case there is nothing to wait for or delete and the approach
  // goes on.
  if (w->bubble && !FldeffEmotionBubble_IsFinished(w->bubble)) return NEXT_FRAME;
  if (w->bubble) FieldEffects_DeleteObject(w->bubble);
  w->bubble = nullptr;
  return To(w, 9, NEXT_FRAME);
}
static BOOL EventTrainerEyeSub_JumpOut(TrainerEyeWork *w) {
  FldAct_SetAcmd(Trainer(w), ACMD_JUMP_OUT);
  return To(w, 8, NEXT_FRAME);
}
static BOOL EventTrainerEyeSub_WaitJumpOut(TrainerEyeWork *w) {
  if (!FldAct_CheckAcmdEnd(Trainer(w))) return NEXT_FRAME;
  return To(w, 9, NEXT_FRAME);
}
static BOOL EventTrainerEyeSub_Wait30F(TrainerEyeWork *w) {
  // The count goes up before the test, so the 30th call passes. It is put back to 0 because the
  // later pause in state 13 uses the same counter.
  if (++w->frames < (s32)PAUSE_AFTER_SEEN) return NEXT_FRAME;
  w->frames = 0;
  return To(w, 10, NEXT_FRAME);
}
// Stops with one cell between positions, beside the player: a distance of 3 gives two steps.
// States 10, 11 and 12 form the walking loop.
static BOOL EventTrainerEyeSub_DecideWalkOrStop(TrainerEyeWork *w) { return To(w, w->setup.distance > 1 ? 11 : 13, GO_ON); }
static BOOL EventTrainerEyeSub_WalkOneStepToPlayer(TrainerEyeWork *w) {
  if (!IsAllActorAcmdFinished(Trainer(w))) return NEXT_FRAME;
  FldAct_SetAcmd(Trainer(w), GetAcmdForDir((u32)w->setup.direction, ACMD_WALK_ONE));
  return To(w, 12, NEXT_FRAME);
}
static BOOL EventTrainerEyeSub_DecrementClashDist(TrainerEyeWork *w) {
  if (!FldAct_CheckAcmdEnd(Trainer(w))) return NEXT_FRAME;
  // Lowered after the step has ended, so the distance matches where the trainer stands. State 10
  // then runs in the same frame and the next step follows without a gap.
  w->setup.distance--;
  return To(w, 10, GO_ON);
}
static BOOL EventTrainerEyeSub_Wait8F(TrainerEyeWork *w) {
  if (++w->frames < (s32)PAUSE_BESIDE) return NEXT_FRAME;
  w->frames = 0;
  return To(w, 14, GO_ON);
}
static BOOL EventTrainerEyeSub_TurnPlayer(TrainerEyeWork *w) {
  FldActor *player = Player(w);
  // Worked out from the positions now, after the walk, so the player turns towards the place where
  // this trainer stopped.
  const s32 dir = GetDirFromPosToPos(GetGPosX(player), GetGPosZ(player), GetGPosX(Trainer(w)), GetGPosZ(Trainer(w)));
  // A pair's second actor leaves the turn to the first.
  if (GetActorFaceDir(player) == dir || (w->slot == 1 && w->setup.pairKind != TRAINER_PAIR_TWO)) {
    // Skips the wait in state 15, since no turn was started for it to wait on.
    return To(w, 16, NEXT_FRAME);
  }
  if (!IsAllActorAcmdFinished(player)) return NEXT_FRAME;
  FldAct_SetAcmd(player, GetAcmdForDir((u32)dir, ACMD_FACE));
  return To(w, 15, NEXT_FRAME);
}
static BOOL EventTrainerEyeSub_WaitTurnPlayer(TrainerEyeWork *w) {
  if (!FldAct_CheckAcmdEnd(Player(w))) return NEXT_FRAME;
  FldAct_EndAcmd(Player(w));
  return To(w, 16, GO_ON);
}
static BOOL EventTrainerEyeSub_SetIdleMoveCode(TrainerEyeWork *w) {
  // The last command is ended before the move code is changed to 0, so the trainer stays put once
  // the approach is over.
  FldAct_EndAcmd(Trainer(w));
  ChangeActorMoveCodeSeq(Trainer(w), 0);
  return To(w, 17, GO_ON);
}
static BOOL EventTrainerEyeSub_Finish(TrainerEyeWork *w) {
  // The state isn't changed, so further calls would end up here again.
  w->done = TRUE;
  return NEXT_FRAME;
}

// The position in the table is the state number that the routines pass to To, so inserting or
// moving an entry means renumbering those calls.
QZ_MACHDATA static BOOL (*EVENT_TRAINER_EYE_ROUTINES[TRAINER_EYE_STATES])(TrainerEyeWork *) = {
    EventTrainerEyeSub_StartMove,          EventTrainerEyeSub_ForceTrainerDir,
    EventTrainerEyeSub_DecideJumpOut,      EventTrainerEyeSub_TurnTrainer,
    EventTrainerEyeSub_WaitTurnTrainer,    EventTrainerEyeSub_StartTerrainEffect,
    EventTrainerEyeSub_WaitTerrainEffect,  EventTrainerEyeSub_JumpOut,
    EventTrainerEyeSub_WaitJumpOut,        EventTrainerEyeSub_Wait30F,
    EventTrainerEyeSub_DecideWalkOrStop,   EventTrainerEyeSub_WalkOneStepToPlayer,
    EventTrainerEyeSub_DecrementClashDist, EventTrainerEyeSub_Wait8F,
    EventTrainerEyeSub_TurnPlayer,         EventTrainerEyeSub_WaitTurnPlayer,
    EventTrainerEyeSub_SetIdleMoveCode,    EventTrainerEyeSub_Finish,
};

// Runs states until one asks for the next frame, so several short ones can pass in a single call.
// TRUE means the work may be freed.
BOOL EventTrainerEye_Update(TrainerEyeWork *w) {
  while ((u32)w->state < TRAINER_EYE_STATES && EVENT_TRAINER_EYE_ROUTINES[w->state](w)) {
  }
  return w->done == TRUE;
}

namespace {
struct TrainerEyeEventWork {
  TrainerEyeWork *works[SCRIPT_TRAINER_SLOTS];
};
}  // namespace

int EventTrainerEye_Callback(GameEvent *, int *, void *work) {
  auto *e = (TrainerEyeEventWork *)work;
  for (TrainerEyeWork *&w : e->works) {
    if (w && EventTrainerEye_Update(w)) {
      // The event owns its works and frees each one as it finishes. Clearing the pointer keeps it
      // from being stepped or freed again while the other trainer is still walking.
      QJL_HeapFree(w);
      w = nullptr;
    }
  }
  // An empty slot counts as finished, so a lone trainer with null in the second slot needs no
  // special case.
  return !e->works[0] && !e->works[1] ? GAME_EVENT_FINISHED : GAME_EVENT_CONTINUE;
}

// Takes over both works, which the callback frees; the creator must not free them too.
GameEvent *EventTrainerEye_Create(GSYS *gsys, TrainerEyeWork *work0, TrainerEyeWork *work1) {
  GameEvent *event = GameEvent_Create(gsys, nullptr, EventTrainerEye_Callback, sizeof(TrainerEyeEventWork));
  auto *e = (TrainerEyeEventWork *)GameEvent_GetData(event);
  e->works[0] = work0;
  e->works[1] = work1;
  return event;
}

}  // namespace QZ_NS
