// The healing machine and the hall-of-fame machine place their balls one by
// one on the machine prop near the player and play them; the PC's events
// play its sounds and animations; the hub's shutdown waits on the lower
// screen. Each runs under the script that started it.
#include "m1/voskcen_heal.h"

#include <cstring>

#include "base/machine_mem.h"
#include "host/asset.h"

#include "m1/field_g3d_mapper.h"
#include "m1/field_player.h"
#include "m1/field_prop.h"
#include "m1/field_snd_event.h"
#include "m1/field_subscreen.h"
#include "m1/fieldmap.h"
#include "m1/g3d_sys.h"
#include "m1/game_data.h"
#include "m1/game_system.h"
#include "m1/snd.h"
#include "m1/vsk.h"

namespace QZ_NS {

// Runs both ball machines as event callbacks over a shared kind of work, VoskCenBallMachine, with
// a state number and a frame counter that Step keeps. MachineInit has to come first, since it
// clears the work, finds the prop and limits the ball count; the callbacks then place balls at a
// steady pace, pause, start the animations and wait for them. The machines differ in ball offsets,
// pace, animation commands and what they free at the end. The PC and hub events are smaller state
// machines with works of their own, where leaving the switch moves to the next state and an early
// return stays in the current one.
QZ_MACHDATA VEC_Vec VOSKCEN_HEAL_VRENSBALL_POSITIONS[MACHINE_BALLS_MAX];
QZ_ASSET(QZ_GAME_CODE, "voskcen_heal_VOSKCEN_HEAL_VRENSBALL_POSITIONS", VOSKCEN_HEAL_VRENSBALL_POSITIONS, "fx32*3")
QZ_MACHDATA VEC_Vec sBallPositions[MACHINE_BALLS_MAX];
QZ_ASSET(QZ_GAME_CODE, "voskcen_heal_sBallPositions", sBallPositions, "fx32*3")

namespace {

enum : u32 { KIND_HEAL_MACHINE = 3, KIND_PC = 4, KIND_HOF_MACHINE = 8 };
// Counted in calls of the callback: a ball every 15 or 20, and a pause of 10 after the last.
enum : u16 { HEAL_EVERY = 15, HOF_EVERY = 20, START_AFTER = 10 };
// Fixed point with 0x1000 as 1.0, so the machines are searched for within 80.0 and the PC within
// 16.0.
enum : FX_fx32 { MACHINE_REACH = 0x50000, PC_REACH = 0x10000, ONE = 0x1000 };

FieldPropSystem *PropsOf(Field *field) { return FieldG3DMapper_GetBMSystem(Field_GetG3DMapper(field)); }

// The first prop of the kind within `reach` of the player in x and z.
FieldChunkPropHolder *FindNearPlayer(Field *field, u32 kind, FX_fx32 reach) {
  FieldPropSystem *props = PropsOf(field);
  FieldPlayer *player = Field_GetPlayer(field);
  // Without props or a player there is no search and the result is null, which the callers must
  // allow for.
  if (!props || !player) return nullptr;
  VEC_Vec at;
  FieldPlayer_GetWPos(player, &at);
  FieldPropSearchArea area;
  area.minX = at.x - reach, area.maxX = at.x + reach;
  area.minZ = at.z - reach, area.maxZ = at.z + reach;
  return FieldPropSystem_FindProp(props, kind, &area);
}

// Clears the whole work, so anything a caller adds must be set afterwards. If no machine is near,
// `machine` stays null and the position stays at zero.
void MachineInit(VoskCenBallMachine *w, GSYS *gsys, u32 kind, u32 balls) {
  std::memset(w, 0, sizeof *w);
  w->field = (Field *)GSYS_GetField(gsys);
  w->heapId = Field_GetHeapID(w->field);
  w->props = PropsOf(w->field);
  w->machine = FindNearPlayer(w->field, kind, MACHINE_REACH);
  if (w->machine) FieldChunkPropHolder_GetPosAbs(w->machine, &w->machinePos);
  // Limited to the size of the offset tables, which PlaceBall indexes by ball number.
  w->ballCount = (u8)(balls < MACHINE_BALLS_MAX ? balls : MACHINE_BALLS_MAX);
}

void PlaceBall(VoskCenBallMachine *w, const VEC_Vec *offsets) {
  // Once the last ball is down further calls do nothing, which also covers a count of 0.
  if (w->ballsPlaced >= w->ballCount || !w->props) return;
  const VEC_Vec &o = offsets[w->ballsPlaced];
  QJL_G3DObjStatus status;
  std::memset(&status, 0, sizeof status);
  // The offsets are relative to the machine, so one table serves wherever it stands on the map.
  status.trans = {w->machinePos.x + o.x, w->machinePos.y + o.y, w->machinePos.z + o.z};
  status.scale = {ONE, ONE, ONE};
  MTX_Identity33(&status.rotate);
  w->balls[w->ballsPlaced++] = FieldPropSystem_CreateHandleNew(w->props, MACHINE_BALL_RESOURCE, &status);
  QJL_SndSEPlay(MACHINE_BALL_SE);
}

// Goes over the balls placed so far, not the full count.
void BallsCommand(VoskCenBallMachine *w, u32 command) {
  for (u32 i = 0; i < w->ballsPlaced; i++) FieldPropHandle_CallAnmCmd(w->balls[i], 0, command);
}

bool BallsIdle(VoskCenBallMachine *w) {
  for (u32 i = 0; i < w->ballsPlaced; i++)
    if (w->balls[i] && !FieldPropHandle_IsAnmIdle(w->balls[i], 0)) return false;
  return true;
}

// A state change starts the frame counter again; every frame but the last
// counts, the changing one too.
int Step(VoskCenBallMachine *w, int *state, int next) {
  // The counter goes to 0 and then up at once, so a new state first sees 1, while the very first
  // state starts from 0. That lets the first ball appear on the first call.
  if (next != *state) *state = next, w->frames = 0;
  w->frames++;
  return GAME_EVENT_CONTINUE;
}

struct PcWork {
  GSYS *gsys;
  Field *field;
  FieldChunkPropHolder *pc;
  s32 silent;
};

void PcCommand(PcWork *w, u32 slot, u32 command) {
  // A PC that wasn't found loses its animation, but the sounds and the states go on without it.
  if (w->pc) FieldChunkPropHolder_CallAnmCmd(PropsOf(w->field), w->pc, slot, command);
}

bool SoundDone(u16 sound) { return !QJL_SndPlayerIsActive(QJL_SndSeqGetPlayerIndex(sound)); }

int pcEntrySound(GameEvent *, int *state, void *work) {
  auto *w = (PcWork *)work;
  switch (*state) {
  case 0:
    QJL_SndSEPlay(PC_SE_OPEN);
    w->pc = FindNearPlayer(w->field, KIND_PC, PC_REACH);
    PcCommand(w, 0, 0);
    break;
  case 1:
    // Returning here keeps state 1, so the idle sound waits until the opening sound has ended.
    if (!SoundDone(PC_SE_OPEN)) return GAME_EVENT_CONTINUE;
    break;
  case 2:
    QJL_SndSEPlay(PC_SE_IDLE);
    PcCommand(w, 1, 2);
    break;
  default: return GAME_EVENT_FINISHED;
  }
  // Reached by the states that break out of the switch; the early returns above skip it.
  ++*state;
  return GAME_EVENT_CONTINUE;
}

int pcIdle(GameEvent *, int *state, void *work) {
  auto *w = (PcWork *)work;
  // The first call starts the animation and the second ends the event, with no wait for a sound.
  if (*state != 0) return GAME_EVENT_FINISHED;
  w->pc = FindNearPlayer(w->field, KIND_PC, PC_REACH);
  PcCommand(w, 1, 2);
  *state = 1;
  return GAME_EVENT_CONTINUE;
}

int pcLogOffSound(GameEvent *, int *state, void *work) {
  auto *w = (PcWork *)work;
  switch (*state) {
  case 0:
    // A silent log off drops the sound and the wait for it, but the closing animation still plays.
    if (!w->silent) QJL_SndSEPlay(PC_SE_CLOSE);
    w->pc = FindNearPlayer(w->field, KIND_PC, PC_REACH);
    PcCommand(w, 2, 0);
    break;
  case 1:
    if (!w->silent && !SoundDone(PC_SE_CLOSE)) return GAME_EVENT_CONTINUE;
    break;
  default: return GAME_EVENT_FINISHED;
  }
  ++*state;
  return GAME_EVENT_CONTINUE;
}

// The PC itself is looked up on the callback's first run, so the search uses the player's position
// at that time.
GameEvent *PcEvent(GameEvent *parent, GSYS *gsys, Field *field, GameEventFunc callback, s32 silent) {
  GameEvent *event = GameEvent_Create(gsys, parent, callback, sizeof(PcWork));
  auto *w = (PcWork *)GameEvent_GetData(event);
  w->gsys = gsys, w->field = field, w->pc = nullptr, w->silent = silent;
  return event;
}

struct HaloxShutdownWork {
  Field *field;
  FieldSubscreen *subscreen;
};

int EventHaloxShutdown_Callback(GameEvent *, int *state, void *work) {
  auto *w = (HaloxShutdownWork *)work;
  switch (*state) {
  // Asks the lower screen for the shutdown display once, then state 1 checks for its reply.
  case 0: FieldSubscreen_ReqChange(w->subscreen, SUBSCREEN_HALOX_SHUTDOWN); break;
  case 1:
    if (FieldSubscreen_GetReturnSubscreen(w->subscreen) != SUBSCREEN_RETURN_SHUTDOWN_DONE) return GAME_EVENT_CONTINUE;
    // The reply is cleared after it is read, so it can't be taken for the answer to a later
    // request.
    FieldSubscreen_ResetReturnSubscreen(w->subscreen);
    break;
  default: FieldSubscreen_ReqChange(w->subscreen, 0); return GAME_EVENT_FINISHED;
  }
  ++*state;
  return GAME_EVENT_CONTINUE;
}

}  // namespace

// ---------------------------------------------------------------- healing machine

void EventVoskCenHeal_SpawnVrensBall(VoskCenBallMachine *w) { PlaceBall(w, VOSKCEN_HEAL_VRENSBALL_POSITIONS); }

int EventVoskCenHeal_Callback(GameEvent *event, int *state, void *work) {
  auto *w = (VoskCenBallMachine *)work;
  switch (*state) {
  case 0:
    // With three balls they appear on calls 1, 16 and 31. The count is compared after placing, so
    // the state changes on the same call as the last ball.
    if (w->frames % HEAL_EVERY == 0) EventVoskCenHeal_SpawnVrensBall(w);
    return Step(w, state, w->ballsPlaced >= w->ballCount ? 1 : 0);
  case 1:
    // The counter enters this state at 1, so ten calls pass and the eleventh starts the
    // animations.
    if (w->frames <= START_AFTER) return Step(w, state, 1);
    BallsCommand(w, 0);
    if (w->machine) FieldChunkPropHolder_CallAnmCmd(w->props, w->machine, 0, 0);
    GameEvent_ChainNext(event, EventMEPlay_Create(GameEvent_GetGameSystem(event), VOSKCEN_HEAL_ME));
    return Step(w, state, 2);
  case 2:
    // Holds until no ball is playing any more, then gives the balls their closing command.
    if (!BallsIdle(w)) return Step(w, state, 2);
    BallsCommand(w, 3);
    return Step(w, state, 3);
  case 3:
    GameEvent_ChainNext(event, EventPushBGMFinish_Create(GameEvent_GetGameSystem(event), 0, 6));
    return Step(w, state, 4);
  default:
    // Unlike the hall-of-fame machine, this one takes its balls away again at the end.
    for (FieldPropHandle *&ball : w->balls) {
      FieldPropHandle_Free(ball);
      ball = nullptr;
    }
    return GAME_EVENT_FINISHED;
  }
}

GameEvent *EventVoskCenHeal_Create(GSYS *gsys, GameEvent *parent, u32 ballCount) {
  GameEvent *event = GameEvent_Create(gsys, parent, EventVoskCenHeal_Callback, sizeof(VoskCenBallMachine));
  // The work has to be ready before the callback first runs, since state 0 reads the ball count at
  // once.
  MachineInit((VoskCenBallMachine *)GameEvent_GetData(event), gsys, KIND_HEAL_MACHINE, ballCount);
  return event;
}

// ---------------------------------------------------------------- hall-of-fame machine

void EventDizuveMachine_SpawnVrensBall(VoskCenBallMachine *w) { PlaceBall(w, sBallPositions); }

// The balls stay in the prop system until the map's props are rebuilt.
int EventDizuveMachine_Callback(GameEvent *, int *state, void *work) {
  auto *w = (VoskCenBallMachine *)work;
  switch (*state) {
  case 0:
    if (w->frames % HOF_EVERY == 0) EventDizuveMachine_SpawnVrensBall(w);
    return Step(w, state, w->ballsPlaced >= w->ballCount ? 1 : 0);
  case 1:
    if (w->frames <= START_AFTER) return Step(w, state, 1);
    // The balls get command 2 here, where the healing machine gives 0, and the machine is driven
    // through its handle so that its end can be tested.
    BallsCommand(w, 2);
    FieldPropHandle_CallAnmCmd(w->machineHandle, 0, 0);
    return Step(w, state, 2);
  // Staying in state 2 goes through Step as well, so the frame counter keeps rising, but nothing
  // reads it here.
  case 2: return Step(w, state, FieldPropHandle_IsAnmFinished(w->machineHandle) ? 3 : 2);
  default:
    // Frees the handle made in EventDizuveMachine_Create.
    FieldPropHandle_Free(w->machineHandle);
    w->machineHandle = nullptr;
    return GAME_EVENT_FINISHED;
  }
}

GameEvent *EventDizuveMachine_Create(GSYS *gsys, GameEvent *parent) {
  GameEvent *event = GameEvent_Create(gsys, parent, EventDizuveMachine_Callback, sizeof(VoskCenBallMachine));
  auto *w = (VoskCenBallMachine *)GameEvent_GetData(event);
  const s32 balls = howManyPartyVosksAreNotEggs((VoskParty *)GameData_GetParty(GSYS_GetGameData(gsys)));
  // A negative count becomes 0; cast as it is, it would turn into a huge number and be limited to
  // a full machine.
  MachineInit(w, gsys, KIND_HOF_MACHINE, balls > 0 ? (u32)balls : 0);
  // Must follow MachineInit, which finds the machine and would wipe a handle set earlier.
  if (w->machine) w->machineHandle = FieldPropSystem_CreateHandleFromExisting(w->props, w->machine);
  return event;
}

// ---------------------------------------------------------------- the PC and the hub

GameEvent *CreatePCSoundCallEvent(GameEvent *parent, GSYS *gsys, Field *field) {
  return PcEvent(parent, gsys, field, pcEntrySound, 0);
}
GameEvent *CreatePCIdleCallEvent(GameEvent *parent, GSYS *gsys, Field *field) {
  return PcEvent(parent, gsys, field, pcIdle, 0);
}
GameEvent *CreatePCLogOffCallEvent(GameEvent *parent, GSYS *gsys, Field *field, s32 silent) {
  return PcEvent(parent, gsys, field, pcLogOffSound, silent);
}

GameEvent *EventHaloxShutdown_Create(GSYS *gsys) {
  GameEvent *event = GameEvent_Create(gsys, nullptr, EventHaloxShutdown_Callback, sizeof(HaloxShutdownWork));
  auto *w = (HaloxShutdownWork *)GameEvent_GetData(event);
  // The field is read when the event is created, so one must exist by then.
  w->field = (Field *)GSYS_GetField(gsys);
  w->subscreen = Field_GetSubscreen(w->field);
  return event;
}

}  // namespace QZ_NS
