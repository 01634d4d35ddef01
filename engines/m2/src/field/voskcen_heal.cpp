// The creature centre's healing machine and the hall-of-fame recorder.
#include "m2/voskcen_heal.h"

#include <cstring>

#include "host/asset.h"
#include "base/machine_mem.h"

#include "m2/field_g3d_mapper.h"
#include "m2/field_player.h"
#include "m2/field_prop.h"
#include "m2/field_snd_event.h"
#include "m2/fieldmap.h"
#include "m2/game_data.h"
#include "m2/game_system.h"
#include "m2/g3d_sys.h"
#include "m2/services.h"
#include "m2/snd.h"
#include "m2/vsk.h"

namespace QZ_NS {

// Runs three short field events: the healing machine, the hall-of-fame machine and the closing of
// the computer. Each one keeps its work in the GameEvent's data and uses the sequence number as
// its state, with TRUE from the callback ending it. The two machines are looked up near the player
// when their event is created; balls then appear one at a time at offsets from these tables, the
// animations start together, and the event waits for them. The computer event starts its animation
// in the first call and then waits only for the sound.
QZ_MACHDATA VEC_Vec VOSKCEN_HEAL_VRENSBALL_POSITIONS[MACHINE_BALLS_MAX];
QZ_ASSET(QZ_GAME_CODE, "voskcen_heal_VOSKCEN_HEAL_VRENSBALL_POSITIONS", VOSKCEN_HEAL_VRENSBALL_POSITIONS, "fx32*3")
QZ_MACHDATA VEC_Vec sBallPositions[MACHINE_BALLS_MAX];
QZ_ASSET(QZ_GAME_CODE, "voskcen_heal_sBallPositions", sBallPositions, "fx32*3")

enum : u32 {
  PROP_KIND_HEAL_MACHINE = 3,
  PROP_KIND_HALL_OF_FAME = 8,
  BALL_MODEL = 98,
  SE_BALL = 1384,
  ME_HEAL = 1300,
  // Ball intervals and the delay are counted in callback calls, through the work's frames counter.
  HEAL_BALL_FRAMES = 15,
  HOF_BALL_FRAMES = 20,
  ANIMATION_DELAY = 10,
  PROP_KIND_COMPUTER = 4,
  SE_LOG_OFF = 1373,
  COMPUTER_CLOSE_SET = 2,
};
// These are fixed-point values with 12 fraction bits, so FX_ONE is 1.0, 0x50000 is 80 units and
// 0x10000 is 16.
enum : s32 { MACHINE_SEARCH_RANGE = 0x50000, COMPUTER_SEARCH_RANGE = 0x10000, FX_ONE = 0x1000 };

// The first machine prop within five grids of the player, and its place.
static FieldChunkPropHolder *FindMachine(FieldPropSystem *props, Field *field, u32 kind, VEC_Vec *pos) {
  FieldPlayer *player = Field_GetPlayer(field);
  if (!props || !player) return nullptr;  // no map or no player: no machine
  VEC_Vec at;
  FieldPlayer_GetWPos(player, &at);
  // The area is bounded in x and z only, so height plays no part in the search.
  const FieldPropSearchArea area{at.x - MACHINE_SEARCH_RANGE, at.x + MACHINE_SEARCH_RANGE, at.z - MACHINE_SEARCH_RANGE,
                                 at.z + MACHINE_SEARCH_RANGE};
  FieldChunkPropHolder *machine = FieldPropSystem_FindProp(props, kind, &area);
  // pos is left untouched when no machine is found.
  if (machine) FieldChunkPropHolder_GetPosAbs(machine, pos);
  return machine;
}

// A new ball prop on the machine at its table offset, counted, with its sound.
static void SpawnBall(FieldPropSystem *props, const VEC_Vec &machine, const VEC_Vec &offset, FieldPropHandle **slot,
                      u8 *shown) {
  // The ball gets unit scale and no rotation of its own. The count goes up even if no handle could
  // be made, so a callback waiting for the full number still moves on.
  QJL_G3DObjStatus t;
  std::memset(&t, 0, sizeof t);
  t.trans = VEC_Vec{machine.x + offset.x, machine.y + offset.y, machine.z + offset.z};
  t.scale = VEC_Vec{FX_ONE, FX_ONE, FX_ONE};
  MTX_Identity33(&t.rotate);
  *slot = props ? FieldPropSystem_CreateHandleNew(props, BALL_MODEL, &t) : nullptr;
  (*shown)++;
  QJL_SndSEPlay(SE_BALL);
}

// Both the offset tables and the handle arrays are indexed by ball number, so the count must not
// exceed MACHINE_BALLS_MAX.
static u8 ClampBalls(u32 n) { return (u8)(n > MACHINE_BALLS_MAX ? MACHINE_BALLS_MAX : n); }

// ---------------------------------------------------------------- healing

void EventVoskCenHeal_Init(VoskCenHealWork *w, GameSystem *system, u32 ballCount) {
  w->heapId = GAMESYS_HEAP;
  w->field = GSYS_GetField(system);
  w->props = FieldG3DMapper_GetBMSystem(Field_GetG3DMapper(w->field));
  w->machine = FindMachine(w->props, w->field, PROP_KIND_HEAL_MACHINE, &w->machinePos);
  w->ballCount = ClampBalls(ballCount);
}

void EventVoskCenHeal_SpawnVrensBall(VoskCenHealWork *w) {
  if (w->ballsShown >= w->ballCount) return;
  // Offset and slot are both picked with ballsShown before SpawnBall raises it, so ball n uses
  // entry n of each array.
  SpawnBall(w->props, w->machinePos, VOSKCEN_HEAL_VRENSBALL_POSITIONS[w->ballsShown], &w->balls[w->ballsShown],
            &w->ballsShown);
}

// Changing state through here restarts the frame count, which the delay in state 1 relies on.
void EventVoskCenHeal_ChangeState(VoskCenHealWork *w, int *seq, int state) {
  *seq = state;
  w->frames = 0;
}

// Balls and machine are started in the same call so that they run together; missing handles are
// skipped.
void EventVoskCenHeal_StartAnimations(VoskCenHealWork *w) {
  for (u32 i = 0; i < w->ballsShown; i++)
    if (w->balls[i]) FieldPropHandle_CallAnmCmd(w->balls[i], 0, 0);
  if (w->machine) FieldChunkPropHolder_CallAnmCmd(w->props, w->machine, 0, 0);
}

// Only the balls are asked, not the machine. With no balls the answer is TRUE at once.
BOOL EventVoskCenHeal_IsAnimationDone(VoskCenHealWork *w) {
  for (u32 i = 0; i < w->ballsShown; i++)
    if (w->balls[i] && !FieldPropHandle_IsAnmIdle(w->balls[i], 0)) return FALSE;
  return TRUE;
}

void EventVoskCenHeal_PauseAnimation(VoskCenHealWork *w) {
  for (u32 i = 0; i < w->ballsShown; i++)
    if (w->balls[i]) FieldPropHandle_CallAnmCmd(w->balls[i], 0, 3);
}

void EventVoskCenHeal_End(VoskCenHealWork *w) {
  // All slots are visited, not just those shown, and cleared so that no freed handle is left
  // behind.
  for (FieldPropHandle *&h : w->balls) {
    FieldPropHandle_Free(h);
    h = nullptr;
  }
}

// States run from 0 to 4: place balls, short delay, animation, finishing the music, cleanup.
// Changes of state return early and skip the increment at the bottom, so a new state begins with
// frames at 0.
BOOL EventVoskCenHeal_Callback(GameEvent *ev, int *seq, void *data) {
  VoskCenHealWork *w = (VoskCenHealWork *)data;
  switch (*seq) {
  case 0:
    // One ball comes every 15 calls. Three balls appear at frames 0, 15 and 30, and the state
    // changes in the same call as the last one.
    if (w->frames % HEAL_BALL_FRAMES == 0) EventVoskCenHeal_SpawnVrensBall(w);
    if (w->ballsShown >= w->ballCount) {
      EventVoskCenHeal_ChangeState(w, seq, 1);
      return FALSE;
    }
    break;
  case 1:
    // The count starts at 0 and must exceed 10, so the animations begin on the twelfth call of
    // this state.
    if (w->frames > ANIMATION_DELAY) {
      EventVoskCenHeal_StartAnimations(w);
      // The state moves on in the same call, so the healing music event is chained only once.
      GameEvent_ChainNext(ev, EventMEPlay_Create(ev->system, ME_HEAL));
      EventVoskCenHeal_ChangeState(w, seq, 2);
      return FALSE;
    }
    break;
  case 2:
    if (EventVoskCenHeal_IsAnimationDone(w)) {
      EventVoskCenHeal_PauseAnimation(w);
      EventVoskCenHeal_ChangeState(w, seq, 3);
      return FALSE;
    }
    break;
  case 3:
    GameEvent_ChainNext(ev, EventPushBGMFinish_Create(ev->system, 0, 6));
    EventVoskCenHeal_ChangeState(w, seq, 4);
    return FALSE;
  default:
    EventVoskCenHeal_End(w);
    return TRUE;
  }
  w->frames++;
  return FALSE;
}

GameEvent *EventVoskCenHeal_Create(GameSystem *system, GameEvent *parent, u32 ballCount) {
  GameEvent *ev = GameEvent_Create(system, parent, EventVoskCenHeal_Callback, sizeof(VoskCenHealWork));
  EventVoskCenHeal_Init((VoskCenHealWork *)GameEvent_GetData(ev), system, ballCount);
  return ev;
}

// ---------------------------------------------------------------- hall of fame

u32 countNonEggsInParty(GameSystem *system) {
  // Eggs are left out, so the hall-of-fame machine shows one ball for each hatched party member.
  return howManyPartyVosksAreNotEggs(GameData_GetParty(GSYS_GetGameData(system)));
}

void EventHallOfFameMachine_Init(HallOfFameMachineWork *w, GameSystem *system) {
  w->heapId = GAMESYS_HEAP;
  w->field = GSYS_GetField(system);
  w->props = FieldG3DMapper_GetBMSystem(Field_GetG3DMapper(w->field));
  w->machine = FindMachine(w->props, w->field, PROP_KIND_HALL_OF_FAME, &w->machinePos);
  // The machine needs a handle here because the end of its animation is checked through one,
  // unlike in the healing event.
  if (w->machine) w->machineHandle = FieldPropSystem_CreateHandleFromExisting(w->props, w->machine);
  w->ballCount = ClampBalls(countNonEggsInParty(system));
}

void EventHallOfFameMachine_SpawnVrensBall(HallOfFameMachineWork *w) {
  if (w->ballsShown >= w->ballCount) return;
  SpawnBall(w->props, w->machinePos, sBallPositions[w->ballsShown], &w->balls[w->ballsShown], &w->ballsShown);
}

void EventHallOfFameMachine_StartAnimations(HallOfFameMachineWork *w) {
  for (u32 i = 0; i < w->ballsShown; i++)
    if (w->balls[i]) FieldPropHandle_CallAnmCmd(w->balls[i], 0, 2);
  if (w->machineHandle) FieldPropHandle_CallAnmCmd(w->machineHandle, 0, 0);
}

// Here the machine decides, not the balls. A machine that was not found counts as finished, so the
// event cannot wait forever.
BOOL EventHallOfFameMachine_IsAnimationDone(HallOfFameMachineWork *w) {
  return !w->machineHandle || FieldPropHandle_IsAnmFinished(w->machineHandle);
}

// The balls stay on the map; only the machine's handle goes.
void EventHallOfFameMachine_End(HallOfFameMachineWork *w) {
  FieldPropHandle_Free(w->machineHandle);
  w->machineHandle = nullptr;
}

static BOOL EventHallOfFameMachine_Callback(GameEvent *, int *seq, void *data) {
  HallOfFameMachineWork *w = (HallOfFameMachineWork *)data;
  // The cases only choose the next state; the shared code at the bottom applies it and handles the
  // frame counter.
  int next = *seq;
  switch (*seq) {
  case 0:
    // One ball comes every 20 calls, so the third appears at frame 40.
    if (w->frames % HOF_BALL_FRAMES == 0) EventHallOfFameMachine_SpawnVrensBall(w);
    if (w->ballsShown >= w->ballCount) next = 1;
    break;
  case 1:
    if (w->frames > ANIMATION_DELAY) {
      EventHallOfFameMachine_StartAnimations(w);
      next = 2;
    }
    break;
  case 2:
    if (EventHallOfFameMachine_IsAnimationDone(w)) next = 3;
    break;
  default:
    EventHallOfFameMachine_End(w);
    return TRUE;
  }
  // The counter restarts only on a real change of state; otherwise it keeps counting the calls
  // spent in this one.
  if (next != *seq) {
    *seq = next;
    w->frames = 0;
  } else {
    w->frames++;
  }
  return FALSE;
}

GameEvent *EventHallOfFameMachine_Create(GameSystem *system, GameEvent *parent) {
  GameEvent *ev = GameEvent_Create(system, parent, EventHallOfFameMachine_Callback, sizeof(HallOfFameMachineWork));
  EventHallOfFameMachine_Init((HallOfFameMachineWork *)GameEvent_GetData(ev), system);
  return ev;
}

// ---------------------------------------------------------------- the computer

static BOOL pcLogOffSound(GameEvent *, int *seq, void *data) {
  PcLogOffWork *w = (PcLogOffWork *)data;
  switch (*seq) {
  case 0: {
    // Silent mode drops only the sound; the computer's closing animation still plays.
    if (!w->silent) QJL_SndSEPlay(SE_LOG_OFF);
    FieldPropSystem *props = FieldG3DMapper_GetBMSystem(Field_GetG3DMapper(w->field));
    VEC_Vec at;
    FieldPlayer_GetWPos(Field_GetPlayer(w->field), &at);
    const FieldPropSearchArea area{at.x - COMPUTER_SEARCH_RANGE, at.x + COMPUTER_SEARCH_RANGE,
                                   at.z - COMPUTER_SEARCH_RANGE, at.z + COMPUTER_SEARCH_RANGE};
    w->prop = props ? FieldPropSystem_FindProp(props, PROP_KIND_COMPUTER, &area) : nullptr;
    if (w->prop) FieldChunkPropHolder_CallAnmCmd(props, w->prop, COMPUTER_CLOSE_SET, 0);
    *seq = 1;
    return FALSE;
  }
  default:
    // A silent event ends on its second call. Otherwise it lasts until the log-off sound has
    // stopped.
    return w->silent || !QJL_SndIsPlaying(SE_LOG_OFF);
  }
}

// The prop is not looked up here but in the first callback, around the place where the player
// stands by then.
GameEvent *FieldDoorAnime_StartClose(GameEvent *parent, GameSystem *system, Field *field, BOOL silent) {
  GameEvent *ev = GameEvent_Create(system, parent, pcLogOffSound, sizeof(PcLogOffWork));
  PcLogOffWork *w = (PcLogOffWork *)GameEvent_GetData(ev);
  *w = PcLogOffWork{system, field, nullptr, silent ? 1u : 0u};
  return ev;
}

} // namespace QZ_NS
